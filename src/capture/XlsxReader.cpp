// Reading one worksheet of an .xlsx workbook: the package's relationships
// lead from the root to the workbook part, from there to the worksheet of
// the given name and to the shared strings.  Only the parts needed are
// inflated, each into memory of at most MaxPartSize.
#include "capture/Workbook.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace Workbook
{

namespace
{

// Carries a failure from the helpers up to readXlsx, whose failed lambda copies it into the
// Result; for CellTooLong the detail holds only the cell's name.
struct Failure {
    Error error;
    QString detail;
};

// One entry of a .rels part, with its target already resolved by resolve to a full part name
// inside the package.
struct Relationship {
    QString type;
    QString target; // a part name inside the package
};

// Wraps the ZIP read from the device. open must succeed before has or read, since only open fills
// the name table they look parts up in.
class Package
{
public:
    explicit Package(QIODevice *device)
        : m_zip(device)
    {
    }

    bool open(Failure *f)
    {
        // A device that QuaZip cannot open as a ZIP fails as Damaged, with QuaZip's error code in
        // the detail.
        if (!m_zip.open(QuaZip::mdUnzip)) {
            *f = { Error::Damaged, QStringLiteral("not a readable ZIP (%1)").arg(m_zip.getZipError()) };
            return false;
        }
        // The entry count is checked before the directory is walked, so a directory with too many
        // entries is never listed into m_names.
        if (m_zip.getEntriesCount() > MaxEntries) {
            *f = { Error::TooLarge, QStringLiteral("%1 entries").arg(m_zip.getEntriesCount()) };
            return false;
        }
        // goToNextFile returns false both at the end and on a broken directory; the error check
        // below tells the two apart.
        for (bool more = m_zip.goToFirstFile(); more; more = m_zip.goToNextFile()) {
            const QString name = m_zip.getCurrentFileName();
            // Part names are matched case-insensitively. Of two entries that differ only in case,
            // the later one replaces the earlier in the hash.
            m_names.insert(name.toLower(), name);
        }
        if (m_zip.getZipError() != UNZ_OK) {
            *f = { Error::Damaged, QStringLiteral("ZIP directory (%1)").arg(m_zip.getZipError()) };
            return false;
        }
        return true;
    }

    bool has(const QString &part) const { return m_names.contains(part.toLower()); }

    // The inflated part; false (and *f set) when it is missing, encrypted,
    // damaged or larger than MaxPartSize.
    bool read(const QString &part, QByteArray *out, Failure *f)
    {
        // An unknown part gives an empty name here. The stored spelling is then sought
        // case-sensitively, so it selects exactly the entry listed in open.
        const QString name = m_names.value(part.toLower());
        if (name.isEmpty() || !m_zip.setCurrentFile(name, QuaZip::csSensitive)) {
            *f = { Error::Damaged, QStringLiteral("missing part %1").arg(part) };
            return false;
        }
        QuaZipFileInfo64 info;
        if (!m_zip.getCurrentFileInfo(&info)) {
            *f = { Error::Damaged, QStringLiteral("entry %1").arg(part) };
            return false;
        }
        // Bit 0 of the ZIP general-purpose flags marks an encrypted entry.
        if (info.flags & 1) {
            *f = { Error::Encrypted, QStringLiteral("encrypted entry %1").arg(part) };
            return false;
        }
        // The size the entry declares is checked first. Because that figure can be wrong, the loop
        // below also checks the bytes actually inflated.
        if (info.uncompressedSize > quint64(MaxPartSize)) {
            *f = { Error::TooLarge, QStringLiteral("%1 claims %2 bytes").arg(part).arg(info.uncompressedSize) };
            return false;
        }
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly)) {
            *f = { Error::Damaged, QStringLiteral("cannot inflate %1 (%2)").arg(part).arg(file.getZipError()) };
            return false;
        }
        out->clear();
        // Inflates in 64 KiB pieces, so the check below runs before each append. For example, with
        // out already at MaxPartSize − 10 bytes, any piece longer than 10 bytes fails, and out is
        // left empty.
        char buffer[65536];
        for (;;) {
            const qint64 n = file.read(buffer, sizeof buffer);
            if (n < 0) {
                *f = { Error::Damaged, QStringLiteral("inflating %1 (%2)").arg(part).arg(file.getZipError()) };
                return false;
            }
            if (n == 0)
                break;
            if (out->size() + n > MaxPartSize) {
                out->clear();
                *f = { Error::TooLarge, QStringLiteral("%1 inflates past the limit").arg(part) };
                return false;
            }
            out->append(buffer, int(n));
        }
        // Closing is where QuaZip compares the entry's checksum. A mismatch appears only in the
        // error code read after close, not as a failed read.
        file.close();
        if (file.getZipError() != UNZ_OK) {
            *f = { Error::Damaged, QStringLiteral("%1 fails its check (%2)").arg(part).arg(file.getZipError()) };
            return false;
        }
        return true;
    }

private:
    QuaZip m_zip;
    // Filled once by open; keys are lower case and values are the names exactly as stored in the
    // ZIP directory.
    QHash<QString, QString> m_names; // lower case -> as stored
};

