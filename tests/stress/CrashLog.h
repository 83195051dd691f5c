#pragma once

#include <QJsonObject>
#include <QString>

// The worker's account of what it does, one JSON object a line, each line
// on the disk (written, flushed and synced) before the call returns:
//   {"t":"intent","n":7,"op":"reg",...}  before an operation starts;
//   {"t":"ack","n":7,...}                once the program has acknowledged it
//                                        (the click returned, the notice
//                                        was shown, the call succeeded);
//   {"t":"nak","n":7,"why":...}          when the program reported failure.
// "start" and "ready" lines mark the beginning of a run and the end of its
// start-up.
class CrashLog
{
public:
    explicit CrashLog(const QString &path);
    ~CrashLog();
    CrashLog(const CrashLog &) = delete;
    CrashLog &operator=(const CrashLog &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void write(const QJsonObject &line);

    // Numbered lines of one operation.
    int intent(const QString &op, QJsonObject fields);
    void ack(int n, QJsonObject fields = {});
    void nak(int n, const QString &why);

private:
    int m_fd = -1;
    int m_next = 0;
};
