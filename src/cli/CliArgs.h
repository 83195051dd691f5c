#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What every pallora-cli command shares: one reader of its arguments that
// also answers its own --help, the exit statuses, and the way it speaks.
// Messages speak the run's language (store/Language: Persian under a
// Persian locale, English otherwise), go out without direction marks (a
// path stays exactly as it is), results to standard output, everything else
// to standard error.
namespace Cli
{

// The exit statuses of every command.
enum Status {
    Done = 0,
    Failed = 1, // a file could not be read or written, or exists without --replace; nothing more was written
    NoSubject = 2, // no subject has the code given
    Refused = 3, // an input file (workbook, item file, backup) is not one this program can take
    Usage = 64, // the arguments do not fit the command
};

// A command as its --help and its usage errors describe it.
struct Command {
    QString name;
    QString synopsis; // the arguments after the name, e.g. "--code CODE --kind KIND --pdf OUT.pdf"
    QString persian; // what it does, in Persian
    QString english; // and in English
    QStringList values; // options taking a value ("--code"); --data-dir is always one
    QStringList flags; // options without one ("--replace")
    int minPlain = 0; // plain arguments (files) it takes
    int maxPlain = 0;
};

// The arguments of one command: options with a value ("--code 12" or
// "--code=12", which may be given more than once), flags and plain
// arguments.
struct Args {
    QHash<QString, QStringList> values; // every value of an option, in order
    QSet<QString> flags;
    QStringList plain;

    // The last value given for an option, or empty.
    QString value(const QString &name) const
    {
        const QStringList all = values.value(name);
        return all.isEmpty() ? QString() : all.last();
    }
    bool has(const QString &flag) const { return flags.contains(flag); }
};

// Reads the arguments of a command.  With --help (or -h) it prints the
// command's help on standard output; with arguments that do not fit, what is
// wrong and the usage on standard error.  True when the command should run;
// otherwise *status is what it exits with.
bool read(const Command &command, const QStringList &arguments, Args *out, int *status);

// The usage line of a command.
QString usage(const Command &command);

// The text in the run's language.
QString text(const QString &persian, const QString &english);

// A line on standard output (a result scripts read).
void say(const QString &line);
// "command: message" on standard error.
void tell(const QString &command, const QString &message);
// A usage error: what is wrong and the usage, on standard error; returns Usage.
int usageError(const Command &command, const QString &message);

// Whether the command may write its output file: an existing one only with
// --replace.  Tells why not and returns false otherwise.
bool mayWrite(const QString &command, const QString &path, bool replace);

// The same text without the marks that direct right-to-left layout.
QString withoutMarks(QString text);

} // namespace Cli
