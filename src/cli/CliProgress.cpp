/*
 * Keeps one count line on standard error that overwrites itself. The constructor decides once
 * whether standard error is a terminal. step records every count but redraws at most every 100 ms.
 * The destructor draws the last recorded count and ends the line.
 */
#include "cli/CliProgress.h"

#include "cli/CliArgs.h"

#include <cstdio>
#include <unistd.h>

CliProgress::CliProgress(const QString &what, qint64 total)
    : m_what(what)
    , m_total(total)
    , m_shown(shown())
{
    m_since.start();
    if (m_shown)
        draw(0);
}

CliProgress::~CliProgress()
{
    if (!m_shown)
        return;
    draw(m_done);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool CliProgress::shown()
{
    return isatty(STDERR_FILENO) == 1;
}

bool CliProgress::outputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

void CliProgress::step(qint64 done)
{
    m_done = done;
    // A few times a second is enough for the eye.
    if (m_shown && m_since.elapsed() >= 100) {
        m_since.restart();
        draw(done);
    }
}

void CliProgress::draw(qint64 done)
{
    const QString line
        = Cli::text(QStringLiteral("%1: %2 از %3"), QStringLiteral("%1: %2 of %3")).arg(m_what).arg(done).arg(m_total);
    // \r returns to the start of the line and ESC [K erases whatever a longer earlier line left
    // behind, so each draw replaces the previous one.
    std::fputs(("\r" + line + "\x1b[K").toUtf8().constData(), stderr);
    std::fflush(stderr);
}
