/*
 * Runs the backup and restore commands of the command-line tool. Each one checks its arguments
 * with Cli::read against a Command that holds its option list and help text in both languages. It
 * then finds the data folder from --data-dir or the defaults and makes it current, and hands the
 * copying to Backup in pieces of CliPiece bytes. backup takes no instance lock and needs only an
 * existing database file. restore holds InstanceLock for the duration of Backup::restoreRecord,
 * and releases it before reporting.
 */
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

// 1 << 20 = 1,048,576 bytes per piece of the chunked copy.
constexpr int CliPiece = 1 << 20;

const Cli::Command BackupCommand { QStringLiteral("backup"), QStringLiteral("--to FILE [--replace]"),
    QStringLiteral("از همه پرونده (پايگاه داده، تفسيرهاي ذخيره شده، مشخصات کلينيک و آرم)، در حالي که هيچ نوشتني به آن "
                   "نمي رسد، در يک فايل نسخه پشتيبان مي گيرد. فايلي که هست فقط با --replace جايگزين مي شود؛ فايلها و "
                   "پوشه هاي خود پوشه داده ها (جز Back) پذيرفته نمي شود."),
    QStringLiteral("Backs the whole record (the database, the saved interpretations, the clinic's details and "
                   "logo) up to one file while no write can reach it.  An existing file is replaced only with "
                   "--replace; the data folder's own files and folders (but Back) are refused."),
    { QStringLiteral("--to") }, { QStringLiteral("--replace") } };

// The two trailing 1s hold the plain arguments to exactly one, the backup file, so restore can
// read a.plain[0] without a check.
const Cli::Command RestoreCommand { QStringLiteral("restore"), QStringLiteral("FILE"),
    QStringLiteral("پرونده يک نسخه پشتيبان سالم از اين برنامه را يکجا به جاي پرونده فعلي مي گذارد و فايلهاي جايگزين "
                   "شده را در پوشه Back نگه مي دارد. وقتي برنامه اين پوشه را باز دارد، انجام نمي شود."),
    QStringLiteral("Puts the record of a sound backup of this program in place of the current one, all at once, and "
                   "keeps the replaced files in Back.  Refused while the program has the folder open."),
    {}, {}, 1, 1 };

} // namespace

// pallora-cli backup [--data-dir DIR] --to FILE [--replace]
int CliCommands::backup(const QStringList &args)
{
    const Cli::Command &c = BackupCommand;
    Cli::Args a;
    int status = 0;
    // On false, status is already set: Done after --help, or Usage for bad arguments.
    if (!Cli::read(c, args, &a, &status))
        return status;
    const QString file = a.value(QStringLiteral("--to"));
    if (file.isEmpty())
        return Cli::usageError(
            c, Cli::text(QStringLiteral("--to FILE لازم است"), QStringLiteral("--to FILE is needed")));
    // A backup copies what is there: nothing is provisioned or checked first
    // (a damaged database deserves a copy too).
    const QString folder = DataFolder::resolve(DataFolder::fromArguments(args), QCoreApplication::applicationDirPath());
    // Made current before the Backup calls below, which are given no folder.
    DataFolder::setCurrent(folder);
    if (!QFileInfo(Backup::databasePath()).isFile()) {
        Cli::tell(c.name,
            Cli::text(QStringLiteral("در %1 پايگاه داده اي نيست"), QStringLiteral("no database in %1"))
                .arg(QDir::toNativeSeparators(folder)));
        return Cli::Failed;
    }
    // A relative --to is taken against the working directory, and the same absolute path is used
    // for every check and for the copy itself.
    const QString to = QFileInfo(file).absoluteFilePath();
    if (const QString problem = Backup::destinationProblem(to); !problem.isEmpty()) {
        Cli::tell(c.name, problem);
        return Cli::Failed;
    }
    // Without --replace, any existing file at the destination, or a dangling symbolic link, stops
    // the command here.
    if (!Cli::mayWrite(c.name, to, a.has(QStringLiteral("--replace"))))
        return Cli::Failed;
    ChunkedCopy::Options options;
    options.pieceSize = CliPiece;
    const ChunkedCopy::Result r = Backup::backUpRecord(to, options);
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
    // restore needs the folder itself, while backup checks only for the database file.
    if (!QFileInfo(folder).isDir()) {
        Cli::tell(c.name,
            Cli::text(QStringLiteral("پوشه داده ها پيدا نشد: %1"), QStringLiteral("no data folder %1"))
                .arg(QDir::toNativeSeparators(folder)));
        return Cli::Failed;
    }
    DataFolder::setCurrent(folder);
    // When the lock cannot be taken, the message depends on the reason: an unwritable folder, or
    // the program already holding it.
    if (!InstanceLock::acquire(folder)) {
        if (InstanceLock::lastProblem() == InstanceLock::Problem::CannotWrite)
            Cli::tell(c.name,
                Cli::text(QStringLiteral("در پوشه داده ها %1 نمي توان نوشت: %2\nهيچ چيز تغيير نکرد"),
                    QStringLiteral("cannot write in the data folder %1: %2\nnothing was changed"))
                    .arg(QDir::toNativeSeparators(folder), InstanceLock::lastReason()));
        else
            Cli::tell(c.name,
                Cli::text(QStringLiteral("برنامه روي %1 باز است؛ اول آن را ببنديد"),
                    QStringLiteral("the program is running on %1; close it first"))
                    .arg(QDir::toNativeSeparators(folder)));
        return Cli::Failed;
    }
    ChunkedCopy::Options options;
    options.pieceSize = CliPiece;
    const QString file = a.plain[0];
    const Backup::RestoreResult r = Backup::restoreRecord(QFileInfo(file).absoluteFilePath(), options);
    // Released whether or not the restore succeeded, so a failure does not leave the folder
    // locked.
    InstanceLock::release();
    if (!r.ok) {
        Cli::tell(c.name,
            (r.refused ? Cli::text(QStringLiteral("%1 نسخه پشتيبان سالمي از اين برنامه نيست: "),
                 QStringLiteral("%1 is not a sound backup of this program: "))
                             .arg(QDir::toNativeSeparators(file))
                       : QString())
                + r.error + QLatin1Char('\n')
                + Cli::text(QStringLiteral("هيچ چيز تغيير نکرد"), QStringLiteral("nothing was changed")));
        // A refused backup file gives Refused, which the help text calls exit 3; any other failure
        // gives Failed.
        return r.refused ? Cli::Refused : Cli::Failed;
    }
    if (!r.safetyCopy.isEmpty())
        Cli::say(Cli::text(QStringLiteral("پايگاه داده جايگزين شده نگه داشته شد: %1"),
                     QStringLiteral("the replaced database was kept as %1"))
                     .arg(QDir::toNativeSeparators(r.safetyCopy))
            + (r.wholeRecord || r.setAside > 0 ? Cli::text(QStringLiteral(" (و فايلهاي جايگزين شده ديگر کنار آن)"),
                   QStringLiteral(" (the other replaced files beside it)"))
                                               : QString()));
    // Shown only when some saved interpretations had to be moved aside.
    if (r.setAside > 0)
        Cli::say(Cli::text(QStringLiteral("%1 تفسير ذخيره شده که کد آن اکنون از آن کس ديگري است در %2 کنار گذاشته شد"),
            QStringLiteral("%1 saved interpretation(s) whose code now belongs to another person were set aside in %2"))
                     .arg(r.setAside)
                     .arg(QDir::toNativeSeparators(r.setAsideFile)));
    return Cli::Done;
}
