/*
 * Builds the blank answer workbook in memory as an xlsx archive. parts lists each XML part: the
 * content types, the package and workbook relationships, the styles and the sheet from sheetXml.
 * build zips those parts into a buffer, and write saves the bytes through DurableFile. The style
 * indexes used in the cells (s="1" header, s="2" item number) refer to the three cellXfs entries
 * of the styles part, so the two must change together.
 */
#include "capture/AnswerTemplate.h"

#include "capture/AnswerWorkbook.h"
#include "capture/Workbook.h"
#include "store/AnswerValue.h"
#include "store/DurableFile.h"
#include "store/Language.h"
#include "store/Schema.h"

#include <QBuffer>
#include <QDateTime>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace AnswerTemplate
{

namespace
{
const char *const MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const PkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// Escapes &, <, > and quotes for text placed in XML elements and attributes.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Cells are written as inline strings, so the archive needs no shared-strings part. For example,
// textCell(1, 6, "x", 1) gives <c r="F1" t="inlineStr" s="1"><is><t>x</t></is></c>; a style of 0
// leaves out the s attribute.
QString textCell(int row, int column, const QString &text, int style = 0)
{
    return QStringLiteral("<c r=\"%1%2\" t=\"inlineStr\"%3><is><t>%4</t></is></c>")
        .arg(Workbook::columnName(column))
        .arg(row)
        .arg(style ? QStringLiteral(" s=\"%1\"").arg(style) : QString())
        .arg(escaped(text));
}

// Item-number cells always use style 2, the centred filled entry of cellXfs.
QString numberCell(int row, int column, int value)
{
    return QStringLiteral("<c r=\"%1%2\" s=\"2\"><v>%3</v></c>").arg(Workbook::columnName(column)).arg(row).arg(value);
}

QString sheetXml()
{
    using namespace AnswerWorkbook;
    // With 187 items, rowOf gives 188 as the last row of the sheet.
    const int last = rowOf(Schema::ItemCount);
    // The key to the coding, beside the first rows.
    QStringList key { QStringLiteral("راهنما") };
    for (int choice = 0; choice < 3; ++choice)
        key << AnswerValue::keyLine(choice, AnswerValue::Digits::Stored);
    // The cells offer the three letters; digits typed keep the stored
    // coding, as the key says.
    QStringList letters;
    for (int choice = 0; choice < 3; ++choice)
        letters << AnswerValue::letter(choice);
    int markerRow = 0, markerColumn = 0;
    // Z3 becomes row 3 and column 26; that column is hidden in the <cols> list further down.
    Workbook::parseReference(MarkerCell, &markerRow, &markerColumn);
    QString rows;
    for (int row = 1; row <= last; ++row) {
        QString cells;
        // Row 1 holds the two bold headers. Each later row r holds the item number r − 1 in column
        // E, so row 2 shows 1 and row 188 shows 187.
        if (row == 1) {
            cells += textCell(1, NumberColumn, QStringLiteral("شماره سوال"), 1);
            cells += textCell(1, AnswerColumn, QStringLiteral("پاسخ"), 1);
        } else {
            cells += numberCell(row, NumberColumn, row - 1);
        }
        // The key goes in rows 1 to 4 of column H (AnswerColumn + 2); only its heading uses the
        // header style.
        if (row <= key.size())
            cells += textCell(row, AnswerColumn + 2, key[row - 1], row == 1 ? 1 : 0);
        if (row == markerRow)
            cells += textCell(row, markerColumn, Marker);
        rows += QStringLiteral("<row r=\"%1\">%2</row>").arg(row).arg(cells);
    }
    // With F as the answer column this gives "F2:F188", the range the drop-down list applies to.
    const QString answers = QStringLiteral("%1%2:%1%3").arg(Workbook::columnName(AnswerColumn)).arg(rowOf(1)).arg(last);
    // The first arg call fills %1–%3 and the next fills %4 with the marker column. The last call
    // fills %5–%9 with the rows, the answer range, the warning title and text, and the list of
    // letters. errorStyle "warning" lets a typed value stay after the warning, so digits can still
    // be entered.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<worksheet xmlns=\"%1\" xmlns:r=\"%2\">"
                          "<dimension ref=\"E1:%3\"/>"
                          "<sheetViews><sheetView rightToLeft=\"1\" tabSelected=\"1\" workbookViewId=\"0\">"
                          "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                          "<selection pane=\"bottomLeft\" activeCell=\"F2\" sqref=\"F2\"/>"
                          "</sheetView></sheetViews>"
                          "<sheetFormatPr defaultRowHeight=\"15\"/>"
                          "<cols><col min=\"5\" max=\"6\" width=\"14\" customWidth=\"1\"/>"
                          "<col min=\"8\" max=\"8\" width=\"18\" customWidth=\"1\"/>"
                          "<col min=\"%4\" max=\"%4\" width=\"9\" hidden=\"1\" customWidth=\"1\"/></cols>"
                          "<sheetData>%5</sheetData>"
                          "<dataValidations count=\"1\"><dataValidation type=\"list\" allowBlank=\"1\" "
                          "errorStyle=\"warning\" showErrorMessage=\"1\" errorTitle=\"%7\" error=\"%8\" "
                          "sqref=\"%6\"><formula1>\"%9\"</formula1></dataValidation>"
                          "</dataValidations>"
                          "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                          "footer=\"0.3\"/>"
                          "</worksheet>")
        .arg(QLatin1String(MainNs), QLatin1String(RelNs), AnswerWorkbook::MarkerCell)
        .arg(markerColumn)
        .arg(rows, answers, escaped(QStringLiteral("پاسخ")),
            escaped(QStringLiteral("پاسخ هر سوال الف، ب يا ج است (يا 3، 2، 1)")),
            escaped(letters.join(QLatin1Char(','))));
}

// The order of this list is the order in which build adds the parts to the archive. Each pair is
// an archive path and its XML text.
QList<QPair<QString, QString>> parts()
{
    const QString xmlHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    const QString ct = QStringLiteral("application/vnd.openxmlformats-");
    // The content-type overrides must name every XML part except the relationship files, which are
    // covered by the "rels" default.
    return {
        { QStringLiteral("[Content_Types].xml"),
            xmlHead
                + QStringLiteral(
                    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"%1package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/xl/workbook.xml\" "
                    "ContentType=\"%1officedocument.spreadsheetml.sheet.main+xml\"/>"
                    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                    "ContentType=\"%1officedocument.spreadsheetml.worksheet+xml\"/>"
                    "<Override PartName=\"/xl/styles.xml\" ContentType=\"%1officedocument.spreadsheetml.styles+xml\"/>"
                    "</Types>")
                      .arg(ct) },
        { QStringLiteral("_rels/.rels"),
            xmlHead
                + QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                 "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
                      .arg(QLatin1String(PkgRelNs)) },
        { QStringLiteral("xl/workbook.xml"),
            xmlHead
                + QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><bookViews><workbookView/></bookViews>"
                                 "<sheets><sheet name=\"%3\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
                      .arg(QLatin1String(MainNs), QLatin1String(RelNs), escaped(AnswerWorkbook::SheetName)) },
        { QStringLiteral("xl/_rels/workbook.xml.rels"),
            xmlHead
                + QStringLiteral("<Relationships xmlns=\"%1\">"
                                 "<Relationship Id=\"rId1\" Type=\"%2/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                 "<Relationship Id=\"rId2\" Type=\"%2/styles\" Target=\"styles.xml\"/>"
                                 "</Relationships>")
                      .arg(QLatin1String(PkgRelNs), QLatin1String(RelNs)) },
        { QStringLiteral("xl/styles.xml"),
            xmlHead
                + QStringLiteral(
                    "<styleSheet xmlns=\"%1\">"
                    "<fonts count=\"2\"><font><sz val=\"12\"/><name val=\"Tahoma\"/></font>"
                    "<font><b/><sz val=\"12\"/><name val=\"Tahoma\"/></font></fonts>"
                    "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill>"
                    "<fill><patternFill patternType=\"gray125\"/></fill>"
                    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFE2EFDA\"/><bgColor indexed=\"64\"/>"
                    "</patternFill></fill></fills>"
                    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
                    "</cellStyleXfs>"
                    "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
                    "applyFill=\"1\"><alignment horizontal=\"center\"/></xf>"
                    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFill=\"1\">"
                    "<alignment horizontal=\"center\"/></xf></cellXfs>"
                    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                    "</styleSheet>")
                      .arg(QLatin1String(MainNs)) },
        { QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml() },
    };
}
} // namespace

