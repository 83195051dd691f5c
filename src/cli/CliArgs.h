#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The arguments of one pallora-cli command: options with a value
// ("--code 12" or "--code=12", which may be given more than once), flags
// ("--dry-run") and plain arguments.  --data-dir is always accepted (the
// start-up reads it).
struct CliArgs {
    QHash<QString, QStringList> values; // every value of an option, in order
    QSet<QString> flags;
    QStringList plain;
    QString error; // set when the arguments do not fit

    // The last value given for an option, or empty.
    QString value(const QString &name) const
    {
        const QStringList all = values.value(name);
        return all.isEmpty() ? QString() : all.last();
    }

    static CliArgs parse(const QStringList &args, const QStringList &valueOptions, const QStringList &flagOptions = {})
    {
        CliArgs a;
        QStringList withValue = valueOptions;
        withValue << QStringLiteral("--data-dir");
        for (int i = 0; i < args.size(); ++i) {
            const QString &arg = args[i];
            if (!arg.startsWith(QLatin1String("--"))) {
                a.plain << arg;
                continue;
            }
            const int eq = arg.indexOf(QLatin1Char('='));
            const QString name = eq < 0 ? arg : arg.left(eq);
            if (flagOptions.contains(name) && eq < 0) {
                a.flags.insert(name);
            } else if (withValue.contains(name)) {
                if (eq >= 0) {
                    a.values[name] << arg.mid(eq + 1);
                } else if (i + 1 < args.size()) {
                    a.values[name] << args[++i];
                } else {
                    a.error = name + QStringLiteral(" needs a value");
                    return a;
                }
            } else {
                a.error = QStringLiteral("unknown argument ") + arg;
                return a;
            }
        }
        return a;
    }
};
