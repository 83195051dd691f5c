#pragma once

#include <QHash>
#include <QString>

class QIODevice;

// One worksheet of a workbook as the texts its cells show: numbers in the
// spreadsheet's general format (2 reads "2", 2.5 reads "2.5"), booleans as
// "TRUE"/"FALSE", strings exactly as stored (blanks kept), an empty or
// missing cell as an empty text.  Only the cells of the range asked for are
// kept, so a large sheet costs no memory.
class WorkbookSheet
{
public:
    QString name;

    QString text(int row, int column) const; // 1-based
    QString text(const QString &reference) const; // "F2"; empty for a bad reference
    int lastRow() const { return m_lastRow; } // 0 when no cell holds anything
    void setText(int row, int column, const QString &text);

    struct Cell {
        int row, column;
        QString text;
    };
    QList<Cell> cells() const; // the cells holding something, in no order

private:
    QHash<quint64, QString> m_cells;
    int m_lastRow = 0;
};

// Reading .xlsx workbooks (ZIP and XML) and .xls workbooks (through
// FreeXL).  The format is told by the file's content, not by its name.
//
// Bad files are refused quickly and with bounded memory: files, parts and
// the number of ZIP entries have upper limits, ZIP entries are inflated in
// pieces and dropped as soon as they pass the part limit (whatever their
// headers claim), XML with a document type declaration is refused, and
// encrypted workbooks are recognised as such.
namespace Workbook
{

enum class Error {
    None,
    NotFound, // no such file, or it cannot be opened for reading
    NotWorkbook, // neither a ZIP nor an OLE compound file
    Damaged, // a workbook whose parts are missing, truncated or malformed
    TooLarge, // over one of the limits below
    Encrypted, // protected with a password
    NoSheet, // no worksheet of that name
    CellTooLong, // a cell of the range kept holds more text than Range::maxText
};

constexpr qint64 MaxFileSize = 32 * 1024 * 1024;
constexpr qint64 MaxPartSize = 16 * 1024 * 1024; // one part of an .xlsx, inflated
constexpr int MaxEntries = 10000; // ZIP entries of an .xlsx
constexpr qint64 MaxCells = 2 * 1000 * 1000; // cells FreeXL would allocate for an .xls

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// The cells kept: rows 1..rows, columns 1..columns.  A kept cell whose text
// is longer than maxText characters refuses the workbook (CellTooLong)
// before any of it is resolved or stored, so the memory a reading takes is
// bounded by rows x columns x maxText, whatever the workbook holds.
struct Range {
    int rows = MaxRows;
    int columns = MaxColumns;
    int maxText = 32767; // what a spreadsheet cell can hold
};

struct Result {
    Error error = Error::None;
    QString detail; // what went wrong, for a log or the command line
    QString cell; // the cell refused, as "F12" (CellTooLong)
    WorkbookSheet sheet;
    bool ok() const { return error == Error::None; }
};

// The worksheet called sheetName (compared without regard to case, as
// spreadsheets do), or the first worksheet when sheetName is empty.
Result read(const QString &path, const QString &sheetName, Range keep = {});
Result readXlsx(QIODevice *device, const QString &sheetName, Range keep = {});

// A Persian sentence for the user.
QString describe(Error error);
// The same for a reading, naming the cell refused.
QString describe(const Result &result, const Range &keep);

// "F2" -> row 2, column 6.  False for anything else.
bool parseReference(QStringView reference, int *row, int *column);
QString columnName(int column); // 6 -> "F"

// A number as the general format shows it: up to 15 significant digits,
// no trailing zeros, whole numbers without a decimal point.
QString numberText(double value);

} // namespace Workbook
