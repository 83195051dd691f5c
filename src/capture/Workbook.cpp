/*
 * Keeps a worksheet's non-empty cells in a hash keyed by row and column. Also holds the workbook
 * helpers: A1-style reference parsing and column names, number text in the general format, Persian
 * error sentences and read(). read() picks a reader by the file's first bytes: a ZIP signature
 * goes to readXlsx on the open file. An OLE compound file is first scanned for an encrypted
 * package and otherwise handed to readXls by its path. Anything else is refused as NotWorkbook.
 */
#include "capture/Workbook.h"

#include "capture/XlsReader.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace
{
quint64 key(int row, int column)
{
    // Puts the row in the high 32 bits and the column in the low 32, so row 2, column 6 gives
    // 0x0000000200000006, which cells() splits back.
    return (quint64(quint32(row)) << 32) | quint32(column);
}
} // namespace

QString WorkbookSheet::text(int row, int column) const
{
    return m_cells.value(key(row, column));
}

QString WorkbookSheet::text(const QString &reference) const
{
    int row = 0, column = 0;
    return Workbook::parseReference(reference, &row, &column) ? text(row, column) : QString();
}

void WorkbookSheet::setText(int row, int column, const QString &text)
{
    // An empty text removes the cell instead of storing it, so cells() lists only cells that hold
    // something.
    if (text.isEmpty()) {
        m_cells.remove(key(row, column));
        return;
    }
    m_cells.insert(key(row, column), text);
    m_lastRow = qMax(m_lastRow, row);
}

QList<WorkbookSheet::Cell> WorkbookSheet::cells() const
{
    QList<Cell> out;
    out.reserve(m_cells.size());
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        out << Cell { int(it.key() >> 32), int(it.key() & 0xffffffffu), it.value() };
    return out;
}

namespace Workbook
{

bool parseReference(QStringView ref, int *row, int *column)
{
    // Letters come first, then digits. "F2" gives column 6 and row 2; "AA10" gives column 1×26+1 =
    // 27 and row 10.
    int i = 0, col = 0, r = 0;
    // Only ASCII letters count, so any other letter ends the column part and then fails the digit
    // test.
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Checked after every letter, so a long run of letters is refused before col can overflow;
        // the same holds for r below.
        if (col > MaxColumns)
            return false;
        ++i;
    }
    // Refuses a reference with no letters ("12") or with no digits ("F").
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        if (ref[i] < QLatin1Char('0') || ref[i] > QLatin1Char('9'))
            return false;
        r = r * 10 + (ref[i].unicode() - '0');
        if (r > MaxRows)
            return false;
    }
    // Rows are 1-based, so "A0" is refused.
    if (r < 1)
        return false;
    *row = r;
    *column = col;
    return true;
}

QString columnName(int column)
{
    QString name;
    // Bijective base 26: for 28, (28−1)%26 = 1 gives 'B' and c becomes 27/26 = 1, then (1−1)%26 =
    // 0 gives 'A', making "AB". Zero or less gives an empty name.
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (value == 0)
        return QStringLiteral("0"); // also -0
    // Whole numbers below 1e15 print as integers with no decimal point, so 2.0 gives "2"; larger
    // ones fall through to the 'g' format.
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits with trailing zeros dropped, e.g. 1/3 gives "0.333333333333333".
    QString s = QString::number(value, 'g', 15);
    return s.toUpper(); // 1E-05, as spreadsheets write exponents
}

QString describe(Error error)
{
    switch (error) {
    case Error::None:
        return {};
    case Error::NotFound:
        return QStringLiteral("فايل پيدا نشد يا خواندني نيست");
    case Error::NotWorkbook:
        return QStringLiteral("فايل، کارپوشه اكسل (xlsx يا xls) نيست");
    case Error::Damaged:
        return QStringLiteral("کارپوشه آسيب ديده يا ناقص است");
    case Error::TooLarge:
        return QStringLiteral("کارپوشه بيش از اندازه بزرگ است");
    case Error::Encrypted:
        return QStringLiteral("کارپوشه با رمز عبور محافظت شده است");
    case Error::NoSheet:
        return QStringLiteral("کاربرگ مورد نظر در کارپوشه نيست");
    case Error::CellTooLong:
        return QStringLiteral("يک خانه کارپوشه بيش از اندازه متن دارد");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

QString describe(const Result &result, const Range &keep)
{
    if (result.error != Error::CellTooLong)
        return describe(result.error);
    // Only CellTooLong gets a sentence of its own, naming the cell and the limit.
    return QStringLiteral("خانه %1 کارپوشه بيش از %2 نويسه متن دارد").arg(result.cell).arg(keep.maxText);
}

Result read(const QString &path, const QString &sheetName, Range keep)
{
    Result r;
    QFile file(path);
    // The isFile check makes a directory or other non-file count as NotFound; detail carries the
    // device's error text.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        r.error = Error::NotFound;
        r.detail = file.errorString();
        return r;
    }
    // The size is checked before a single byte is read.
    if (file.size() > MaxFileSize) {
        r.error = Error::TooLarge;
        r.detail = QStringLiteral("file of %1 bytes").arg(file.size());
        return r;
    }
    // peek leaves the read position at the start, so readXlsx reads the file from its beginning.
    const QByteArray magic = file.peek(8);
    if (magic.startsWith("PK\x03\x04") || magic.startsWith("PK\x05\x06"))
        return readXlsx(&file, sheetName, keep);
    if (magic == QByteArray::fromHex("d0cf11e0a1b11ae1")) {
        // An OLE compound file: an .xls workbook, or an .xlsx encrypted with
        // a password (its package is kept in an "EncryptedPackage" stream).
        const QByteArray all = file.readAll();
        // The length is given explicitly because the literal holds NUL bytes, where a plain
        // char-pointer constructor would stop. Sixteen characters at two bytes each make 32.
        static const QByteArray encrypted = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
        if (all.contains(encrypted)) {
            r.error = Error::Encrypted;
            r.detail = QStringLiteral("encrypted package");
            return r;
        }
        // Closed because readXls reopens the file by path in a process of its own.
        file.close();
        return readXls(path, sheetName, keep);
    }
    r.error = Error::NotWorkbook;
    r.detail = QStringLiteral("unknown file format");
    return r;
}

} // namespace Workbook
