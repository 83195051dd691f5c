#pragma once

#include <QString>

// The clinic's record as one text, to compare a data folder with a backup:
// every row of IDE, Answer, Answer2 and Qu, of TafSave (the saved
// interpretations) and of Theme (the clinic row), in their order, and the
// logo's bytes ("none" without a logo).
namespace RecordDump
{

QString ofFolder(const QString &folder);
// Read from a whole-record backup file.
QString ofBackup(const QString &file);
// The database's own tables only (of DBpalor.mdb or of any backup).
QString ofDatabase(const QString &file);

} // namespace RecordDump
