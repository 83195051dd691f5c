// The workbook reader and the answer template: the same answers read alike
// from workbooks written by different programs, and bad workbooks are
// refused with the right reason.
#include "WorkbookFixtures.h"
#include "capture/AnswerTemplate.h"
#include "capture/AnswerWorkbook.h"
#include "capture/Workbook.h"
#include "capture/XlsReader.h"
#include "store/AnswerValue.h"
#include "store/Schema.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using WorkbookFixtures::path;

// Registered so both enums can serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Workbook::Error)
Q_DECLARE_METATYPE(AnswerWorkbook::Outcome)

class TestWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAnswersFromEveryProducer_data();
    void sameAnswersFromEveryProducer();
    void refusedWorkbooks_data();
    void refusedWorkbooks();
    void onlyTheRangeAskedForIsKept();
    void cellTextIsCapped_data();
    void cellTextIsCapped();
    void xlsReaderIsAProgramOfItsOwn_data();
    void xlsReaderIsAProgramOfItsOwn();
    void firstSheetWhenNoNameIsGiven();
    void templateLayout();
    void templateFilledByOpenpyxl();
    void templateThroughLibreOffice();
    void numberText_data();
    void numberText();
    void references_data();
    void references();
    void storedTextAndSummary_data();
    void storedTextAndSummary();

private:
    // One temporary directory for the whole test case; rows that write files name them after their
    // data tag so rows never overwrite each other.
    QTemporaryDir m_dir;
};

void TestWorkbook::initTestCase()
{
    // Points Workbook at the built .xls reader before any test; xlsReaderIsAProgramOfItsOwn
    // replaces it per row and calls this again to restore it.
    WorkbookFixtures::useBuiltXlsReader();
}

void TestWorkbook::sameAnswersFromEveryProducer_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("boolean"); // G2 holds TRUE
    QTest::newRow("openpyxl") << "openpyxl.xlsx"
                              << "TRUE";
    QTest::newRow("LibreOffice xlsx") << "libreoffice.xlsx"
                                      << "TRUE";
    QTest::newRow("Excel-style xlsx") << "excel-style.xlsx"
                                      << "TRUE";
    // FreeXL does not report boolean cells: they read as empty.
    QTest::newRow("LibreOffice xls") << "libreoffice.xls" << QString();
}

void TestWorkbook::sameAnswersFromEveryProducer()
{
    QFETCH(QString, file);
    QFETCH(QString, boolean);
    // cells holds one text per item, ItemCount of them, as the cell shows it: nothing is trimmed
    // or converted yet, so " 2 ", "x" and "۲" come back as they are.
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(path(file));
    QCOMPARE(r.outcome, AnswerWorkbook::Outcome::Read);
    QCOMPARE(r.cells.size(), Schema::ItemCount);
    // Item -> text as the spreadsheet shows it (see make_workbooks.py).
    const QList<QPair<int, QString>> expected { { 1, "1" }, { 2, " 2 " }, { 3, "x" }, { 4, "" }, { 5, "2.5" },
        { 6, "3" }, { 7, "۲" }, { 8, "3" }, { 9, "3" }, { 10, "1" }, { 100, "1" }, { 101, "2" }, { 186, "3" },
        { 187, "1" } };
    // cells is zero-based: item n is at index n - 1.
    for (const auto &e : expected)
        QVERIFY2(r.cells[e.first - 1] == e.second,
            qPrintable(QStringLiteral("item %1: '%2'").arg(e.first).arg(r.cells[e.first - 1])));

    // The sheet is asked for in lower case and found under its name "Pallora", so the sheet name
    // is matched without regard to case.
    const Workbook::Result book = Workbook::read(path(file), QStringLiteral("pallora"));
    QVERIFY(book.ok());
    QCOMPARE(book.sheet.name, QStringLiteral("Pallora"));
    QCOMPARE(book.sheet.text(QStringLiteral("G2")), boolean);
    QCOMPARE(book.sheet.text(QStringLiteral("E1")), QStringLiteral("شماره سوال"));
    QCOMPARE(book.sheet.text(QStringLiteral("E188")), QStringLiteral("187"));
    // One header row plus 187 item rows: the last row is 188.
    QCOMPARE(book.sheet.lastRow(), 188);
}

