// pallora-xls: reads one worksheet of an .xls workbook with FreeXL and
// writes its cells to the standard output (see XlsReaderProtocol.h).  The
// program runs it as a process of its own, with a memory and a time limit:
// FreeXL reads a damaged file past its buffers at times, and whatever it
// does then ends this process only.
#include "capture/XlsReaderProtocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib> // _Exit
#include <cstring>
#include <freexl.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace
{

// Compared with rows × columns summed over every sheet; it equals Workbook::MaxCells.
constexpr long long MaxCells = 2LL * 1000 * 1000; // cells FreeXL would set aside room for

// Filled by parse(). rows and columns left at 0 read no cells, and a memoryLimit of 0 sets no
// limit.
struct Options {
    QByteArray file;
    QString sheet;
    long long rows = 0, columns = 0, maxText = 0, memoryLimit = 0;
};

// Closes the FreeXL handle however the reading ends.
struct Handle {
    const void *h = nullptr;
    // Because this destructor closes the handle, every early return of read() closes what was
    // opened.
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

// One record per line; the text is written unchanged.
void line(const QByteArray &text)
{
    fwrite(text.constData(), 1, size_t(text.size()), stdout);
    fputc('\n', stdout);
}

// A length-prefixed record: "head N", then N raw bytes, then a newline. The payload may therefore
// hold newlines; Answer::payload reads exactly this shape.
void block(const QByteArray &head, const QByteArray &bytes)
{
    line(head + ' ' + QByteArray::number(bytes.size()));
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    fputc('\n', stdout);
}

// Returns 0, so the process exits normally; the failure travels in the answer as an error code
// that the caller maps to its own Error.
int fail(const char *code, const QByteArray &detail)
{
    block(QByteArray("error ") + code, detail);
    line("end");
    return 0;
}

// The memory limit comes on top of what the process has mapped already
// (a lot, under AddressSanitizer).
void limitMemory(long long limit)
{
#ifdef Q_OS_UNIX
    // The first number in /proc/self/statm is the total mapped size in pages, and pages × page
    // size gives bytes. If it cannot be read, mapped stays 0 and the limit is the bare value.
    rlim_t mapped = 0;
    if (const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC); statm >= 0) {
        char text[64] = {};
        if (::read(statm, text, sizeof text - 1) > 0)
            mapped = rlim_t(strtoull(text, nullptr, 10)) * rlim_t(sysconf(_SC_PAGESIZE));
        close(statm);
    }
    // The soft and hard limits are the same, so the process cannot raise its own limit.
    const rlimit memory { mapped + rlim_t(limit), mapped + rlim_t(limit) };
    setrlimit(RLIMIT_AS, &memory);
#else
    Q_UNUSED(limit)
#endif
}

bool parse(const QStringList &args, Options *o)
{
    // Starts at 1 to skip the program name.
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool valued = a == QLatin1String("--rows") || a == QLatin1String("--columns")
            || a == QLatin1String("--max-text") || a == QLatin1String("--memory-limit")
            || a == QLatin1String("--sheet");
        // A valued option given as the last argument is refused.
        if (valued && i + 1 >= args.size())
            return false;
        if (a == QLatin1String("--sheet")) {
            o->sheet = args[++i];
        } else if (valued) {
            bool ok = false;
            const long long n = args[++i].toLongLong(&ok);
            if (!ok || n < 0)
                return false;
            (a == QLatin1String("--rows")              ? o->rows
                    : a == QLatin1String("--columns")  ? o->columns
                    : a == QLatin1String("--max-text") ? o->maxText
                                                       : o->memoryLimit)
                = n;
        } else if (o->file.isEmpty()) {
            o->file = QFile::encodeName(a);
        } else {
            return false;
        }
    }
    // A file and a positive --max-text are required; the other numbers may stay 0.
    return !o->file.isEmpty() && o->maxText > 0;
}

// Returns the index of the first sheet whose name matches without regard to case, or of the first
// readable sheet when no name is given; otherwise −1. Sheets whose name cannot be read are
// skipped.
int findSheet(const void *h, const QString &sheetName, QString *name)
{
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return -1;
    for (unsigned int i = 0; i < count; ++i) {
        const char *utf8 = nullptr;
        if (freexl_get_worksheet_name(h, i, &utf8) != FREEXL_OK || !utf8)
            continue;
        const QString n = QString::fromUtf8(utf8);
        if (sheetName.isEmpty() || n.compare(sheetName, Qt::CaseInsensitive) == 0) {
            *name = n;
            return int(i);
        }
    }
    return -1;
}

