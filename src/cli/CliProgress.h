#pragma once

#include <QElapsedTimer>
#include <QString>

// A count of the subjects done so far, one line on standard error kept up
// to date while a long command runs, shown only when standard error is a
// terminal (never in what a script reads or a log file keeps).
class CliProgress
{
public:
    // what: the words before the count, in the run's language.
    CliProgress(const QString &what, qint64 total);
    ~CliProgress();

    void step(qint64 done);

    static bool shown(); // standard error is a terminal
    static bool outputIsTerminal(); // so is standard output (the count would run into what it shows)

private:
    void draw(qint64 done);

    QString m_what;
    qint64 m_total;
    qint64 m_done = 0;
    bool m_shown;
    QElapsedTimer m_since;
};