void TestWorkbook::refusedWorkbooks_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("file"); // a fixture, when content is empty
    QTest::addColumn<Workbook::Error>("error");
    QTest::addColumn<AnswerWorkbook::Outcome>("outcome");
    using E = Workbook::Error;
    using O = AnswerWorkbook::Outcome;
    // Bytes of a readable workbook; the rows below damage them or replace one part to reach each
    // error.
    const QByteArray good = WorkbookFixtures::readFile(path("openpyxl.xlsx"));
    QVERIFY(!good.isEmpty());
    const QString sheet = QStringLiteral("xl/worksheets/sheet2.xml");

    // The workbook itself reads without error (E::None), and only the answer reader refuses it, as
    // WrongMarker; every other row here is Unreadable.
    QTest::newRow("marker in lower case") << QByteArray() << "marker-lowercase.xlsx" << E::None << O::WrongMarker;
    QTest::newRow("worksheet named otherwise") << QByteArray() << "wrong-sheet.xlsx" << E::NoSheet << O::Unreadable;
    QTest::newRow("xlsx with a password") << QByteArray() << "encrypted.xlsx" << E::Encrypted << O::Unreadable;
    QTest::newRow("xls with a password") << QByteArray() << "encrypted.xls" << E::Encrypted << O::Unreadable;
    QTest::newRow("ZIP password") << QByteArray() << "zip-password.xlsx" << E::Encrypted << O::Unreadable;
    // FreeXL runs in a process of its own: its crash is a damaged workbook.
    QTest::newRow("xls that crashes FreeXL") << QByteArray() << "freexl-crash.xls" << E::Damaged << O::Unreadable;
    QTest::newRow("no such file") << QByteArray() << "missing.xlsx" << E::NotFound << O::Unreadable;
    // An empty file and a text file are not workbooks at all (NotWorkbook), as opposed to a
    // workbook that is Damaged.
    QTest::newRow("empty file") << QByteArray("") << QString() << E::NotWorkbook << O::Unreadable;
    QTest::newRow("text file") << QByteArray("id,QUS\n1,2\n") << QString() << E::NotWorkbook << O::Unreadable;
    // Cutting the file in half, or cutting its last 100 bytes, leaves a ZIP that cannot be opened:
    // Damaged.
    QTest::newRow("truncated") << good.left(good.size() / 2) << QString() << E::Damaged << O::Unreadable;
    QTest::newRow("end of the directory missing")
        << good.left(good.size() - 100) << QString() << E::Damaged << O::Unreadable;
    // withPart with empty content leaves the named part empty.
    QTest::newRow("no workbook part") << WorkbookFixtures::withPart(good, "xl/workbook.xml", QByteArray()) << QString()
                                      << E::Damaged << O::Unreadable;
    QTest::newRow("no worksheet part") << WorkbookFixtures::withPart(good, sheet, QByteArray()) << QString()
                                       << E::Damaged << O::Unreadable;
    QTest::newRow("malformed XML") << WorkbookFixtures::withPart(good, sheet, "<worksheet><sheetData><row>")
                                   << QString() << E::Damaged << O::Unreadable;
    // Entity declarations are refused outright as Damaged, although the expansion here is small: b
    // stands for four copies of a, 40 characters.
    QTest::newRow("entity declarations") << WorkbookFixtures::withPart(good, sheet,
        "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<worksheet><sheetData><row r=\"3\"><c r=\"Z3\" t=\"inlineStr\"><is><t>&b;</t></is></c></row>"
        "</sheetData></worksheet>") << QString()
                                         << E::Damaged << O::Unreadable;
    // A cell that refers to shared string 7, past the strings the workbook holds.
    QTest::newRow("shared string out of range") << WorkbookFixtures::withPart(good, sheet,
        "<worksheet><sheetData><row r=\"3\"><c r=\"Z3\" t=\"s\"><v>7</v></c></row></sheetData></worksheet>")
                                                << QString() << E::Damaged << O::Unreadable;
    // Z0 names row 0, which no sheet has.
    QTest::newRow("bad cell reference") << WorkbookFixtures::withPart(
        good, sheet, "<worksheet><sheetData><row><c r=\"Z0\"/></row></sheetData></worksheet>")
                                        << QString() << E::Damaged << O::Unreadable;
    // bomb takes the inflated size and the size the headers claim: 2047 << 20 bytes, claimed
    // honestly, is refused as TooLarge, while the next two rows claim less than they inflate to.
    QTest::newRow("entry of 2 GB") << WorkbookFixtures::bomb(2047LL << 20, 2047U << 20) << QString() << E::TooLarge
                                   << O::Unreadable;
    // Inflating stops at the size the headers claim; the check then fails.
    QTest::newRow("entry of 2 GB claiming 900 bytes")
        << WorkbookFixtures::bomb(2047LL << 20, 900) << QString() << E::Damaged << O::Unreadable;
    QTest::newRow("entry of 100 MB claiming 1 MB")
        << WorkbookFixtures::bomb(100LL << 20, 1U << 20) << QString() << E::Damaged << O::Unreadable;
}

