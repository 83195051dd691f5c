/*
 * Implements the check command. It validates the arguments, resolves the data folder as backup and
 * restore do, and runs DataCheck::run over it. Each finding is printed as one line, prefixed with
 * its file when it has one; the exit is Done only when nothing was found.
 */
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "store/DataCheck.h"
#include "store/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// pallora-cli check [--data-dir DIR]: every file of the data folder, read in
// full; what is wrong, one line each; exit 0 when all is sound.
int CliCommands::check(const QStringList &args)
{
    // Declares no values or flags of its own, so apart from --help, only --data-dir is accepted.
    const Cli::Command c { QStringLiteral("check"), QString(),
        QStringLiteral("همه فايلهاي پوشه داده ها را کامل مي خواند و هر ايراد را در يک سطر مي نويسد (صفحه آسيب ديده، "
                       "جدول، ستون يا رديف نصب شده اي که نيست، فايل پوسته اي که خوانده نمي شود). وضعيت 0 فقط وقتي همه "
                       "سالم است."),
        QStringLiteral("Reads every file of the data folder in full and writes one line per problem (a damaged "
                       "page, a missing table, column or installed row, a theme file that does not parse).  Exits "
                       "with 0 only when all is sound.") };
    Cli::Args a;
    int status = 0;
    if (!Cli::read(c, args, &a, &status))
        return status;
    const QString folder = DataFolder::resolve(DataFolder::fromArguments(args), QCoreApplication::applicationDirPath());
    if (!QFileInfo(folder).isDir()) {
        Cli::tell(c.name,
            Cli::text(QStringLiteral("پوشه داده ها پيدا نشد: %1"), QStringLiteral("no data folder %1"))
                .arg(QDir::toNativeSeparators(folder)));
        return Cli::Failed;
    }
    // The data folder is not made current here; it is passed to DataCheck::run directly.
    const QList<DataCheck::Finding> found = DataCheck::run(folder);
    for (const DataCheck::Finding &f : found)
        Cli::say((f.file.isEmpty() ? QString() : f.file + QStringLiteral(": ")) + f.problem);
    if (found.isEmpty()) {
        Cli::say(Cli::text(QStringLiteral("همه فايلهاي پوشه داده ها سالم است: %1"),
            QStringLiteral("every file of the data folder is sound: %1"))
                     .arg(QDir::toNativeSeparators(folder)));
        return Cli::Done;
    }
    return Cli::Failed;
}
