#include "capture/AnswerTemplate.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"

#include <QTextStream>

// pallora-cli template OUT.xlsx: the blank answer workbook.
int CliCommands::answerTemplate(const QStringList &args)
{
    QTextStream err(stderr);
    const CliArgs a = CliArgs::parse(args, {});
    if (!a.error.isEmpty() || a.plain.size() != 1) {
        err << "template: " << (a.error.isEmpty() ? QStringLiteral("one output file is needed") : a.error) << "\n"
            << "usage: pallora-cli template OUT.xlsx\n";
        return 2;
    }
    QString error;
    if (!AnswerTemplate::write(a.plain[0], &error)) {
        err << "template: " << a.plain[0] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