// Returns the archive bytes, or an empty array when any step of the zip fails.
QByteArray build()
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        QuaZip zip(&buffer);
        // Without this, closing the archive would also close the buffer it writes into.
        zip.setAutoClose(false);
        if (!zip.open(QuaZip::mdCreate))
            return {};
        // Every entry gets this one fixed timestamp, so building twice gives the same bytes.
        const QDateTime stamp(QDate(2024, 3, 20), QTime(0, 0));
        for (const auto &part : parts()) {
            QuaZipFile file(&zip);
            QuaZipNewInfo info(part.first);
            info.dateTime = stamp;
            // Method 8 is deflate, at compression level 6.
            if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, 8 /* deflate */, 6))
                return {};
            file.write(part.second.toUtf8());
            file.close();
            if (file.getZipError() != 0)
                return {};
        }
        zip.close();
        if (zip.getZipError() != 0)
            return {};
    }
    return buffer.data();
}

// error must not be null: it is written on every failure path.
bool write(const QString &path, QString *error)
{
    const QByteArray data = build();
    // An empty result can only come from a failed build, so it is reported as such and no file is
    // touched.
    if (data.isEmpty()) {
        *error
            = Language::pick(QStringLiteral("فايل خام ساخته نشد"), QStringLiteral("the template could not be built"));
        return false;
    }
    return DurableFile::save(path, data, error);
}

} // namespace AnswerTemplate