// Reads the next token; false at the end, on malformed XML, and on a
// document type declaration (which could declare entities).
bool next(QXmlStreamReader &xml)
{
    // Every XML loop in this file goes through next. A DTD is turned into a reader error, so it
    // ends the loop and is reported by xmlFailed like any other malformed XML.
    if (xml.atEnd())
        return false;
    xml.readNext();
    if (xml.tokenType() == QXmlStreamReader::DTD) {
        xml.raiseError(QStringLiteral("document type declarations are not accepted"));
        return false;
    }
    return !xml.hasError() && xml.tokenType() != QXmlStreamReader::Invalid;
}

// Lets callers tell a plain end of document, where this returns false, from an error. An error is
// reported as Damaged with the part and the reader's line number.
bool xmlFailed(const QXmlStreamReader &xml, const QString &part, Failure *f)
{
    if (!xml.hasError())
        return false;
    *f = { Error::Damaged, QStringLiteral("%1: %2 (line %3)").arg(part, xml.errorString()).arg(xml.lineNumber()) };
    return true;
}

// An attribute in a namespace (such as r:id), whatever its prefix.
QString namespacedAttribute(const QXmlStreamAttributes &attributes, const QString &name)
{
    // Matches on the local name and any non-empty namespace, taking the first such attribute. So
    // r:id and x:id both count, but a plain id attribute without a namespace does not.
    for (const QXmlStreamAttribute &a : attributes)
        if (a.name() == name && !a.namespaceUri().isEmpty())
            return a.value().toString();
    return {};
}