void TestWorkbook::refusedWorkbooks()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, file);
    QFETCH(Workbook::Error, error);
    QFETCH(AnswerWorkbook::Outcome, outcome);
    QString p = path(file);
    if (file.isEmpty()) {
        // The data tag with dashes for spaces, so "empty file" is written as empty-file.xlsx in
        // the temporary directory.
        p = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".xlsx");
        QVERIFY(WorkbookFixtures::writeFile(p, content));
    }
    const Workbook::Result book = Workbook::read(p, AnswerWorkbook::SheetName);
    QVERIFY2(book.error == error, qPrintable(book.detail));
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(p);
    QCOMPARE(r.outcome, outcome);
    // A refused workbook yields no cells, and an Unreadable one always carries a detail to show.
    QVERIFY(r.cells.isEmpty());
    if (outcome == AnswerWorkbook::Outcome::Unreadable)
        QVERIFY(!r.detail.isEmpty());
}

void TestWorkbook::onlyTheRangeAskedForIsKept()
{
    // Keeping 3 rows by 6 columns keeps A1 to F3: F4, G2 and Z3 read empty, and lastRow reports 3
    // because cells outside the range are dropped, not merely hidden.
    Workbook::Range keep;
    keep.rows = 3;
    keep.columns = 6;
    const Workbook::Result book = Workbook::read(path("libreoffice.xlsx"), AnswerWorkbook::SheetName, keep);
    QVERIFY(book.ok());
    QCOMPARE(book.sheet.text(QStringLiteral("F3")), QStringLiteral(" 2 "));
    QCOMPARE(book.sheet.text(QStringLiteral("F4")), QString());
    QCOMPARE(book.sheet.text(QStringLiteral("Z3")), QString());
    QCOMPARE(book.sheet.text(QStringLiteral("G2")), QString());
    QCOMPARE(book.sheet.lastRow(), 3);
}

