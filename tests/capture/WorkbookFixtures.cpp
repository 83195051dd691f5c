/*
 * Builds workbook test data. Small helpers read and write files, unpack a zip archive into ordered
 * (name, content) parts and pack parts back, so withPart can replace, add or drop one part of a
 * real workbook. oneSharedString uses this to put a made sheet and shared-string table into a
 * stored workbook. bomb writes the zip bytes by hand instead, so that one entry's declared
 * uncompressed size can differ from what its deflate data really expands to.
 */
#include "WorkbookFixtures.h"

#include "capture/AnswerTemplate.h"
#include "capture/XlsReader.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <zlib.h>

namespace WorkbookFixtures
{

QString path(const QString &name)
{
    // Joined by literal concatenation, so PALLORA_WORKBOOKS must expand to a string literal.
    return QStringLiteral(PALLORA_WORKBOOKS "/") + name;
}

void useBuiltXlsReader()
{
    Workbook::setXlsReaderProgram(QStringLiteral(PALLORA_XLS_READER));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, the same result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// An archive that does not open gives an empty list, and entries that fail to open are skipped, so
// the result can hold fewer parts than the archive.
Parts unzip(const QByteArray &data)
{
    Parts parts;
    QBuffer buffer;
    buffer.setData(data);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            parts << qMakePair(zip.getCurrentFileName(), file.readAll());
    }
    return parts;
}

QByteArray zip(const Parts &parts)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        QuaZip zip(&buffer);
        // zip.close() writes the central directory; without this it would also close the buffer.
        zip.setAutoClose(false);
        zip.open(QuaZip::mdCreate);
        for (const auto &part : parts) {
            QuaZipFile file(&zip);
            file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first));
            file.write(part.second);
            file.close();
        }
        zip.close();
    }
    return buffer.data();
}

// A null content removes the part, while an empty but non-null content keeps it with no bytes;
// only the first part of that name is touched, and the archive is always repacked.
QByteArray withPart(const QByteArray &data, const QString &name, const QByteArray &content)
{
    Parts parts = unzip(data);
    bool found = false;
    for (int i = 0; i < parts.size(); ++i)
        if (parts[i].first == name) {
            found = true;
            if (content.isNull())
                parts.removeAt(i);
            else
                parts[i].second = content;
            break;
        }
    if (!found && !content.isNull())
        parts << qMakePair(name, content);
    return zip(parts);
}

namespace
{
// Zip fields are little-endian, so values are written byte by byte in that order.
void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Raw deflate of `size` blanks made of one fully flushed block repeated:
// each copy starts afresh, so the copies join into one valid stream.
QByteArray deflatedBlanks(qint64 size)
{
    const int chunk = 1 << 20;
    const QByteArray blanks(chunk, ' ');
    z_stream z {};
    // Negative window bits give raw deflate with no zlib header, as zip entries need.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray block(chunk, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(blanks.constData()));
    z.avail_in = uInt(chunk);
    z.next_out = reinterpret_cast<Bytef *>(block.data());
    // The output buffer is as large as the input; the blanks compress far smaller, so one call
    // produces the whole block.
    z.avail_out = uInt(block.size());
    deflate(&z, Z_FULL_FLUSH);
    // Cuts the buffer down to the bytes deflate really produced.
    block.truncate(block.size() - int(z.avail_out));
    deflateEnd(&z);
    QByteArray out;
    // Rounds up to whole chunks: a size of 1.5 MiB gives two copies, which is 2 MiB of blanks.
    for (qint64 done = 0; done < size; done += chunk)
        out += block;
    out += QByteArray::fromHex("0300"); // an empty final block
    return out;
}
} // namespace

QByteArray oneSharedString(int length)
{
    // Row 1 holds an inline "item" header in E1; rows 2 to 188 each put shared string 0 in column
    // F, and row 3 also gets an inline Z3 cell.
    QByteArray rows = "<row r=\"1\"><c r=\"E1\" t=\"inlineStr\"><is><t>item</t></is></c></row>";
    for (int item = 1; item <= 187; ++item) {
        rows += "<row r=\"" + QByteArray::number(item + 1) + "\"><c r=\"F" + QByteArray::number(item + 1)
            + "\" t=\"s\"><v>0</v></c>";
        if (item == 2)
            rows += "<c r=\"Z3\" t=\"inlineStr\"><is><t>Pallora</t></is></c>";
        rows += "</row>";
    }
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        + rows + "</sheetData></worksheet>";
    // One unique string of length '3' characters, so a length of 5 gives "33333", used by all 187
    // cells.
    const QByteArray shared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                              "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"187\" "
                              "uniqueCount=\"1\"><si><t>"
        + QByteArray(length, '3') + "</t></si></sst>";
    const QByteArray book = readFile(path(QStringLiteral("libreoffice.xlsx")));
    // Both parts are swapped into the stored workbook, keeping its other parts as they are.
    return withPart(withPart(book, QStringLiteral("xl/worksheets/sheet2.xml"), sheet),
        QStringLiteral("xl/sharedStrings.xml"), shared);
}

QByteArray bomb(qint64 inflated, quint32 declared)
{
    struct Entry {
        QString name;
        QByteArray data;
        quint16 method;
        quint32 crc, size;
    };
    QList<Entry> entries;
    for (const auto &part : unzip(AnswerTemplate::build())) {
        if (part.first.endsWith(QLatin1String("sheet1.xml"))) {
            // The sheet entry is deflated with a CRC of 0 and the declared size as given, whatever
            // its data really expands to.
            entries << Entry { part.first, deflatedBlanks(inflated), 8, 0, declared };
        } else {
            // Every other part is stored uncompressed with its true CRC and size.
            const quint32 crc
                = quint32(crc32(0, reinterpret_cast<const Bytef *>(part.second.constData()), uInt(part.second.size())));
            entries << Entry { part.first, part.second, 0, crc, quint32(part.second.size()) };
        }
    }
    QByteArray out, directory;
    for (const Entry &e : entries) {
        const QByteArray name = e.name.toUtf8();
        // The local header's offset is kept for the central directory record that points back to
        // it.
        const quint32 offset = quint32(out.size());
        // Local file header: signature, version, flags, method, time and date, CRC, compressed and
        // declared sizes, then name length and no extra field.
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, e.method);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, e.crc);
        put32(out, quint32(e.data.size()));
        put32(out, e.size);
        put16(out, quint16(name.size()));
        put16(out, 0);
        out += name;
        out += e.data;

        // Central directory record: it repeats the local header fields, adds the version made by
        // and zeroed comment, disk and attribute fields, and ends with the local header's offset.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, e.method);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, e.crc);
        put32(directory, quint32(e.data.size()));
        put32(directory, e.size);
        put16(directory, quint16(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    // End-of-central-directory record: the entry count twice, the directory's size and offset, and
    // no comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

} // namespace WorkbookFixtures
