#include "capture/XlsReader.h"

#include <QBuffer>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <freexl.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace Workbook
{

namespace
{
// Closes the FreeXL handle however the reading ends.
struct Handle {
    const void *h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

Result failed(Error error, const QString &detail)
{
    Result r;
    r.error = error;
    r.detail = detail;
    return r;
}

// The index of the worksheet, or -1.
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
// FreeXL in this process.
Result readXlsHere(const QString &path, const QString &sheetName, Range keep)
{
    const QByteArray local = QFile::encodeName(path);
    QString name;
    int index = -1;
    {
        // Metadata first: FreeXL sets aside room for every cell a sheet
        // claims to have, so a file claiming millions is refused before.
        Handle info;
        const int rc = freexl_open_info(local.constData(), &info.h);
        if (rc != FREEXL_OK)
            return failed(Error::Damaged, QStringLiteral("FreeXL error %1").arg(rc));
        // FreeXL opens an encrypted or obfuscated workbook "successfully"
        // but gives no handle.
        if (!info.h)
            return failed(Error::Encrypted, QStringLiteral("password protected"));
        unsigned int password = 0;
        if (freexl_get_info(info.h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
            return failed(Error::Encrypted, QStringLiteral("password protected"));
        unsigned int count = 0;
        freexl_get_info(info.h, FREEXL_BIFF_SHEET_COUNT, &count);
        qint64 cells = 0;
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (freexl_select_active_worksheet(info.h, i) == FREEXL_OK
                && freexl_worksheet_dimensions(info.h, &rows, &columns) == FREEXL_OK)
                cells += qint64(rows) * columns;
        }
        if (cells > MaxCells)
            return failed(Error::TooLarge, QStringLiteral("%1 cells").arg(cells));
        index = findSheet(info.h, sheetName, &name);
        if (index < 0)
            return failed(Error::NoSheet, QStringLiteral("no sheet %1").arg(sheetName));
    }

    Handle xls;
    const int rc = freexl_open(local.constData(), &xls.h);
    if (rc != FREEXL_OK || !xls.h)
        return failed(Error::Damaged, QStringLiteral("FreeXL error %1").arg(rc));
    if (freexl_select_active_worksheet(xls.h, unsigned(index)) != FREEXL_OK)
        return failed(Error::Damaged, QStringLiteral("sheet %1 cannot be selected").arg(index));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.h, &rows, &columns) != FREEXL_OK)
        return failed(Error::Damaged, QStringLiteral("sheet dimensions"));

    Result r;
    r.sheet.name = name;
    const unsigned int lastRow = qMin<unsigned int>(rows, unsigned(qMax(0, keep.rows)));
    const auto lastColumn = static_cast<unsigned short>(qMin<int>(columns, qBound(0, keep.columns, 65535)));
    for (unsigned int row = 0; row < lastRow; ++row) {
        for (unsigned short col = 0; col < lastColumn; ++col) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.h, row, col, &cell) != FREEXL_OK)
                continue;
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = numberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
                break;
            default:
                break;
            }
            r.sheet.setText(int(row) + 1, int(col) + 1, text);
        }
    }
    return r;
}

#ifdef Q_OS_UNIX
constexpr int TimeLimitMs = 3000;
constexpr rlim_t MemoryLimit = rlim_t(1) << 30;
constexpr qint64 MaxAnswer = 64 * 1024 * 1024;

QByteArray serialize(const Result &r)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    const QList<WorkbookSheet::Cell> cells = r.sheet.cells();
    s << qint32(r.error) << r.detail << r.sheet.name << qint32(cells.size());
    for (const WorkbookSheet::Cell &c : cells)
        s << qint32(c.row) << qint32(c.column) << c.text;
    return out;
}

bool deserialize(const QByteArray &data, Result *r)
{
    QDataStream s(data);
    qint32 error = 0, count = 0;
    s >> error >> r->detail >> r->sheet.name >> count;
    if (s.status() != QDataStream::Ok || count < 0)
        return false;
    r->error = Error(error);
    for (qint32 i = 0; i < count; ++i) {
        qint32 row = 0, column = 0;
        QString text;
        s >> row >> column >> text;
        if (s.status() != QDataStream::Ok)
            return false;
        r->sheet.setText(row, column, text);
    }
    return true;
}

[[noreturn]] void runChild(int fd, const QString &path, const QString &sheetName, Range keep)
{
    // A damaged file may crash FreeXL or make it ask for all memory: here
    // that ends this process only.
    for (int sig : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
        signal(sig, SIG_DFL);
    // Its complaints on the way out are not the user's concern.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0)
        dup2(quiet, STDERR_FILENO);
    // The memory limit comes on top of what the process has mapped already
    // (a lot, under AddressSanitizer).
    rlim_t mapped = 0;
    if (const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC); statm >= 0) {
        char text[64] = {};
        if (::read(statm, text, sizeof text - 1) > 0)
            mapped = rlim_t(strtoull(text, nullptr, 10)) * rlim_t(sysconf(_SC_PAGESIZE));
        close(statm);
    }
    const rlimit memory { mapped + MemoryLimit, mapped + MemoryLimit }, noCore { 0, 0 };
    setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CORE, &noCore);
    const QByteArray out = serialize(readXlsHere(path, sheetName, keep));
    qint64 done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(fd, out.constData() + done, size_t(out.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(2);
        done += n;
    }
    _exit(0);
}
#endif
} // namespace

// FreeXL reads a damaged .xls past its buffers at times, so it runs in a
// child process with a memory and a time limit; whatever goes wrong there
// is a damaged workbook here.
Result readXls(const QString &path, const QString &sheetName, Range keep)
{
#ifdef Q_OS_UNIX
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return failed(Error::Damaged, QStringLiteral("no pipe for the .xls reader"));
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return failed(Error::Damaged, QStringLiteral("the .xls reader could not start"));
    }
    if (pid == 0) {
        close(fds[0]);
        runChild(fds[1], path, sheetName, keep);
    }
    close(fds[1]);
    QByteArray data;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false, tooLarge = false;
    char buffer[65536];
    for (;;) {
        const qint64 left = TimeLimitMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p { fds[0], POLLIN, 0 };
        const int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, int(n));
        if (data.size() > MaxAnswer) {
            tooLarge = true;
            break;
        }
    }
    close(fds[0]);
    if (timedOut || tooLarge)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (timedOut)
        return failed(Error::Damaged, QStringLiteral("the .xls reader took too long"));
    if (tooLarge)
        return failed(Error::TooLarge, QStringLiteral("too many cells"));
    if (WIFSIGNALED(status))
        return failed(Error::Damaged, QStringLiteral("the .xls reader stopped (signal %1)").arg(WTERMSIG(status)));
    Result r;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !deserialize(data, &r))
        return failed(Error::Damaged, QStringLiteral("the .xls reader failed"));
    return r;
#else
    return readXlsHere(path, sheetName, keep);
#endif
}

} // namespace Workbook
