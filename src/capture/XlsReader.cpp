/*
 * Reads an .xls workbook by running a separate reader program and parsing the line protocol it
 * prints on standard output. readXls clamps the range and passes it as command-line options. It
 * starts the process with no input and with its error output discarded, then collects the output
 * under a time limit and a size cap. On Unix the child also gets a processor-time limit and no
 * core file. A result comes only from a normal exit with code 0 and an answer that Answer::parse
 * accepts to its last byte. Every other outcome becomes a Damaged or TooLarge failure with a
 * detail text.
 */
#include "capture/XlsReader.h"

#include "capture/XlsReaderProtocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace Workbook
{

namespace
{
// The same limit bounds the start, the reading and the wait after a kill.
constexpr int TimeLimitMs = 3000;
// 1 GiB, passed to the reader as --memory-limit.
constexpr qint64 MemoryLimit = qint64(1) << 30;
// 64 MiB; the collected output may pass it by at most one byte before the reading stops.
constexpr qint64 MaxAnswer = 64 * 1024 * 1024;

// A function-local static, so the override is empty until setXlsReaderProgram is called.
QString &programOverride()
{
    static QString path;
    return path;
}

Result failed(Error error, const QString &detail)
{
    Result r;
    r.error = error;
    r.detail = detail;
    return r;
}

// Reads the reader's answer; false when it breaks the protocol.
class Answer
{
public:
    // Keeps only a reference to data, so the Answer must not outlive that buffer; readXls uses it
    // as a temporary.
    Answer(const QByteArray &data, const Range &keep)
        : m_data(data)
        , m_keep(keep)
    {
    }

    // Needs the greeting line first, then records until "end", and succeeds only if "end" is the
    // last thing in the data. An "error" record sets the error but parsing still runs on to "end".
    // A "long" record, or a text over maxText characters, stops at once with a CellTooLong result.
    bool parse(Result *r)
    {
        if (nextLine() != XlsReaderProtocol::Greeting)
            return false;
        for (;;) {
            const QByteArray head = nextLine();
            // Splitting an empty line still gives one empty element, so w[0] always exists.
            const QList<QByteArray> w = head.split(' ');
            if (head == "end")
                return m_pos == m_data.size();
            if (w[0] == "sheet" && w.size() == 2) {
                QByteArray name;
                if (!payload(w[1], 1024, &name))
                    return false;
                r->sheet.name = QString::fromUtf8(name);
            } else if (w[0] == "error" && w.size() == 3) {
                QByteArray detail;
                if (!payload(w[2], 4096, &detail) || !errorCode(w[1], &r->error))
                    return false;
                r->detail = QString::fromUtf8(detail);
            } else if ((w[0] == "int" || w[0] == "num") && w.size() == 4) {
                int row = 0, column = 0;
                if (!place(w[1], w[2], &row, &column))
                    return false;
                bool ok = false;
                const double value = w[3].toDouble(&ok);
                if (!ok)
                    return false;
                // "int" keeps the reader's digits as they are. "num" goes through numberText, so
                // the 17-digit "0.10000000000000001" reads "0.1".
                r->sheet.setText(row, column, w[0] == "int" ? QString::fromLatin1(w[3]) : numberText(value));
            } else if (w[0] == "text" && w.size() == 4) {
                int row = 0, column = 0;
                QByteArray bytes;
                // The byte bound is maxText × 4, since a UTF-8 character takes at most four bytes;
                // the character count is checked after decoding.
                if (!place(w[1], w[2], &row, &column) || !payload(w[3], qint64(m_keep.maxText) * 4, &bytes))
                    return false;
                const QString text = QString::fromUtf8(bytes);
                if (text.size() > m_keep.maxText)
                    return tooLong(r, row, column);
                r->sheet.setText(row, column, text);
            } else if (w[0] == "long" && w.size() == 3) {
                int row = 0, column = 0;
                if (!place(w[1], w[2], &row, &column))
                    return false;
                return tooLong(r, row, column);
            } else {
                return false;
            }
        }
    }

private:
    QByteArray nextLine()
    {
        const qsizetype end = m_data.indexOf('\n', m_pos);
        // A line with no newline, or over 256 bytes, ends the reading. The "\n" returned equals
        // neither the greeting, nor "end", nor any record word, and m_pos is already at the end.
        if (end < 0 || end - m_pos > 256) {
            m_pos = m_data.size();
            return QByteArray("\n"); // matches nothing
        }
        const QByteArray out = m_data.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return out;
    }

    bool payload(const QByteArray &sizeText, qint64 limit, QByteArray *out)
    {
        bool ok = false;
        const qint64 n = sizeText.toLongLong(&ok);
        // The payload must be followed by a newline exactly n bytes on. Checking the bounds before
        // at() keeps the index inside the data, and the limit keeps n small.
        if (!ok || n < 0 || n > limit || m_pos + n + 1 > m_data.size() || m_data.at(m_pos + n) != '\n')
            return false;
        *out = m_data.mid(m_pos, n);
        m_pos += n + 1;
        return true;
    }

    bool place(const QByteArray &rowText, const QByteArray &columnText, int *row, int *column) const
    {
        bool rowOk = false, columnOk = false;
        *row = rowText.toInt(&rowOk);
        *column = columnText.toInt(&columnOk);
        // The reader was given the range, so a cell outside it breaks the protocol.
        return rowOk && columnOk && *row >= 1 && *row <= m_keep.rows && *column >= 1 && *column <= m_keep.columns;
    }

    static bool errorCode(const QByteArray &code, Error *error)
    {
        if (code == XlsReaderProtocol::Damaged)
            *error = Error::Damaged;
        else if (code == XlsReaderProtocol::TooLarge)
            *error = Error::TooLarge;
        else if (code == XlsReaderProtocol::Encrypted)
            *error = Error::Encrypted;
        else if (code == XlsReaderProtocol::NoSheet)
            *error = Error::NoSheet;
        else
            return false;
        return true;
    }

    bool tooLong(Result *r, int row, int column)
    {
        *r = Result();
        r->error = Error::CellTooLong;
        // Row 12, column 6 gives "F12".
        r->cell = columnName(column) + QString::number(row);
        r->detail = QStringLiteral("cell %1 holds more than %2 characters").arg(r->cell).arg(m_keep.maxText);
        return true;
    }

    const QByteArray &m_data;
    Range m_keep;
    qsizetype m_pos = 0;
};
} // namespace

void setXlsReaderProgram(const QString &path)
{
    programOverride() = path;
}

QString xlsReaderProgram()
{
    if (!programOverride().isEmpty())
        return programOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(XlsReaderProtocol::ProgramName));
}

