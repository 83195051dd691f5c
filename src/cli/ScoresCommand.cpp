/*
 * Implements scores. It reads --code and --format, opens the existing data folder and resolves a
 * given code to its stored form. ScoresExport::write then streams CSV or JSON rows to standard
 * output. Without --code every subject is written, and a count can run on standard error
 * meanwhile.
 */
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliProgress.h"
#include "scoring/ScoresExport.h"
#include "store/Schema.h"
#include "store/Startup.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>

// pallora-cli scores [--data-dir DIR] [--code CODE] [--format csv|json]
int CliCommands::scores(const QStringList &args)
{
    const Cli::Command c { QStringLiteral("scores"), QStringLiteral("[--code CODE] [--format csv|json]"),
        QStringLiteral(
            "نمره هاي يک آزمودني (--code) يا همه آزمودنيها را در خروجي استاندارد مي نويسد: مشخصات، تعداد "
            "سوالهاي بي پاسخ، نمره هاي خام، نمره هاي تراز شده با هر دو هنجار و عوامل مرتبه دوم؛ CSV (پيش فرض) "
            "يا JSON."),
        QStringLiteral("Writes the scores of one subject (--code) or of every subject to standard output: the "
                       "details, the count of unanswered items, the raw scores, the stens under both norm sets and "
                       "the second-order scores; CSV (the default) or JSON."),
        { QStringLiteral("--code"), QStringLiteral("--format") } };
    Cli::Args a;
    int status = 0;
    if (!Cli::read(c, args, &a, &status))
        return status;
    // Whether --code was given at all, not its value, decides between writing one subject and
    // writing all of them.
    const bool onlyCode = a.values.contains(QStringLiteral("--code"));
    QString code = a.value(QStringLiteral("--code"));
    // The format defaults to csv only when --format is absent; an empty --format= value is an
    // unknown format and gives status 64.
    const QString format
        = a.values.contains(QStringLiteral("--format")) ? a.value(QStringLiteral("--format")) : QStringLiteral("csv");
    ScoresExport::Format fmt;
    if (format == QLatin1String("csv")) {
        fmt = ScoresExport::Format::Csv;
    } else if (format == QLatin1String("json")) {
        fmt = ScoresExport::Format::Json;
    } else {
        return Cli::usageError(c,
            Cli::text(
                QStringLiteral("قالب ناشناخته %1 (csv يا json)"), QStringLiteral("unknown format %1 (csv or json)"))
                .arg(format));
    }

    const Startup s = Startup::openExisting(args, QCoreApplication::applicationDirPath(), { Schema::MainFile });
    if (!s.ok) {
        Cli::tell(c.name, s.message);
        return Cli::Failed;
    }
    QString error;
    if (onlyCode) {
        // findCode reports a read failure through error (status 1) and an unknown code through an
        // empty result (status 2); on success the stored form replaces what was typed.
        const QString stored = ScoresExport::findCode(code, &error);
        if (!error.isEmpty()) {
            Cli::tell(c.name, error);
            return Cli::Failed;
        }
        if (stored.isEmpty()) {
            Cli::tell(c.name,
                Cli::text(QStringLiteral("آزمودني با کد «%1» نيست"), QStringLiteral("no subject with code \"%1\""))
                    .arg(code));
            return Cli::NoSubject;
        }
        code = stored;
    }
    QFile out;
    // QFile wraps the C stdout stream so that ScoresExport can write to a QIODevice.
    if (!out.open(stdout, QIODevice::WriteOnly)) {
        Cli::tell(c.name,
            Cli::text(
                QStringLiteral("در خروجي استاندارد نمي توان نوشت"), QStringLiteral("cannot write to standard output")));
        return Cli::Failed;
    }
    std::unique_ptr<CliProgress> progress;
    // The count is drawn only when writing all subjects, with standard error a terminal and
    // standard output not one, so it never runs into the rows on the screen.
    if (!onlyCode && CliProgress::shown() && !CliProgress::outputIsTerminal())
        progress = std::make_unique<CliProgress>(
            Cli::text(QStringLiteral("آزمودنيها"), QStringLiteral("subjects")), ScoresExport::subjectCount());
    int rows = 0;
    const bool written = ScoresExport::write(out, fmt, code, onlyCode, &rows, &error, [&](int done) {
        if (progress)
            progress->step(done);
    });
    out.flush();
    // A last step with the number of rows written records the final count. The destructor, run by
    // reset, draws it even when the 100 ms limit skipped the last redraw.
    if (progress)
        progress->step(rows);
    progress.reset();
    if (!written) {
        Cli::tell(c.name, error);
        return Cli::Failed;
    }
    return Cli::Done;
}
