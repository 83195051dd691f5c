#include "app/InstanceLock.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "maintenance/Backup.h"
#include "store/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{

constexpr int CliPiece = 1 << 20;

const Cli::Command BackupCommand { QStringLiteral("backup"), QStringLiteral("--to FILE [--replace]"),
    QStringLiteral("از پايگاه داده، در حالي که هيچ نوشتني به آن نمي رسد، نسخه پشتيبان مي گيرد. فايلي که هست فقط با "
                   "--replace جايگزين مي شود؛ فايلهاي پوشه داده ها پذيرفته نمي شود."),
    QStringLiteral("Copies the database to a backup file while no write can reach it.  An existing file is replaced "
                   "only with --replace; the data folder's own files are refused."),
    { QStringLiteral("--to") }, { QStringLiteral("--replace") } };

const Cli::Command RestoreCommand { QStringLiteral("restore"), QStringLiteral("FILE"),
    QStringLiteral("نسخه پشتيبان سالمي از اين برنامه را به جاي پايگاه داده مي گذارد و پايگاه داده جايگزين شده را در "
                   "پوشه Back نگه مي دارد. وقتي برنامه اين پوشه را باز دارد، انجام نمي شود."),
    QStringLiteral("Puts a sound backup of this program in place of the database and keeps the replaced database "
                   "in Back.  Refused while the program has the folder open."),
    {}, {}, 1, 1 };

} // namespace

// pallora-cli backup [--data-dir DIR] --to FILE [--replace]
int CliCommands::backup(const QStringList &args)
{
    const Cli::Command &c = BackupCommand;
    Cli::Args a;
    int status = 0;
    if (!Cli::read(c, args, &a, &status))
        return status;
    const QString file = a.value(QStringLiteral("--to"));
    if (file.isEmpty())
        return Cli::usageError(
            c, Cli::text(QStringLiteral("--to FILE لازم است"), QStringLiteral("--to FILE is needed")));
    // A backup copies what is there: nothing is provisioned or checked first
    // (a damaged database deserves a copy too).
    const QString folder = DataFolder::resolve(DataFolder::fromArguments(args), QCoreApplication::applicationDirPath());
    DataFolder::setCurrent(folder);
    if (!QFileInfo(Backup::databasePath()).isFile()) {
        Cli::tell(c.name,
            Cli::text(QStringLiteral("در %1 پايگاه داده اي نيست"), QStringLiteral("no database in %1"))
                .arg(QDir::toNativeSeparators(folder)));
        return Cli::Failed;
    }
    const QString to = QFileInfo(file).absoluteFilePath();
    if (const QString problem = Backup::destinationProblem(to); !problem.isEmpty()) {
        Cli::tell(c.name, problem);
        return Cli::Failed;
    }
    if (!Cli::mayWrite(c.name, to, a.has(QStringLiteral("--replace"))))
        return Cli::Failed;
    ChunkedCopy::Options options;
    options.pieceSize = CliPiece;
    const ChunkedCopy::Result r = Backup::backupDatabase(to, options);
    if (!r.ok) {
        Cli::tell(c.name, r.error);
        return Cli::Failed;
    }
    Cli::say(QDir::toNativeSeparators(to));
    return Cli::Done;
}

// pallora-cli restore [--data-dir DIR] FILE
int CliCommands::restore(const QStringList &args)
{
    const Cli::Command &c = RestoreCommand;
    Cli::Args a;
    int status = 0;
    if (!Cli::read(c, args, &a, &status))
        return status;
    // The database being replaced may be the damaged one: no start-up check.
    const QString folder = DataFolder::resolve(DataFolder::fromArguments(args), QCoreApplication::applicationDirPath());
    if (!QFileInfo(folder).isDir()) {
        Cli::tell(c.name,
            Cli::text(QStringLiteral("پوشه داده ها پيدا نشد: %1"), QStringLiteral("no data folder %1"))
                .arg(QDir::toNativeSeparators(folder)));
        return Cli::Failed;
    }
    DataFolder::setCurrent(folder);
    if (!InstanceLock::acquire(folder)) {
        Cli::tell(c.name,
            Cli::text(QStringLiteral("برنامه روي %1 باز است؛ اول آن را ببنديد"),
                QStringLiteral("the program is running on %1; close it first"))
                .arg(QDir::toNativeSeparators(folder)));
        return Cli::Failed;
    }
    ChunkedCopy::Options options;
    options.pieceSize = CliPiece;
    const Backup::RestoreResult r = Backup::restoreDatabase(QFileInfo(a.plain[0]).absoluteFilePath(), options);
    InstanceLock::release();
    if (!r.ok) {
        Cli::tell(c.name,
            (r.refused ? Cli::text(QStringLiteral("نسخه پشتيبان سالمي از اين برنامه نيست: "),
                 QStringLiteral("not a sound backup of this program: "))
                       : QString())
                + r.error + QLatin1Char('\n')
                + Cli::text(QStringLiteral("هيچ چيز تغيير نکرد"), QStringLiteral("nothing was changed")));
        return r.refused ? Cli::Refused : Cli::Failed;
    }
    if (!r.safetyCopy.isEmpty())
        Cli::say(Cli::text(QStringLiteral("پايگاه داده جايگزين شده نگه داشته شد: %1"),
            QStringLiteral("the replaced database was kept as %1"))
                     .arg(QDir::toNativeSeparators(r.safetyCopy)));
    return Cli::Done;
}
