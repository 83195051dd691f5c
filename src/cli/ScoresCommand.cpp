#include "cli/CliCommands.h"
#include "scoring/ScoresExport.h"
#include "store/Schema.h"
#include "store/Startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

// pallora-cli scores [--data-dir DIR] [--code CODE] [--format csv|json]
int CliCommands::scores(const QStringList &args)
{
    QTextStream err(stderr);
    QString code, format = QStringLiteral("csv");
    bool onlyCode = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto valueOf = [&](const QString &name, QString *value) {
            if (a == name) {
                if (i + 1 >= args.size())
                    return false;
                *value = args[++i];
                return true;
            }
            *value = a.mid(name.size() + 1);
            return true;
        };
        QString ignored;
        if (a == QLatin1String("--data-dir") || a.startsWith(QLatin1String("--data-dir="))) {
            if (!valueOf(QStringLiteral("--data-dir"), &ignored)) {
                err << "scores: --data-dir needs a folder\n";
                return 2;
            }
        } else if (a == QLatin1String("--code") || a.startsWith(QLatin1String("--code="))) {
            if (!valueOf(QStringLiteral("--code"), &code)) {
                err << "scores: --code needs a subject code\n";
                return 2;
            }
            onlyCode = true;
        } else if (a == QLatin1String("--format") || a.startsWith(QLatin1String("--format="))) {
            if (!valueOf(QStringLiteral("--format"), &format)) {
                err << "scores: --format needs csv or json\n";
                return 2;
            }
        } else {
            err << "scores: unknown argument " << a << "\n"
                << "usage: pallora-cli scores [--data-dir DIR] [--code CODE] [--format csv|json]\n";
            return 2;
        }
    }
    ScoresExport::Format fmt;
    if (format == QLatin1String("csv")) {
        fmt = ScoresExport::Format::Csv;
    } else if (format == QLatin1String("json")) {
        fmt = ScoresExport::Format::Json;
    } else {
        err << "scores: unknown format " << format << " (csv or json)\n";
        return 2;
    }

    const Startup s = Startup::openExisting(args, QCoreApplication::applicationDirPath(), { Schema::MainFile });
    if (!s.ok) {
        err << s.message << "\n";
        return 1;
    }
    QString error;
    if (onlyCode) {
        const QString stored = ScoresExport::findCode(code, &error);
        if (!error.isEmpty()) {
            err << "scores: " << error << "\n";
            return 1;
        }
        if (stored.isEmpty()) {
            err << "scores: no subject with code \"" << code << "\"\n";
            return 2;
        }
        code = stored;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) {
        err << "scores: cannot write to standard output\n";
        return 1;
    }
    if (!ScoresExport::write(out, fmt, code, onlyCode, nullptr, &error)) {
        err << "scores: " << error << "\n";
        return 1;
    }
    out.flush();
    return 0;
}