QString folderOf(const QString &part)
{
    // "xl/workbook.xml" gives "xl", and "workbook.xml" gives an empty folder.
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// A relationship's target as a part name: relative to the source's folder,
// or from the package root when it starts with "/".
QString resolve(const QString &folder, const QString &target)
{
    // Targets are percent-decoded before splitting, so "sheet%201.xml" names the part "sheet
    // 1.xml".
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    QStringList parts;
    if (!decoded.startsWith(QLatin1Char('/')) && !folder.isEmpty())
        parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &piece : decoded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A ".." at the root is dropped rather than leaving the package. With folder "xl":
        // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", "/xl/styles.xml" gives
        // "xl/styles.xml", and "../../a.xml" gives "a.xml".
        if (piece == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (piece != QLatin1String("."))
            parts << piece;
    }
    return parts.join(QLatin1Char('/'));
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty source gives "_rels/.rels", which
// is how readXlsx reads the root relationships.
QString relationshipsOf(const QString &part)
{
    const QString folder = folderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file
        + QStringLiteral(".rels");
}

// Keyed by Id; a repeated Id keeps its last entry. A missing .rels part fails as Damaged through
// Package::read.
bool readRelationships(Package &pkg, const QString &source, QHash<QString, Relationship> *rels, Failure *f)
{
    const QString part = relationshipsOf(source);
    QByteArray data;
    if (!pkg.read(part, &data, f))
        return false;
    QXmlStreamReader xml(data);
    const QString folder = folderOf(source);
    while (next(xml)) {
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // External targets are not parts of the package, so they are never resolved or read.
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        rels->insert(a.value(QLatin1String("Id")).toString(),
            { a.value(QLatin1String("Type")).toString(),
                resolve(folder, a.value(QLatin1String("Target")).toString()) });
    }
    return !xmlFailed(xml, part, f);
}

// Compares only the end of the type URI, so any namespace version matches. When several entries
// match, which one is returned follows QHash's iteration order, not the order in the file.
QString targetOfType(const QHash<QString, Relationship> &rels, const QString &typeSuffix)
{
    for (const Relationship &r : rels)
        if (r.type.endsWith(typeSuffix))
            return r.target;
    return {};
}

struct SheetEntry {
    QString name;
    QString relationshipId;
};

// Collects every sheet element in document order, which is the order readXlsx searches when no
// name is given.
bool readSheetList(Package &pkg, const QString &workbookPart, QList<SheetEntry> *sheets, Failure *f)
{
    QByteArray data;
    if (!pkg.read(workbookPart, &data, f))
        return false;
    QXmlStreamReader xml(data);
    while (next(xml))
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
            *sheets << SheetEntry { xml.attributes().value(QLatin1String("name")).toString(),
                namespacedAttribute(xml.attributes(), QStringLiteral("id")) };
    return !xmlFailed(xml, workbookPart, f);
}

// Text that stops growing one character past a limit: whatever a cell
// holds, no more than that is ever kept of it.
class CappedText
{
public:
    explicit CappedText(int limit)
        : m_limit(limit)
    {
    }
    // Takes only enough of each piece to reach limit + 1 UTF-16 units. With limit 5, text "abc"
    // and piece "defgh", 3 units are taken, giving "abcdef": size 6, so tooLong is true. qMax
    // keeps the count from going negative once the text is over the limit.
    void append(QStringView piece) { m_text += piece.left(qMax(0, m_limit + 1 - int(m_text.size()))); }
    bool tooLong() const { return m_text.size() > m_limit; }
    QString text() const { return m_text; }

private:
    int m_limit;
    QString m_text;
};

// The characters of the element begun, up to its end, kept up to the limit.
void elementText(QXmlStreamReader &xml, CappedText *out)
{
    // Called just after the start tag. Depth counting collects the characters of nested elements
    // too, and stops at the matching end tag or on an XML error.
    int depth = 1;
    while (depth > 0 && next(xml)) {
        if (xml.isStartElement())
            ++depth;
        else if (xml.isEndElement())
            --depth;
        else if (xml.isCharacters())
            out->append(xml.text());
    }
}

// The text of an inline string or a shared string item: its <t> elements,
// those of rich-text runs included, but not the phonetic hints (<rPh>).
void stringItem(QXmlStreamReader &xml, CappedText *out)
{
    // Called on the start tag of is or si, and reads up to that element's end. Each t anywhere
    // inside is appended in order.
    const QString end = xml.name().toString();
    while (next(xml)) {
        if (xml.isEndElement() && xml.name() == end)
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("rPh"))
            xml.skipCurrentElement();
        else if (xml.name() == QLatin1String("t"))
            elementText(xml, out);
    }
}

// value holds the raw text of v, or of an inline string. type is the cell's t attribute, and is
// empty when the cell has none.
struct RawCell {
    int row, column;
    QString type;
    QString value;
};

// A row number as written in r="...": 1 to MaxRows, or 0.
int rowNumber(QStringView text)
{
    // Parsed as 64-bit so that a huge number yields 0 instead of wrapping into range. For example,
    // "7x", "0" and "99999999999" all give 0.
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    return ok && n >= 1 && n <= MaxRows ? int(n) : 0;
}

// row and column remember the last position, so rows and cells without an r attribute follow on
// from the one before.
bool readCells(const QByteArray &data, const QString &part, Range keep, QList<RawCell> *cells, Failure *f)
{
    QXmlStreamReader xml(data);
    int row = 0, column = 0;
    while (next(xml)) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            // A row without r is the previous row plus one, so the first such row is 1. A row
            // whose r fails rowNumber stops the whole read.
            const int n = r.isEmpty() ? row + 1 : rowNumber(r);
            if (n < 1 || n > MaxRows) {
                *f = { Error::Damaged, QStringLiteral("%1: bad row number %2").arg(part, r.toString()) };
                return false;
            }
            row = n;
            column = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString ref = a.value(QLatin1String("r")).toString();
        // A cell without r takes the current row and the next column: after C5, the next
        // unreferenced cell is D5. A cell outside any row (row 0) fails.
        int r = row, c = column + 1;
        if (ref.isEmpty() ? (r < 1 || c > MaxColumns) : !parseReference(ref, &r, &c)) {
            *f = { Error::Damaged, QStringLiteral("%1: bad cell reference %2").arg(part, ref) };
            return false;
        }
        row = r;
        column = c;
        // A cell outside keep still moves the position, so a later cell without r is placed
        // correctly; its contents are skipped unread.
        if (r > keep.rows || c > keep.columns) {
            xml.skipCurrentElement(); // not kept: not read either
            continue;
        }
        RawCell cell { r, c, a.value(QLatin1String("t")).toString(), QString() };
        CappedText value(keep.maxText);
        // Reads up to this cell's end tag, taking v and is. Any other child, such as a formula, is
        // skipped.
        while (next(xml)) {
            if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("v"))
                elementText(xml, &value);
            else if (xml.name() == QLatin1String("is"))
                stringItem(xml, &value);
            else
                xml.skipCurrentElement();
        }
        // One overlong cell fails the whole sheet, naming the cell by its column name and row
        // number.
        if (value.tooLong()) {
            *f = { Error::CellTooLong, columnName(c) + QString::number(r) };
            return false;
        }
        cell.value = value.text();
        *cells << cell;
    }
    return !xmlFailed(xml, part, f);
}

