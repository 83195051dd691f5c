#pragma once

#include "maintenance/ReleaseInfo.h"

#include <QString>
#include <QStringList>
#include <functional>

// Hands a downloaded release, already checked against its SHA-256, to the
// system.  A Debian package goes to the system's package installer,
// "pkexec apt-get install", where polkit asks the user's leave and apt
// checks and installs it; where pkexec is missing, the exact command to run
// is told instead.  The package is never executed by the program.  The
// installer program of other systems (setup-Pallora.exe) is started.
class SystemInstaller
{
public:
    // Runs a program and waits for its end (the event loop keeps running):
    // its exit code, or -1 when it could not run.
    using Runner = std::function<int(const QString &program, const QStringList &arguments)>;
    // The full path of a program found on the search path, or empty.
    using Finder = std::function<QString(const QString &name)>;
    // Starts a program and returns at once; false when it did not start.
    using Starter = std::function<bool(const QString &program)>;

    // Empty functions: the system's own (QProcess, QStandardPaths).
    explicit SystemInstaller(Runner run = {}, Finder find = {}, Starter start = {});

    struct Outcome {
        enum class Kind {
            Installed, // the package installer installed it
            Started, // the installer program started
            NotAllowed, // the user declined or could not give leave (pkexec 126, 127)
            Failed, // the package installer or the program failed
            ByHand, // no pkexec: command is to be run by the user
        };
        Kind kind = Kind::Failed;
        QString command; // the command run, as a shell line
        QString byHand; // the command a user may run instead (sudo apt-get ...)
        int exitCode = 0;
    };
    Outcome install(ReleaseInfo::Download::Kind kind, const QString &path) const;

    // apt-get install --yes /full/path.deb
    static QStringList aptCommand(const QString &debPath);
    // The words as one line for a shell, quoted where needed.
    static QString shellLine(const QStringList &words);

private:
    Runner m_run;
    Finder m_find;
    Starter m_start;
};
