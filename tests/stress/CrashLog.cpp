/*
 * Appends one compact JSON object per line to a log through a raw POSIX descriptor. Each write
 * loops until every byte is out and then fsyncs. Any failure aborts the process, so a call never
 * returns with its line off the disk. intent numbers operations from 1 with m_next, and ack and
 * nak repeat that number so the reader can pair them.
 */
#include "CrashLog.h"

#include "IoKillSwitch.h"

#include <QFile>
#include <QJsonDocument>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

CrashLog::CrashLog(const QString &path)
{
    // O_APPEND keeps lines from earlier runs, and a new file gets mode 0644. On failure m_fd stays
    // -1 and isOpen reports false.
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

CrashLog::~CrashLog()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CrashLog::write(const QJsonObject &line)
{
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A short write is resumed from done until the whole line is out.
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) {
            std::fprintf(stderr, "crash log: write failed\n");
            // Aborting stops the run from going on with a line that is not on disk.
            std::abort();
        }
        done += n;
    }
    if (::fsync(m_fd) != 0) {
        std::fprintf(stderr, "crash log: fsync failed\n");
        std::abort();
    }
}

int CrashLog::intent(const QString &op, QJsonObject fields)
{
    // Pre-increment makes the first number 1 for each CrashLog object.
    const int n = ++m_next;
    fields.insert(QStringLiteral("t"), QStringLiteral("intent"));
    fields.insert(QStringLiteral("n"), n);
    fields.insert(QStringLiteral("op"), op);
    write(fields);
    return n;
}

void CrashLog::ack(int n, QJsonObject fields)
{
    // A moment of its own for a kill: the program has acknowledged the
    // operation, the log does not say so yet.
    IoKillSwitch::step();
    fields.insert(QStringLiteral("t"), QStringLiteral("ack"));
    fields.insert(QStringLiteral("n"), n);
    write(fields);
}

void CrashLog::nak(int n, const QString &why)
{
    // A nak line holds only t, n and why.
    write(
        { { QStringLiteral("t"), QStringLiteral("nak") }, { QStringLiteral("n"), n }, { QStringLiteral("why"), why } });
}