Result readXls(const QString &path, const QString &sheetName, Range keep)
{
    // Clamped so the options passed stay within the sheet limits. maxText is at least 1, because
    // the reader refuses 0.
    keep.rows = qBound(0, keep.rows, MaxRows);
    keep.columns = qBound(0, keep.columns, MaxColumns);
    keep.maxText = qMax(1, keep.maxText);
    QProcess reader;
    reader.setProgram(xlsReaderProgram());
    QStringList args { QStringLiteral("--rows"), QString::number(keep.rows), QStringLiteral("--columns"),
        QString::number(keep.columns), QStringLiteral("--max-text"), QString::number(keep.maxText),
        QStringLiteral("--memory-limit"), QString::number(MemoryLimit) };
    if (!sheetName.isEmpty())
        args << QStringLiteral("--sheet") << sheetName;
    // An absolute path, so the child's working directory does not matter.
    args << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    reader.setArguments(args);
    reader.setStandardInputFile(QProcess::nullDevice());
    // Its complaints on the way out are not the user's concern.
    reader.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    reader.setChildProcessModifier([] {
        // In the child, before the reader starts: no more processor time
        // than the reading may take, and no core file when it crashes.
        const rlimit cpu { TimeLimitMs / 1000 + 1, TimeLimitMs / 1000 + 1 }, noCore { 0, 0 };
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_CORE, &noCore);
    });
#endif
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted(TimeLimitMs))
        return failed(Error::Damaged,
            QStringLiteral("the .xls reader %1 could not start (%2)").arg(reader.program(), reader.errorString()));

    // Its answer, within the time limit and up to a bounded size.
    QByteArray data;
    const QDeadlineTimer deadline(TimeLimitMs);
    bool tooLarge = false;
    // Reads until the reader exits or the deadline passes. Each read asks only for what is left
    // below MaxAnswer + 1 bytes, so one byte over is enough to flag the answer as too large.
    while (reader.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // At least 1 ms, so the wait never gets 0 or a negative time.
        reader.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        data += reader.read(MaxAnswer + 1 - data.size());
        if (data.size() > MaxAnswer) {
            tooLarge = true;
            break;
        }
    }
    // Decided before the kill, which changes the state.
    const bool timedOut = reader.state() != QProcess::NotRunning && !tooLarge;
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished(TimeLimitMs);
    }
    if (timedOut)
        return failed(Error::Damaged, QStringLiteral("the .xls reader took too long"));
    if (tooLarge)
        return failed(Error::TooLarge, QStringLiteral("too many cells"));
    // Collects output written between the last read and the exit.
    data += reader.readAll();
    if (reader.exitStatus() != QProcess::NormalExit)
        return failed(Error::Damaged, QStringLiteral("the .xls reader stopped (%1)").arg(reader.errorString()));
    Result r;
    // Checked again because the final readAll can push the data over the cap.
    if (reader.exitCode() != 0 || data.size() > MaxAnswer || !Answer(data, keep).parse(&r))
        return failed(Error::Damaged, QStringLiteral("the .xls reader failed"));
    return r;
}

} // namespace Workbook