// The shared strings wanted, each kept up to the limit; those longer are
// listed in tooLong.
bool readSharedStrings(const QByteArray &data, const QString &part, const QSet<int> &wanted, int limit,
    QHash<int, QString> *out, QSet<int> *tooLong, Failure *f)
{
    // index counts every si, wanted or not, so it matches the indices cells use. A wanted index
    // beyond the last si is never inserted; readXlsx detects this by comparing sizes.
    QXmlStreamReader xml(data);
    int index = 0;
    while (next(xml)) {
        if (!xml.isStartElement() || xml.name() != QLatin1String("si"))
            continue;
        if (wanted.contains(index)) {
            CappedText text(limit);
            stringItem(xml, &text);
            if (text.tooLong())
                tooLong->insert(index);
            out->insert(index, text.text());
        } else {
            xml.skipCurrentElement();
        }
        ++index;
    }
    return !xmlFailed(xml, part, f);
}

// For type "s", the index has already been checked against shared by readXlsx. For "b", only "1"
// gives TRUE. A number that does not parse keeps its raw text.
QString cellText(const RawCell &cell, const QHash<int, QString> &shared)
{
    if (cell.type == QLatin1String("s"))
        return shared.value(cell.value.trimmed().toInt());
    if (cell.type == QLatin1String("b"))
        return cell.value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (cell.type.isEmpty() || cell.type == QLatin1String("n")) {
        bool ok = false;
        const double d = cell.value.trimmed().toDouble(&ok);
        return ok ? numberText(d) : cell.value;
    }
    return cell.value; // inlineStr, str (a formula's text), e (an error), d (a date)
}

} // namespace