void TestWorkbook::cellTextIsCapped_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("file"); // a fixture, when content is empty
    QTest::addColumn<QString>("cell"); // refused for its length; empty: read
    QTest::addColumn<Workbook::Error>("error");
    using E = Workbook::Error;
    const QByteArray good = WorkbookFixtures::readFile(path("libreoffice.xlsx"));
    const QString sheet = QStringLiteral("xl/worksheets/sheet2.xml");
    // Replaces the answer worksheet with the marker in Z3 plus the given rows, keeping every other
    // part of libreoffice.xlsx.
    auto withCells = [&](const QByteArray &rows) {
        return WorkbookFixtures::withPart(good, sheet,
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
            "<row r=\"3\"><c r=\"Z3\" t=\"inlineStr\"><is><t>Pallora</t></is></c></row>"
                + rows + "</sheetData></worksheet>");
    };
    // 65 characters, one over the 64 that the "shared string at the limit" row still accepts.
    const QByteArray longText = QByteArray(65, 'x');
    // 9 KB on disk, 4 MB of text in every answer cell.
    const QByteArray shared = WorkbookFixtures::oneSharedString(4 << 20);
    QVERIFY(shared.size() < 16 * 1024);
    QTest::newRow("one shared string of 4 MB in every answer") << shared << QString() << "F2" << E::CellTooLong;
    QTest::newRow("shared string at the limit") << WorkbookFixtures::oneSharedString(64) << QString() << "" << E::None;
    QTest::newRow("inline string over the limit")
        << withCells("<row r=\"6\"><c r=\"F6\" t=\"inlineStr\"><is><t>" + longText + "</t></is></c></row>") << QString()
        << "F6" << E::CellTooLong;
    // Two rich text runs of 40 characters count together as 80, over the limit, though each run
    // alone is under it.
    QTest::newRow("rich text runs over the limit together")
        << withCells("<row r=\"6\"><c r=\"F6\" t=\"inlineStr\"><is><r><t>" + QByteArray(40, 'x') + "</t></r><r><t>"
               + QByteArray(40, 'y') + "</t></r></is></c></row>")
        << QString() << "F6" << E::CellTooLong;
    // A formula cell is capped on its cached text in <v>.
    QTest::newRow("formula text over the limit")
        << withCells("<row r=\"9\"><c r=\"F9\" t=\"str\"><f>REPT(\"x\",65)</f><v>" + longText + "</v></c></row>")
        << QString() << "F9" << E::CellTooLong;
    // AB is column 28, past the 26 columns read, and row 400 is past the 188 rows read, so the
    // long texts there are never kept or capped.
    QTest::newRow("long text beyond the columns read") << withCells(
        "<row r=\"6\"><c r=\"AB6\" t=\"inlineStr\"><is><t>" + QByteArray(100000, 'x') + "</t></is></c></row>")
                                                       << QString() << "" << E::None;
    QTest::newRow("long text below the rows read")
        << withCells("<row r=\"400\"><c r=\"F400\" t=\"inlineStr\"><is><t>" + longText + "</t></is></c></row>")
        << QString() << "" << E::None;
    QTest::newRow("xls with a long text") << QByteArray() << "long-cell.xls"
                                          << "F5" << E::CellTooLong;
    // Row numbers past the last row: refused, never counted on from.
    QTest::newRow("row number of 2147483647")
        << withCells("<row r=\"2147483647\"><c t=\"inlineStr\"><is><t>x</t></is></c></row><row><c/></row>") << QString()
        << "" << E::Damaged;
    QTest::newRow("row after the last row")
        << withCells("<row r=\"1048576\"><c/></row><row><c/></row>") << QString() << "" << E::Damaged;
    QTest::newRow("row number that is no number")
        << withCells("<row r=\"x\"><c/></row>") << QString() << "" << E::Damaged;
}

