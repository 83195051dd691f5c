/*
 * Provides the helpers every command of the command-line tool shares. These pick the Persian or
 * English text through Language::pick, and write lines to standard output or to standard error
 * under the command's name, with bidirectional marks removed. They also build the usage line,
 * parse arguments against a Command's values, flags and plain-argument bounds, and check whether
 * an output file may be written. read returns false with an exit status whenever the command
 * should stop, whether because help was shown or because the arguments were wrong.
 */
#include "cli/CliArgs.h"

#include "store/Language.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace Cli
{

namespace
{

QTextStream &out()
{
    // A function-local static, built on first use and shared by every later call.
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

} // namespace

QString text(const QString &persian, const QString &english)
{
    return Language::pick(persian, english);
}

QString withoutMarks(QString t)
{
    // Removes LRM, RLM, the embedding and override characters (U+202A–U+202E) and the isolates
    // (U+2066–U+2069), so that terminal output holds no invisible direction controls.
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return t.remove(marks);
}

void say(const QString &line)
{
    out() << withoutMarks(line) << '\n';
    // Flushed on every line, so that output keeps its order relative to standard error.
    out().flush();
}

void tell(const QString &command, const QString &message)
{
    err() << command << ": " << withoutMarks(message) << '\n';
    err().flush();
}

QString usage(const Command &c)
{
    // For backup, this gives "usage: pallora-cli backup [--data-dir DIR] --to FILE [--replace]".
    return text(QStringLiteral("روش کار: "), QStringLiteral("usage: ")) + QStringLiteral("pallora-cli ") + c.name
        + QStringLiteral(" [--data-dir DIR] ") + c.synopsis;
}

int usageError(const Command &c, const QString &message)
{
    tell(c.name, message);
    err() << usage(c) << '\n'
          << text(QStringLiteral("راهنما: pallora-cli %1 --help"), QStringLiteral("help: pallora-cli %1 --help"))
                 .arg(c.name)
          << '\n';
    err().flush();
    return Usage;
}

bool read(const Command &c, const QStringList &args, Args *a, int *status)
{
    *a = Args();
    // --data-dir is accepted by every command, so it is added to each command's own value options.
    QStringList withValue = c.values;
    withValue << QStringLiteral("--data-dir");
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Help is handled where it appears. An unknown argument before it causes a usage error
        // first, while anything after it is never checked.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out() << usage(c) << "\n\n"
                  << text(c.persian, c.english) << "\n\n"
                  << text(
                         QStringLiteral("همه فرمانها --data-dir DIR مي پذيرند (وگرنه پوشه PALLORA_DATA، پوشه برنامه يا "
                                        "پوشه داده هاي کاربر). وضعيت خروج: 0 انجام شد، 1 انجام نشد (فايلي خوانده يا "
                                        "نوشته نشد، يا فايل خروجي هست و --replace داده نشده)، 2 آزمودني با اين کد "
                                        "نيست، 3 فايل ورودي پذيرفته نشد، 64 آرگومانها درست نيست."),
                         QStringLiteral("Every command takes --data-dir DIR (else the folder of PALLORA_DATA, the "
                                        "program's folder or the user's data folder).  Exit status: 0 done, 1 failed "
                                        "(a file could not be read or written, or the output file exists without "
                                        "--replace), 2 no subject with that code, 3 input file refused, 64 wrong "
                                        "arguments."))
                  << '\n';
            out().flush();
            *status = Done;
            return false;
        }
        // Anything not starting with "--" counts as plain, including "-x".
        if (!arg.startsWith(QLatin1String("--"))) {
            a->plain << arg;
            continue;
        }
        const int eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? arg : arg.left(eq);
        // A flag given as "--replace=yes" does not match here, and becomes an unknown argument
        // unless the name also takes a value.
        if (c.flags.contains(name) && eq < 0) {
            a->flags.insert(name);
        } else if (withValue.contains(name)) {
            // Values accumulate, so "--to=a" and "--to b" both append to the list for "--to".
            if (eq >= 0) {
                a->values[name] << arg.mid(eq + 1);
            } else if (i + 1 < args.size()) {
                a->values[name] << args[++i];
            } else {
                *status = usageError(
                    c, text(QStringLiteral("%1 مقدار مي خواهد"), QStringLiteral("%1 needs a value")).arg(name));
                return false;
            }
        } else {
            *status = usageError(
                c, text(QStringLiteral("آرگومان ناشناخته %1"), QStringLiteral("unknown argument %1")).arg(arg));
            return false;
        }
    }
    // Reports the last extra plain argument as the unknown one.
    if (a->plain.size() > c.maxPlain) {
        *status = usageError(
            c, text(QStringLiteral("آرگومان ناشناخته %1"), QStringLiteral("unknown argument %1")).arg(a->plain.last()));
        return false;
    }
    if (a->plain.size() < c.minPlain) {
        *status = usageError(c, text(QStringLiteral("فايل داده نشده است"), QStringLiteral("a file is missing")));
        return false;
    }
    return true;
}

bool mayWrite(const QString &command, const QString &path, bool replace)
{
    // --replace always allows the write. Otherwise the path must hold nothing, and a dangling
    // symbolic link counts as something, because QFileInfo::exists follows links while isSymLink
    // does not.
    if (replace || (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()))
        return true;
    tell(command,
        text(QStringLiteral("%1 هست؛ براي جايگزين کردن آن --replace بدهيد"),
            QStringLiteral("%1 exists (use --replace to replace it)"))
            .arg(QDir::toNativeSeparators(path)));
    return false;
}

} // namespace Cli
