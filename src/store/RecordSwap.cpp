#include "store/RecordSwap.h"

#include "store/ClinicLogo.h"
#include "store/DurableFile.h"
#include "store/Language.h"
#include "store/ProcessInfo.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace RecordSwap
{

namespace
{

const QString Prefix = QStringLiteral(".restore-");
const QString PlanName = QStringLiteral("plan");
const QByteArray PlanHead = QByteArrayLiteral("pallora swap 1");

RecordSwap::StepHook &stepHook()
{
    static RecordSwap::StepHook hook;
    return hook;
}

void step(const QString &name)
{
    if (stepHook())
        stepHook()(name);
}

QString folderOf(const QString &dataFolder, qint64 pid)
{
    return QDir(dataFolder).filePath(Prefix + QString::number(pid));
}

QString ownFolder(const QString &dataFolder)
{
    return folderOf(dataFolder, QCoreApplication::applicationPid());
}

void removeFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
    DurableFile::syncFolder(QFileInfo(folder).absolutePath());
}

// The plan of a staging folder; false when there is none or it is not one
// this program wrote (then nothing in the folder is trusted).
bool readPlan(const QString &folder, QList<Change> *changes)
{
    QFile f(QDir(folder).filePath(PlanName));
    if (f.size() > 4096 || !f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.value(0) != PlanHead)
        return false;
    for (const QByteArray &line : lines.mid(1)) {
        if (line.isEmpty())
            continue;
        const int space = line.indexOf(' ');
        const QByteArray verb = line.left(space);
        const QString file = QString::fromUtf8(line.mid(space + 1));
        if (space < 0 || !isSwappable(file) || (verb != "replace" && verb != "remove"))
            return false;
        changes->append(Change { file, verb == "remove" });
    }
    return true;
}

// Carries out a decided plan; every step can be done again after a crash.
// The staging folder goes only once every file is in place.
bool apply(const QString &dataFolder, const QString &folder, const QList<Change> &changes, QString *error)
{
    const QDir data(dataFolder);
    for (const Change &c : changes) {
        const QString target = data.filePath(c.file);
        step(c.file);
        if (c.remove) {
            if (QFileInfo::exists(target) && !QFile::remove(target)) {
                *error = QStringLiteral("%1 could not be removed").arg(c.file);
                return false;
            }
            continue;
        }
        const QString staged = QDir(folder).filePath(c.file);
        if (!QFileInfo::exists(staged))
            continue; // already in place
        for (const char *side : { "-journal", "-wal", "-shm" })
            QFile::remove(target + QLatin1String(side));
        if (!DurableFile::replace(staged, target, error))
            return false;
    }
    DurableFile::syncFolder(dataFolder);
    step(QStringLiteral("done"));
    removeFolder(folder);
    return true;
}

// Finishes or throws away one staging folder nobody else works on.
bool settle(const QString &dataFolder, const QString &folder, QString *error)
{
    QList<Change> changes;
    if (readPlan(folder, &changes))
        return apply(dataFolder, folder, changes, error);
    removeFolder(folder);
    return true;
}

} // namespace

bool isSwappable(const QString &fileName)
{
    return fileName == Schema::MainFile || fileName == Schema::ThemeFile || fileName == Schema::ThemeBFile
        || fileName == Schema::LogoFile || fileName == ClinicLogo::FileName;
}

QString stagingFolder(const QString &dataFolder, QString *error)
{
    const QString folder = ownFolder(dataFolder);
    return DurableFile::makeFolder(folder, error) ? folder : QString();
}

bool commit(const QString &dataFolder, const QList<Change> &changes, QString *error)
{
    const QString folder = ownFolder(dataFolder);
    QByteArray plan = PlanHead + '\n';
    for (const Change &c : changes) {
        if (!isSwappable(c.file)) {
            *error = QStringLiteral("%1 cannot be swapped").arg(c.file);
            return false;
        }
        // Every staged file is on the disk before the swap is decided.
        if (!c.remove && !DurableFile::syncFile(QDir(folder).filePath(c.file), error))
            return false;
        plan += (c.remove ? "remove " : "replace ") + c.file.toUtf8() + '\n';
    }
    DurableFile::syncFolder(folder);
    step(QStringLiteral("plan"));
    if (!DurableFile::save(QDir(folder).filePath(PlanName), plan, error))
        return false;
    if (!apply(dataFolder, folder, changes, error))
        *error += QStringLiteral(" (the program finishes putting the files in place at its next start)");
    return true;
}

void discard(const QString &dataFolder)
{
    const QString folder = ownFolder(dataFolder);
    if (QFileInfo::exists(folder))
        removeFolder(folder);
}

bool finishPending(const QString &dataFolder, QString *message)
{
    static const QRegularExpression name(QStringLiteral("^\\.restore-(\\d+)$"));
    QDir data(dataFolder);
    const QString own = ownFolder(dataFolder);
    QString error;
    // A folder of this process's id is a dead process's (this one is not
    // swapping now): settled first, so that others can be taken over.
    bool ok = !QFileInfo::exists(own) || settle(dataFolder, own, &error);
    for (const QString &entry : data.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (!ok || !m.hasMatch() || data.filePath(entry) == own)
            continue;
        if (ProcessInfo::isRunning(m.captured(1).toLongLong())) {
            if (QFileInfo::exists(data.filePath(entry + QLatin1Char('/') + PlanName))) {
                *message = Language::pick(
                    QStringLiteral("برنامه ديگري در حال بازيابي اطلاعات اين پوشه است؛ چند لحظه بعد دوباره "
                                   "امتحان کنيد."),
                    QStringLiteral("another program is restoring this folder's data; try again in a moment."));
                return false;
            }
            continue; // staging still under way
        }
        // Only one start takes over a dead process's folder; one that cannot
        // be taken over and holds a decided plan is told.
        if (data.rename(entry, QFileInfo(own).fileName()))
            ok = settle(dataFolder, own, &error);
        else if (QFileInfo::exists(data.filePath(entry + QLatin1Char('/') + PlanName))) {
            ok = false;
            error = QStringLiteral("%1 cannot be taken over").arg(entry);
        }
    }
    if (!ok)
        *message = Language::pick(QStringLiteral("بازيابي نيمه کاره اطلاعات تمام نشد: %1"),
            QStringLiteral("the restore left unfinished could not be finished: %1"))
                       .arg(error);
    return ok;
}

bool isPending(const QString &dataFolder)
{
    const QDir data(dataFolder);
    for (const QString &entry : data.entryList({ Prefix + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden))
        if (QFileInfo::exists(data.filePath(entry + QLatin1Char('/') + PlanName)))
            return true;
    return false;
}

void setStepHook(StepHook hook)
{
    stepHook() = std::move(hook);
}

} // namespace RecordSwap