// A cell's text is capped before it is resolved or kept: the workbook is
// refused with the cell named, whatever the cell's text would cost.
void TestWorkbook::cellTextIsCapped()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, file);
    QFETCH(QString, cell);
    QFETCH(Workbook::Error, error);
    QString p = path(file);
    if (file.isEmpty()) {
        p = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".xlsx");
        QVERIFY(WorkbookFixtures::writeFile(p, content));
    }
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(p);
    if (error == Workbook::Error::None) {
        QCOMPARE(r.outcome, AnswerWorkbook::Outcome::Read);
        return;
    }
    // A CellTooLong error maps to the CellTooLong outcome; every other error maps to Unreadable.
    QCOMPARE(r.outcome,
        error == Workbook::Error::CellTooLong ? AnswerWorkbook::Outcome::CellTooLong
                                              : AnswerWorkbook::Outcome::Unreadable);
    QVERIFY(r.cells.isEmpty());
    // r.cell names the refused cell and stays empty when the refusal is not about a cell's length.
    QCOMPARE(r.cell, cell);
    if (!cell.isEmpty())
        QVERIFY2(r.detail.contains(cell), qPrintable(r.detail));
    // Read directly with 188 rows, 26 columns (A to Z) and the answer cell cap, Workbook itself
    // must report the same error and cell and keep no cells.
    Workbook::Range keep;
    keep.rows = 188;
    keep.columns = 26;
    keep.maxText = AnswerWorkbook::MaxCellText;
    const Workbook::Result book = Workbook::read(p, AnswerWorkbook::SheetName, keep);
    QCOMPARE(book.error, error);
    QCOMPARE(book.cell, cell);
    QCOMPARE(book.sheet.cells().size(), 0);
}

void TestWorkbook::xlsReaderIsAProgramOfItsOwn_data()
{
    QTest::addColumn<QByteArray>("script"); // the reader's stand-in; empty: none there
    QTest::addColumn<Workbook::Error>("error");
    QTest::addColumn<QString>("cell");
    using E = Workbook::Error;
    // A reader path with no program behind it gives Damaged.
    QTest::newRow("not there") << QByteArray() << E::Damaged << QString();
    QTest::newRow("says nothing") << QByteArray("exit 0") << E::Damaged << QString();
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << E::Damaged << QString();
    // The script announces a long text and then sends three characters: Damaged.
    QTest::newRow("breaks the protocol") << QByteArray("printf 'pallora-xls 1\ntext 1 1 999999\nabc\nend\n'")
                                         << E::Damaged << QString();
    QTest::newRow("a cell outside the sheet")
        << QByteArray("printf 'pallora-xls 1\nint 0 1 3\nend\n'") << E::Damaged << QString();
    // sleep 60 must be cut off well inside the 20-second bound checked below.
    QTest::newRow("never ends") << QByteArray("exec sleep 60") << E::Damaged << QString();
    // yes repeats its line forever, so the reading stops at the output size limit: TooLarge.
    QTest::newRow("talks without end") << QByteArray("exec yes 'int 1 1 3'") << E::TooLarge << QString();
    // The reader reports row 12, column 6 as too long, and the error names it as F12.
    QTest::newRow("a text too long") << QByteArray("printf 'pallora-xls 1\nsheet 7\nPallora\nlong 12 6\nend\n'")
                                     << E::CellTooLong << "F12";
    // A well-formed answer: sheet Pallora with the marker in Z3, 3 in F2 and 2.5 in F3, which the
    // checks below read back.
    QTest::newRow("a workbook") << QByteArray("printf 'pallora-xls 1\nsheet 7\nPallora\ntext 3 26 7\nPallora\n"
                                              "int 2 6 3\nnum 3 6 2.5\nend\n'")
                                << E::None << QString();
}

