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
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data-dir") && i + 1 < args.size())
            ++i;
        else if (!args[i].startsWith(QLatin1String("--data-dir="))) {
            err << "check: unknown argument " << args[i] << "\nusage: pallora-cli check [--data-dir DIR]\n";
            return 2;
        }
    }
    const QString folder = DataFolder::resolve(DataFolder::fromArguments(args), QCoreApplication::applicationDirPath());
    if (!QFileInfo(folder).isDir()) {
        err << "check: " << QStringLiteral("پوشه داده ها پيدا نشد: ") << QDir::toNativeSeparators(folder) << "\n";
        return 1;
    }
    const QList<DataCheck::Finding> found = DataCheck::run(folder);
    for (const DataCheck::Finding &f : found)
        out << f.file << ": " << f.problem << "\n";
    if (found.isEmpty()) {
        out << QStringLiteral("همه فايلهاي پوشه داده ها سالم است: ") << QDir::toNativeSeparators(folder) << "\n";
        return 0;
    }
    return 1;
}