Result readXlsx(QIODevice *device, const QString &sheetName, Range keep)
{
    Result result;
    Failure f { Error::None, {} };
    auto failed = [&] {
        result.error = f.error;
        result.detail = f.detail;
        if (f.error == Error::CellTooLong) {
            result.cell = f.detail;
            result.detail = QStringLiteral("cell %1 holds more than %2 characters").arg(f.detail).arg(keep.maxText);
        }
        result.sheet = WorkbookSheet();
        return result;
    };
    // Checked before the ZIP is opened, using the device's reported size.
    if (device->size() > MaxFileSize) {
        f = { Error::TooLarge, QStringLiteral("file of %1 bytes").arg(device->size()) };
        return failed();
    }
    Package pkg(device);
    if (!pkg.open(&f))
        return failed();

    // The root relationships name the workbook part.
    QHash<QString, Relationship> rootRels;
    // Used when there is no root .rels part, or when it has no officeDocument relationship.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (pkg.has(QStringLiteral("_rels/.rels"))) {
        if (!readRelationships(pkg, QString(), &rootRels, &f))
            return failed();
        const QString named = targetOfType(rootRels, QStringLiteral("/officeDocument"));
        if (!named.isEmpty())
            workbookPart = named;
    }
    QList<SheetEntry> sheets;
    QHash<QString, Relationship> rels;
    if (!readSheetList(pkg, workbookPart, &sheets, &f) || !readRelationships(pkg, workbookPart, &rels, &f))
        return failed();

    QString sheetPart;
    // Sheets are tried in workbook order. With an empty sheetName, the first worksheet is taken;
    // otherwise the first whose name matches without regard to case. A chart sheet never matches,
    // even by name.
    for (const SheetEntry &s : sheets) {
        const Relationship rel = rels.value(s.relationshipId);
        if (!rel.type.endsWith(QLatin1String("/worksheet")))
            continue; // chart sheets and the like hold no cells
        if (sheetName.isEmpty() || s.name.compare(sheetName, Qt::CaseInsensitive) == 0) {
            sheetPart = rel.target;
            result.sheet.name = s.name;
            break;
        }
    }
    if (sheetPart.isEmpty()) {
        f = { Error::NoSheet, QStringLiteral("no worksheet %1").arg(sheetName) };
        return failed();
    }

    QList<RawCell> cells;
    {
        // Held in an inner block, so the sheet's inflated XML is freed before the shared strings
        // are inflated.
        QByteArray data;
        if (!pkg.read(sheetPart, &data, &f) || !readCells(data, sheetPart, keep, &cells, &f))
            return failed();
    }
    QSet<int> wanted;
    for (const RawCell &c : std::as_const(cells))
        if (c.type == QLatin1String("s")) {
            bool ok = false;
            const int index = c.value.trimmed().toInt(&ok);
            // Every shared-string index is checked here, so cellText's toInt later never meets bad
            // text.
            if (!ok || index < 0) {
                f = { Error::Damaged, QStringLiteral("bad shared string index %1").arg(c.value) };
                return failed();
            }
            wanted.insert(index);
        }
    QHash<int, QString> shared;
    // The shared strings part is read only when some kept cell uses it.
    if (!wanted.isEmpty()) {
        const QString part = targetOfType(rels, QStringLiteral("/sharedStrings"));
        QByteArray data;
        if (part.isEmpty()) {
            f = { Error::Damaged, QStringLiteral("shared strings are missing") };
            return failed();
        }
        QSet<int> tooLong;
        if (!pkg.read(part, &data, &f) || !readSharedStrings(data, part, wanted, keep.maxText, &shared, &tooLong, &f))
            return failed();
        // For example, with wanted {0, 7} and a part holding 5 si items, only index 0 is found:
        // size 1 ≠ 2, so the read fails as Damaged.
        if (shared.size() != wanted.size()) {
            f = { Error::Damaged, QStringLiteral("a shared string index is out of range") };
            return failed();
        }
        // The first cell (in the sheet's order) of a string too long.
        for (const RawCell &c : std::as_const(cells))
            if (c.type == QLatin1String("s") && tooLong.contains(c.value.trimmed().toInt())) {
                f = { Error::CellTooLong, columnName(c.column) + QString::number(c.row) };
                return failed();
            }
    }
    for (const RawCell &c : std::as_const(cells))
        result.sheet.setText(c.row, c.column, cellText(c, shared));
    return result;
}

} // namespace Workbook