// FreeXL runs in the reader program, started anew for every .xls: whatever
// that program does, the reading ends in time with a bounded answer.
void TestWorkbook::xlsReaderIsAProgramOfItsOwn()
{
    QFETCH(QByteArray, script);
    QFETCH(Workbook::Error, error);
    QFETCH(QString, cell);
    const QString reader = m_dir.filePath(QStringLiteral("reader-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    if (!script.isEmpty())
        QVERIFY(WorkbookFixtures::writeFile(reader, "#!/bin/sh\n" + script + "\n")
            && QFile::setPermissions(reader, QFile::ReadOwner | QFile::ExeOwner));
    // The reader program is shared state of Workbook, so the built reader is restored right after
    // the read, before any check can end the row early and leave later tests on the script.
    Workbook::setXlsReaderProgram(script.isEmpty() ? m_dir.filePath("missing-reader") : reader);
    QElapsedTimer clock;
    clock.start();
    const Workbook::Result r = Workbook::read(path("libreoffice.xls"), AnswerWorkbook::SheetName);
    WorkbookFixtures::useBuiltXlsReader();
    // A reader that talks without end is stopped at the size limit, or at
    // the time limit when the machine is slow (the sanitizers' build).
    const bool stopped = error == Workbook::Error::TooLarge && r.error == Workbook::Error::Damaged
        && r.detail.contains(QLatin1String("took too long"));
    QVERIFY2(r.error == error || stopped, qPrintable(r.detail));
    // Whatever the script does, the read returns within 20 seconds.
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(r.cell, cell);
    if (error == Workbook::Error::None) {
        QCOMPARE(r.sheet.name, QStringLiteral("Pallora"));
        QCOMPARE(r.sheet.text(QStringLiteral("Z3")), QStringLiteral("Pallora"));
        QCOMPARE(r.sheet.text(QStringLiteral("F2")), QStringLiteral("3"));
        QCOMPARE(r.sheet.text(QStringLiteral("F3")), QStringLiteral("2.5"));
    } else {
        QCOMPARE(r.sheet.cells().size(), 0);
    }
}

void TestWorkbook::firstSheetWhenNoNameIsGiven()
{
    // An empty sheet name selects the first worksheet: Sheet1 in excel-style.xlsx, and the only
    // items sheet, whose B188 holds the text of item 187.
    const Workbook::Result book = Workbook::read(path("excel-style.xlsx"), QString());
    QVERIFY(book.ok());
    QCOMPARE(book.sheet.name, QStringLiteral("Sheet1"));
    QCOMPARE(book.sheet.text(QStringLiteral("Z3")), QStringLiteral("Sheet1"));
    const Workbook::Result items = Workbook::read(path("items.xlsx"), QString());
    QVERIFY(items.ok());
    QCOMPARE(items.sheet.text(QStringLiteral("B188")), QStringLiteral("متن سوال 187"));
}

void TestWorkbook::templateLayout()
{
    const QString file = m_dir.filePath("template.xlsx");
    QString error;
    // write reports failure through its result and the error text.
    QVERIFY2(AnswerTemplate::write(file, &error), qPrintable(error));
    const Workbook::Result book = Workbook::read(file, AnswerWorkbook::SheetName);
    QVERIFY(book.ok());
    QCOMPARE(book.sheet.text(AnswerWorkbook::MarkerCell), AnswerWorkbook::Marker);
    QCOMPARE(book.sheet.text(QStringLiteral("F1")), QStringLiteral("پاسخ"));
    // Item n sits in row n + 1, from row 2 to row 188, with its number in NumberColumn and an
    // empty answer cell.
    for (int item = 1; item <= Schema::ItemCount; ++item) {
        QCOMPARE(book.sheet.text(item + 1, AnswerWorkbook::NumberColumn), QString::number(item));
        QCOMPARE(book.sheet.text(item + 1, AnswerWorkbook::AnswerColumn), QString());
    }
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(file);
    QCOMPARE(r.outcome, AnswerWorkbook::Outcome::Read);
    // A fresh template reads as a workbook in which every item is empty.
    QCOMPARE(AnswerWorkbook::summarize(r.cells).empty.size(), Schema::ItemCount);
    // The key names the letters first, then the digits of the stored
    // coding, in the words of the answer sheet's key help; the answer cells
    // offer the letters.
    for (int choice = 0; choice < 3; ++choice)
        QCOMPARE(book.sheet.text(choice + 2, 8), AnswerValue::keyLine(choice, AnswerValue::Digits::Stored));
    // Unzips the written file to find the data validation of sheet1.xml: a list of the three
    // letters on F2:F188.
    QByteArray sheetXml;
    for (const auto &part : WorkbookFixtures::unzip(WorkbookFixtures::readFile(file)))
        if (part.first.endsWith(QLatin1String("sheet1.xml")))
            sheetXml = part.second;
    QVERIFY(sheetXml.contains(QStringLiteral("sqref=\"F2:F188\"><formula1>\"الف,ب,ج\"</formula1>").toUtf8()));
}

// A clerk fills the program's template with another program and saves it.
void TestWorkbook::templateFilledByOpenpyxl()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    // The fixed interpreter path must import openpyxl, or the test is skipped.
    if (QProcess::execute(python, { "-c", "import openpyxl" }) != 0)
        QSKIP("python3-openpyxl is not installed");
    const QString file = m_dir.filePath("filled.xlsx");
    QString error;
    QVERIFY(AnswerTemplate::write(file, &error));
    // range(1, 188) fills F2 to F188 with (i % 3) + 1, so item 1 gets 2 and item 187 gets 187 % 3
    // + 1 = 2; F3, item 2, is then set to the text " 2 ".
    const int rc = QProcess::execute(python,
        { "-c",
            "import sys, openpyxl\n"
            "wb = openpyxl.load_workbook(sys.argv[1]); ws = wb['Pallora']\n"
            "for i in range(1, 188): ws.cell(row=i + 1, column=6, value=(i % 3) + 1)\n"
            "ws['F3'] = ' 2 '\n"
            "wb.save(sys.argv[1])\n",
            file });
    QCOMPARE(rc, 0);
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(file);
    QCOMPARE(r.outcome, AnswerWorkbook::Outcome::Read);
    QCOMPARE(r.cells[0], QStringLiteral("2"));
    QCOMPARE(r.cells[1], QStringLiteral(" 2 "));
    QCOMPARE(r.cells[186], QStringLiteral("2"));
    // " 2 " still counts as an answer, so no item is empty or odd.
    QVERIFY(AnswerWorkbook::summarize(r.cells).clean());
}

void TestWorkbook::templateThroughLibreOffice()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    // Input in lo-in and output in lo-out keep the name template.xlsx on both sides; the profile
    // under the temporary directory keeps the user's own LibreOffice profile out of the
    // conversion.
    const QString in = m_dir.filePath("lo-in/template.xlsx");
    QDir().mkpath(m_dir.filePath("lo-in"));
    QString error;
    QVERIFY(AnswerTemplate::write(in, &error));
    QProcess p;
    p.start(soffice,
        { "--headless", "--norestore", "-env:UserInstallation=file://" + m_dir.filePath("lo-profile"), "--convert-to",
            "xlsx:Calc MS Excel 2007 XML", "--outdir", m_dir.filePath("lo-out"), in });
    // Waits up to three minutes for the conversion.
    QVERIFY(p.waitForFinished(180000));
    const QString out = m_dir.filePath("lo-out/template.xlsx");
    QVERIFY2(QFileInfo::exists(out), p.readAllStandardError().constData());
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(out);
    QCOMPARE(r.outcome, AnswerWorkbook::Outcome::Read);
    const Workbook::Result book = Workbook::read(out, AnswerWorkbook::SheetName);
    // The item numbers survive the round trip: E188 still holds 187.
    QCOMPARE(book.sheet.text(QStringLiteral("E188")), QStringLiteral("187"));
}

