#pragma once

#include <QByteArray>
#include <QString>

// The blank answer workbook (.xlsx) the program writes itself: the
// worksheet AnswerWorkbook::SheetName, right to left, a header row, the item
// numbers 1 to 187 in column E beside the answer cells F2 to F188 (whose
// drop-down lists offer الف, ب, ج; a spreadsheet warns about anything else
// typed), a key to the coding (the letters, then the digits 3, 2, 1), and
// the marker in the hidden cell Z3.
namespace AnswerTemplate
{
QByteArray build();
// Written whole or not at all (an existing file is replaced only then).
bool write(const QString &path, QString *error);
} // namespace AnswerTemplate
