/*
 * Dispatches a pallora-cli run to its sub-command. run drops the program name, matches the first
 * argument against the Commands table and hands the remaining arguments to that entry's function,
 * whose return value becomes the exit status. The same table also produces the general usage text,
 * so the dispatch and the help list stay in step. init is the only command implemented here: it
 * checks its arguments with Cli::read, then provisions the data folder and prints where it is.
 */
#include "cli/CliCommands.h"

#include "cli/CliArgs.h"
#include "store/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace CliCommands
{

namespace
{

// One row of the command table: the name matched against the first argument, the function that
// runs it, and its one-line description in each language.
struct Entry {
    const char *name;
    int (*run)(const QStringList &);
    const char *persian;
    const char *english;
};

const Entry Commands[] = {
    { "init", init, "پوشه داده ها را آماده مي کند و مسير آن را مي نويسد",
        "provision the data folder and print where it is" },
    { "scores", scores, "نمره هاي يک يا همه آزمودنيها (CSV يا JSON)", "scores of one or all subjects (CSV or JSON)" },
    { "report", report, "گزارش نيمرخ يا برگه نمره ها در فايل PDF", "profile reports or scoring sheets as a PDF file" },
    { "docx", docx, "نمودار و تفسير آن در سند Word", "a chart with its interpretation as a Word document" },
    { "check", check, "همه فايلهاي پوشه داده ها را کامل مي خواند و مي گويد چه ايرادي دارند",
        "read every file of the data folder in full and say what is wrong" },
    { "backup", backup, "نسخه پشتيبان از همه پرونده (پايگاه داده، تفسيرها، مشخصات کلينيک و آرم)",
        "back the whole record up to a file" },
    { "restore", restore, "بازيابي همه پرونده از نسخه پشتيبان", "put a backup's record in place of the current one" },
    { "template", answerTemplate, "کارپوشه خالي پاسخنامه", "write the blank answer workbook" },
    { "import-xlsx", importXlsx, "پاسخهاي يک آزمودني از کارپوشه پاسخنامه",
        "store a subject's answers from an answer workbook" },
    { "import-items", importItems, "متن سوالها از کارپوشه يا فايل CSV (id, QUS, A, B, C)",
        "replace the item texts from a workbook or CSV (id, QUS, A, B, C)" },
};

void usage(QTextStream &s)
{
    s << Cli::text(QStringLiteral("روش کار: pallora-cli <فرمان> [--data-dir DIR] [گزينه ها]"),
        QStringLiteral("usage: pallora-cli <command> [--data-dir DIR] [options]"))
      << "\n"
      << Cli::text(QStringLiteral("فرمانها:"), QStringLiteral("commands:")) << "\n";
    // Names are padded to 14 columns so the descriptions line up; every name in the table is
    // shorter than that, so none pushes its text out of line.
    for (const Entry &e : Commands)
        s << "  " << QString::fromLatin1(e.name).leftJustified(14)
          << Cli::text(QString::fromUtf8(e.persian), QString::fromUtf8(e.english)) << "\n";
    s << Cli::text(QStringLiteral("راهنماي هر فرمان: pallora-cli <فرمان> --help"),
        QStringLiteral("help on a command: pallora-cli <command> --help"))
      << "\n"
      << Cli::text(
             QStringLiteral("وضعيت خروج: 0 انجام شد، 1 انجام نشد، 2 آزمودني با اين کد نيست، 3 فايل ورودي پذيرفته نشد، "
                            "64 آرگومانها درست نيست"),
             QStringLiteral("exit status: 0 done, 1 failed, 2 no subject with that code, 3 input file refused, "
                            "64 wrong arguments"))
      << "\n";
}

} // namespace

int init(const QStringList &args)
{
    // init declares no options and no plain arguments of its own, so anything beyond --data-dir
    // and --help is a usage error.
    const Cli::Command c { QStringLiteral("init"), QString(),
        QStringLiteral("پوشه داده ها را (اگر نباشد) مي سازد و آماده مي کند و مسير آن را مي نويسد."),
        QStringLiteral("Provisions the data folder (making it when it is missing) and prints where it is.") };
    Cli::Args a;
    int status = 0;
    if (!Cli::read(c, args, &a, &status))
        return status;
    // Startup::prepare receives the raw argument list rather than the parsed Args, and it creates
    // the folder when it is missing; any failure it reports ends the run with status 1.
    const Startup s = Startup::prepare(args, QCoreApplication::applicationDirPath());
    if (!s.ok) {
        Cli::tell(c.name, s.message);
        return Cli::Failed;
    }
    Cli::say(QDir::toNativeSeparators(s.folder));
    return Cli::Done;
}

bool needsGraphics(const QString &command)
{
    return command == QLatin1String("report") || command == QLatin1String("docx");
}

int run(const QStringList &arguments)
{
    // The first element is the program itself. With no further arguments, command is empty and the
    // general usage goes to standard output with status 0.
    const QStringList args = arguments.mid(1);
    const QString command = args.value(0);
    // Only the first argument is matched here; a --help that comes after a command's name is left
    // to that command's own reader.
    for (const Entry &e : Commands)
        if (command == QLatin1String(e.name))
            return e.run(args.mid(1));
    if (command.isEmpty() || command == QLatin1String("--help") || command == QLatin1String("-h")) {
        QTextStream out(stdout);
        usage(out);
        return Cli::Done;
    }
    // An unknown command is reported together with the whole usage on standard error, and the run
    // exits with status 64.
    QTextStream err(stderr);
    err << "pallora-cli: "
        << Cli::text(QStringLiteral("فرمان ناشناخته %1"), QStringLiteral("unknown command %1")).arg(command) << "\n";
    usage(err);
    return Cli::Usage;
}

} // namespace CliCommands
