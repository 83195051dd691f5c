/*
 * Runs the template command. It reads the arguments, asks Cli::mayWrite whether the output path
 * may be written (passing whether --replace was given), and then writes the blank answer workbook
 * with AnswerTemplate::write.
 */
#include "capture/AnswerTemplate.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"

#include <QDir>

// pallora-cli template OUT.xlsx [--replace]: the blank answer workbook.
int CliCommands::answerTemplate(const QStringList &args)
{
    const Cli::Command c { QStringLiteral("template"), QStringLiteral("OUT.xlsx [--replace]"),
        QStringLiteral("کارپوشه خالي پاسخنامه را مي نويسد، براي وارد کردن پاسخها با «فايل آزمودني» يا import-xlsx. "
                       "فايلي که هست فقط با --replace جايگزين مي شود."),
        QStringLiteral("Writes the blank answer workbook, to be filled in and read back with the workbook window or "
                       "import-xlsx.  An existing file is replaced only with --replace."),
        {}, { QStringLiteral("--replace") }, 1, 1 };
    Cli::Args a;
    int status = 0;
    // When Cli::read fails it sets status, and that value becomes the command's exit code.
    if (!Cli::read(c, args, &a, &status))
        return status;
    const QString out = a.plain[0];
    if (!Cli::mayWrite(c.name, out, a.has(QStringLiteral("--replace"))))
        return Cli::Failed;
    QString error;
    // The path, in native form, is put before the error from AnswerTemplate::write so that the
    // message names the file that failed.
    if (!AnswerTemplate::write(out, &error)) {
        Cli::tell(c.name, QDir::toNativeSeparators(out) + QStringLiteral(": ") + error);
        return Cli::Failed;
    }
    return Cli::Done;
}
