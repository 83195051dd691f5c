#include "app/InstanceLock.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "maintenance/Backup.h"
#include "store/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace
{

constexpr int CliPiece = 1 << 20;

struct Parsed {
    bool ok = true;
    QString file;
    bool replace = false;
};

// --data-dir DIR is read by the start-up; --to FILE / FILE and --replace here.
Parsed parse(const QString &command, const QStringList &args, bool wantTo, QTextStream &err)
{
    Parsed p;
    const CliArgs a = wantTo ? CliArgs::parse(args, { QStringLiteral("--to") }, { QStringLiteral("--replace") })
                             : CliArgs::parse(args, {});
    if (!a.error.isEmpty()) {
        err << command << ": " << a.error << "\n";
        p.ok = false;
    } else if (a.plain.size() > (wantTo ? 0 : 1)) {
        err << command << ": unknown argument " << a.plain.last() << "\n";
        p.ok = false;
    }
    p.file = wantTo ? a.value(QStringLiteral("--to")) : a.plain.value(0);
    p.replace = a.flags.contains(QStringLiteral("--replace"));
    if (p.ok && p.file.isEmpty()) {
        err << (wantTo ? "backup: --to FILE is needed\n" : "restore: the backup FILE is needed\n");
        p.ok = false;
    }
    if (!p.ok)
        err << (wantTo ? "usage: pallora-cli backup [--data-dir DIR] --to FILE [--replace]\n"
                       : "usage: pallora-cli restore [--data-dir DIR] FILE\n");
    return p;
}

} // namespace

// pallora-cli backup [--data-dir DIR] --to FILE [--replace]
int CliCommands::backup(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const Parsed p = parse(QStringLiteral("backup"), args, true, err);
    if (!p.ok)
        return 2;
    // A backup copies what is there: nothing is provisioned or checked first
    // (a damaged database deserves a copy too).
    const QString folder = DataFolder::resolve(DataFolder::fromArguments(args), QCoreApplication::applicationDirPath());
    DataFolder::setCurrent(folder);
    if (!QFileInfo(Backup::databasePath()).isFile()) {
        err << "backup: no database in " << QDir::toNativeSeparators(folder) << "\n";
        return 1;
    }
    const QString to = QFileInfo(p.file).absoluteFilePath();
    if (const QString problem = Backup::destinationProblem(to); !problem.isEmpty()) {
        err << "backup: " << problem << "\n";
        return 1;
    }
    if (QFileInfo::exists(to) && !p.replace) {
        err << "backup: " << QDir::toNativeSeparators(to) << " exists (use --replace to replace it)\n";
        return 1;
    }
    ChunkedCopy::Options options;
    options.pieceSize = CliPiece;
    const ChunkedCopy::Result r = Backup::backUpRecord(to, options);
    if (!r.ok) {
        err << "backup: " << r.error << "\n";
        return 1;
    }
    out << QDir::toNativeSeparators(to) << "\n";
    return 0;
}

// pallora-cli restore [--data-dir DIR] FILE
int CliCommands::restore(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    const Parsed p = parse(QStringLiteral("restore"), args, false, err);
    if (!p.ok)
        return 2;
    // The database being replaced may be the damaged one: no start-up check.
    const QString folder = DataFolder::resolve(DataFolder::fromArguments(args), QCoreApplication::applicationDirPath());
    if (!QFileInfo(folder).isDir()) {
        err << "restore: no data folder " << QDir::toNativeSeparators(folder) << "\n";
        return 1;
    }
    DataFolder::setCurrent(folder);
    if (!InstanceLock::acquire(folder)) {
        if (InstanceLock::lastProblem() == InstanceLock::Problem::CannotWrite)
            err << "restore: cannot write in the data folder " << QDir::toNativeSeparators(folder) << ": "
                << InstanceLock::lastReason() << "\nnothing was changed\n";
        else
            err << "restore: the program is running on " << QDir::toNativeSeparators(folder) << "; close it first\n";
        return 1;
    }
    ChunkedCopy::Options options;
    options.pieceSize = CliPiece;
    const Backup::RestoreResult r = Backup::restoreRecord(QFileInfo(p.file).absoluteFilePath(), options);
    InstanceLock::release();
    if (!r.ok) {
        err << "restore: "
            << (r.refused
                       ? QDir::toNativeSeparators(p.file) + QStringLiteral(" is not a sound backup of this program: ")
                       : QString())
            << r.error << "\nnothing was changed\n";
        return 1;
    }
    if (!r.safetyCopy.isEmpty())
        out << "the replaced database was kept as " << QDir::toNativeSeparators(r.safetyCopy)
            << (r.wholeRecord || r.setAside > 0 ? " (the other replaced files beside it)" : "") << "\n";
    if (r.setAside > 0)
        out << r.setAside << " saved interpretation(s) whose code now belongs to another person were set aside in "
            << QDir::toNativeSeparators(r.setAsideFile) << "\n";
    return 0;
}