void TestWorkbook::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("fraction") << 2.5 << "2.5";
    // The shortest text that reads back as the value: 0.1 + 0.2 gives "0.3", and -0.0 gives "0".
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    // Very small values and values past 15 digits use an exponent with a sign and at least two
    // digits; a 15-digit whole number stays in plain digits.
    QTest::newRow("small") << 1e-5 << "1E-05";
    QTest::newRow("large whole") << 123456789012345.0 << "123456789012345";
    QTest::newRow("too large for digits") << 1e20 << "1E+20";
    QTest::newRow("negative") << -3.0 << "-3";
}

void TestWorkbook::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Workbook::numberText(value), text);
}

void TestWorkbook::references_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("row"); // 0: refused
    QTest::addColumn<int>("column");
    QTest::newRow("F2") << "F2" << 2 << 6;
    QTest::newRow("Z3") << "Z3" << 3 << 26;
    QTest::newRow("AA10") << "AA10" << 10 << 27;
    // XFD is column 16384 and 1048576 the last row; one past either is refused.
    QTest::newRow("last cell") << "XFD1048576" << 1048576 << 16384;
    QTest::newRow("lower case") << "f2" << 2 << 6;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("no row") << "F" << 0 << 0;
    QTest::newRow("no column") << "2" << 0 << 0;
    QTest::newRow("row 0") << "F0" << 0 << 0;
    QTest::newRow("past the last column") << "XFE1" << 0 << 0;
    QTest::newRow("past the last row") << "A1048577" << 0 << 0;
    QTest::newRow("trailing text") << "F2x" << 0 << 0;
    // References take only ASCII digits, unlike answer cells.
    QTest::newRow("Persian digits") << "F۲" << 0 << 0;
}