// Works in two passes: the metadata open checks encryption, size and the sheet, then a full open
// reads the cells. The output is the sheet record, the cell records row by row, then "end". Every
// path returns 0, so failures travel in the answer.
int read(const Options &o)
{
    QString name;
    int index = -1;
    {
        // Metadata first: FreeXL sets aside room for every cell a sheet
        // claims to have, so a file claiming millions is refused before.
        Handle info;
        const int rc = freexl_open_info(o.file.constData(), &info.h);
        if (rc != FREEXL_OK)
            return fail(XlsReaderProtocol::Damaged, "FreeXL error " + QByteArray::number(rc));
        // FreeXL opens an encrypted or obfuscated workbook "successfully"
        // but gives no handle.
        if (!info.h)
            return fail(XlsReaderProtocol::Encrypted, "password protected");
        unsigned int password = 0;
        if (freexl_get_info(info.h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
            return fail(XlsReaderProtocol::Encrypted, "password protected");
        unsigned int count = 0;
        freexl_get_info(info.h, FREEXL_BIFF_SHEET_COUNT, &count);
        long long cells = 0;
        // Sums over every sheet, not only the one asked for, and a sheet that cannot be selected
        // counts 0. Sheets of 1000×1000 and 1001×1000 give 2,001,000 cells, over the limit.
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (freexl_select_active_worksheet(info.h, i) == FREEXL_OK
                && freexl_worksheet_dimensions(info.h, &rows, &columns) == FREEXL_OK)
                cells += (long long)rows * columns;
        }
        if (cells > MaxCells)
            return fail(XlsReaderProtocol::TooLarge, QByteArray::number(cells) + " cells");
        // Runs inside the block, so the metadata handle is closed before the full open.
        index = findSheet(info.h, o.sheet, &name);
        if (index < 0)
            return fail(XlsReaderProtocol::NoSheet, "no sheet " + o.sheet.toUtf8());
    }

    Handle xls;
    const int rc = freexl_open(o.file.constData(), &xls.h);
    if (rc != FREEXL_OK || !xls.h)
        return fail(XlsReaderProtocol::Damaged, "FreeXL error " + QByteArray::number(rc));
    if (freexl_select_active_worksheet(xls.h, unsigned(index)) != FREEXL_OK)
        return fail(XlsReaderProtocol::Damaged, "sheet " + QByteArray::number(index) + " cannot be selected");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.h, &rows, &columns) != FREEXL_OK)
        return fail(XlsReaderProtocol::Damaged, "sheet dimensions");

    block("sheet", name.toUtf8());
    // Reads no further than the kept range. FreeXL counts rows and columns from 0, and they are
    // written from 1.
    const unsigned int lastRow = (unsigned int)qMin<long long>(rows, o.rows);
    const unsigned int lastColumn = (unsigned int)qMin<long long>(columns, o.columns);
    // The byte bound for maxText characters of up to four UTF-8 bytes each; Answer applies the
    // same bound.
    const size_t maxBytes = size_t(o.maxText) * 4;
    for (unsigned int row = 0; row < lastRow; ++row) {
        for (unsigned int col = 0; col < lastColumn; ++col) {
            FreeXL_CellValue cell;
            // An unreadable cell is skipped and stays empty.
            if (freexl_get_cell_value(xls.h, row, (unsigned short)col, &cell) != FREEXL_OK)
                continue;
            const QByteArray where = QByteArray::number(row + 1) + ' ' + QByteArray::number(col + 1);
            switch (cell.type) {
            case FREEXL_CELL_INT:
                line("int " + where + ' ' + QByteArray::number(cell.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE: {
                char number[64];
                // 17 significant digits are enough to carry a double exactly; the program rewrites
                // it with numberText.
                snprintf(number, sizeof number, "%.17g", cell.value.double_value);
                line("num " + where + ' ' + number);
                break;
            }
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            // Dates and times go out as the text FreeXL gives for them.
            case FREEXL_CELL_TIME: {
                const char *text = cell.value.text_value;
                // strnlen scans no more than maxBytes + 1 bytes. A longer text sends "long" with
                // no payload, and the program refuses the workbook.
                const size_t length = text ? strnlen(text, maxBytes + 1) : 0;
                if (length > maxBytes)
                    line("long " + where);
                else if (length > 0)
                    block("text " + where, QByteArray(text, qsizetype(length)));
                break;
            }
            // Other cell types, and empty texts above, send nothing, so the cell reads empty.
            default:
                break;
            }
        }
    }
    line("end");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options o;
    if (!parse(app.arguments(), &o)) {
        fprintf(stderr, "usage: %s --rows N --columns N --max-text N --memory-limit BYTES [--sheet NAME] FILE\n",
            XlsReaderProtocol::ProgramName);
        // Usage errors exit with 2, which the program counts as a failed reading.
        return 2;
    }
    // The limit is set before the greeting and before FreeXL opens the file.
    if (o.memoryLimit > 0)
        limitMemory(o.memoryLimit);
    line(XlsReaderProtocol::Greeting);
    // _Exit does not flush stdio, so the flush happens here; if it fails, the exit code 1 makes
    // the program discard the answer.
    const int rc = read(o) == 0 && fflush(stdout) == 0 ? 0 : 1;
    // Everything is said: the process ends here, without the clean-up of a
    // long-running program (nothing of it could change the answer).
    _Exit(rc);
}
