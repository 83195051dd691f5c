#pragma once

#include <QString>
#include <QStringList>

// A full look at a data folder, for pallora-cli check: every database file
// read page by page with every index against its table, its schema against
// the program's own, the rows the program installs (the 187 items, the clinic
// row, the interpretation paragraphs, the staging rows), saved
// interpretations whose code no subject has, data files and backups that
// others can read, a restore left unfinished, and the colour themes.  Reads
// only.
namespace DataCheck
{

struct Finding {
    QString file; // relative to the folder
    QString problem; // a Persian sentence
};

QList<Finding> run(const QString &folder);

} // namespace DataCheck