void TestWorkbook::references()
{
    QFETCH(QString, reference);
    QFETCH(int, row);
    QFETCH(int, column);
    int r = 0, c = 0;
    // Returns true only for a valid reference; a valid one must round-trip through columnName to
    // its upper-case form, so "f2" comes back as "F2".
    QCOMPARE(Workbook::parseReference(reference, &r, &c), row > 0);
    if (row > 0) {
        QCOMPARE(r, row);
        QCOMPARE(c, column);
        QCOMPARE(Workbook::columnName(c) + QString::number(r), reference.toUpper());
    }
}

void TestWorkbook::storedTextAndSummary_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("kind"); // 0 answer, 1 empty, 2 odd
    QTest::newRow("2") << "2"
                       << "2" << 0;
    QTest::newRow("blanks around") << " 2 "
                                   << "2" << 0;
    // Any whitespace around the digit is trimmed, not only blanks.
    QTest::newRow("tab and newline") << "\t3\n"
                                     << "3" << 0;
    QTest::newRow("Persian digit") << "۱"
                                   << "1" << 0;
    QTest::newRow("Arabic-Indic digit") << "٣"
                                        << "3" << 0;
    // The letters are stored as digits in reverse order: الف as 3, ج as 1.
    QTest::newRow("letter الف") << "الف"
                                << "3" << 0;
    QTest::newRow("letter ج with blanks") << " ج "
                                          << "1" << 0;
    QTest::newRow("x") << "x"
                       << "" << 2;
    QTest::newRow("4") << "4"
                       << "" << 2;
    // TRUE, 4 and 2.5 are odd: only the three digits and the three letters are answers.
    QTest::newRow("TRUE") << "TRUE"
                          << "" << 2;
    QTest::newRow("fraction") << "2.5"
                              << "" << 2;
    // A letter followed by a digit is odd, not an answer.
    QTest::newRow("Persian digits in text") << "الف۲"
                                            << "" << 2;
    QTest::newRow("empty") << ""
                           << "" << 1;
    QTest::newRow("blanks only") << "   "
                                 << "" << 1;
}

void TestWorkbook::storedTextAndSummary()
{
    QFETCH(QString, cell);
    QFETCH(QString, stored);
    QFETCH(int, kind);
    QCOMPARE(AnswerWorkbook::storedText(cell), stored);
    // Every item holds "1" except item 42 at index 41, so the summary lists only 42, and only when
    // its cell is empty or odd, and describe names 42 in just those cases.
    QStringList cells(Schema::ItemCount, QStringLiteral("1"));
    cells[41] = cell;
    const AnswerWorkbook::Summary s = AnswerWorkbook::summarize(cells);
    QCOMPARE(s.empty, kind == 1 ? QList<int> { 42 } : QList<int>());
    QCOMPARE(s.odd, kind == 2 ? QList<int> { 42 } : QList<int>());
    QCOMPARE(AnswerWorkbook::describe(s).contains(QStringLiteral("42")), kind != 0);
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
