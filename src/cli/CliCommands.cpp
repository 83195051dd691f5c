#include "cli/CliCommands.h"

#include "store/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace CliCommands
{

namespace
{
void usage(QTextStream &err)
{
    err << "usage: pallora-cli <command> [--data-dir DIR] [options]\n"
           "commands:\n"
           "  init                      provision the data folder and print where it is\n"
           "  scores [--code CODE] [--format csv|json]\n"
           "                            scores of one or all subjects\n"
           "  report --code CODE [--code CODE ...] --kind KIND --pdf OUT\n"
           "                            profile reports or scoring sheets as a PDF file;\n"
           "                            KIND: bar-iranian, bar-foreign, line-iranian,\n"
           "                            line-foreign, paired (two codes) or sheet\n"
           "  docx --code CODE [--code CODE] --kind KIND --out OUT.docx\n"
           "                            a chart with its interpretation as a Word document\n"
           "  check                     read every file of the data folder in full and\n"
           "                            say what is wrong (exit 0 when all is sound)\n"
           "  backup --to FILE [--replace]\n"
           "                            back the whole record up to FILE\n"
           "  restore FILE              put a backup's record in place of the current one\n"
           "  template OUT.xlsx         write the blank answer workbook\n"
           "  import-xlsx --code CODE [--odd-as-empty] [--blank-stored] FILE\n"
           "                            store a subject's answers from an answer workbook\n"
           "  import-items [--dry-run] FILE\n"
           "                            replace the item texts from a workbook or CSV (id, QUS, A, B, C)\n";
}
} // namespace

int init(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const Startup s = Startup::prepare(args, QCoreApplication::applicationDirPath());
    if (!s.ok) {
        err << s.message << "\n";
        return 1;
    }
    out << QDir::toNativeSeparators(s.folder) << "\n";
    return 0;
}

bool needsGraphics(const QString &command)
{
    return command == QLatin1String("report") || command == QLatin1String("docx");
}

int run(const QStringList &arguments)
{
    QTextStream err(stderr);
    const QStringList args = arguments.mid(1);
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("init"))
        return init(rest);
    if (command == QLatin1String("scores"))
        return scores(rest);
    if (command == QLatin1String("check"))
        return check(rest);
    if (command == QLatin1String("report"))
        return report(rest);
    if (command == QLatin1String("docx"))
        return docx(rest);
    if (command == QLatin1String("backup"))
        return backup(rest);
    if (command == QLatin1String("restore"))
        return restore(rest);
    if (command == QLatin1String("template"))
        return answerTemplate(rest);
    if (command == QLatin1String("import-xlsx"))
        return importXlsx(rest);
    if (command == QLatin1String("import-items"))
        return importItems(rest);
    usage(err);
    return command.isEmpty() || command == QLatin1String("--help") || command == QLatin1String("-h") ? 0 : 2;
}

} // namespace CliCommands
