#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Workbooks for the reader tests: the committed fixtures (made once by
// workbooks/make_workbooks.py) and packages built while a test runs.
namespace WorkbookFixtures
{

QString path(const QString &name); // a file of tests/capture/workbooks

// .xls files are read by the reader program of this build (the tests do not
// run beside it, where the program looks by default).
void useBuiltXlsReader();

using Parts = QList<QPair<QString, QByteArray>>;

// The parts of a ZIP package, in stored order.
Parts unzip(const QByteArray &zip);
// A ZIP package of these parts (deflated).
QByteArray zip(const Parts &parts);
// The package with one part replaced (a null value removes it).
QByteArray withPart(const QByteArray &zip, const QString &name, const QByteArray &content);

// The template package whose worksheet part inflates to `inflated` bytes of
// blanks while its ZIP headers claim `declared` bytes: a decompression bomb.
QByteArray bomb(qint64 inflated, quint32 declared);

// An answer workbook (libreoffice.xlsx) whose 187 answer cells all refer to
// one shared string of `length` characters: a few kilobytes on disk.
QByteArray oneSharedString(int length);

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &data);

} // namespace WorkbookFixtures
