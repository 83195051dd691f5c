#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "store/DataCheck.h"
#include "store/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

// pallora-cli check [--data-dir DIR]: every file of the data folder, read in
// full; what is wrong, one line each; exit 0 when all is sound.
int CliCommands::check(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const CliArgs a = CliArgs::parse(args, {});
    if (!a.error.isEmpty() || !a.plain.isEmpty()) {
        err << "check: " << (a.error.isEmpty() ? QStringLiteral("unknown argument ") + a.plain[0] : a.error)
            << "\nusage: pallora-cli check [--data-dir DIR]\n";
        return 2;
    }
    const QString folder = DataFolder::resolve(DataFolder::fromArguments(args), QCoreApplication::applicationDirPath());
    if (!QFileInfo(folder).isDir()) {
        err << "check: " << QStringLiteral("پوشه داده ها پيدا نشد: ") << QDir::toNativeSeparators(folder) << "\n";
        return 1;
    }
    const QList<DataCheck::Finding> found = DataCheck::run(folder);
    for (const DataCheck::Finding &f : found)
        out << (f.file.isEmpty() ? QString() : f.file + QStringLiteral(": ")) << f.problem << "\n";
    if (found.isEmpty()) {
        out << QStringLiteral("همه فايلهاي پوشه داده ها سالم است: ") << QDir::toNativeSeparators(folder) << "\n";
        return 0;
    }
    return 1;
}
