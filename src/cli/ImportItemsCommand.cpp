/*
 * Implements import-items in two phases. ItemTextImport::prepare reads the file and works out
 * which item texts would change, without writing anything. Only an acceptable plan that changes
 * something, and only without --dry-run, is passed to apply. The count of changing items is
 * printed on standard output before the dry-run check, so a dry run reports exactly what a real
 * run would change.
 */
#include "app/ItemTextImport.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "store/Startup.h"

#include <QCoreApplication>
#include <QTextStream>

// pallora-cli import-items [--dry-run] FILE: the item texts from a workbook
// or a UTF-8 CSV file with the columns id, QUS, A, B, C.  Exit 3 (nothing
// written) for a file that is refused.
int CliCommands::importItems(const QStringList &args)
{
    // minPlain and maxPlain are both 1, so once Cli::read succeeds a.plain[0] exists.
    const Cli::Command c { QStringLiteral("import-items"), QStringLiteral("[--dry-run] FILE"),
        QStringLiteral(
            "متن 187 سوال را از کارپوشه يا فايل CSV با ستونهاي id، QUS، A، B، C جايگزين مي کند و مي گويد چند "
            "سوال تغيير مي کند (با --dry-run فقط مي گويد). فايلي که سوالهايش کم يا تکراري يا متنش خالي باشد "
            "پذيرفته نمي شود (وضعيت 3)."),
        QStringLiteral("Replaces the texts of the 187 items from a workbook or a CSV file with the columns id, QUS, "
                       "A, B, C and says how many items change (--dry-run only says so).  A file with missing or "
                       "repeated items or empty texts is refused (status 3)."),
        {}, { QStringLiteral("--dry-run") }, 1, 1 };
    Cli::Args a;
    int status = 0;
    if (!Cli::read(c, args, &a, &status))
        return status;
    const Startup s = Startup::prepare(args, QCoreApplication::applicationDirPath());
    if (!s.ok) {
        Cli::tell(c.name, s.message);
        return Cli::Failed;
    }
    const ItemTextImport::Plan plan = ItemTextImport::prepare(a.plain[0]);
    if (!plan.acceptable()) {
        // The refusal heading and each indented problem go out as a single message, so the command
        // name prefixes only its first line.
        QStringList lines { Cli::text(
            QStringLiteral("%1 پذيرفته نشد و چيزي نوشته نشد:"), QStringLiteral("%1 is refused, nothing was written:"))
                                .arg(a.plain[0]) };
        for (const QString &p : plan.problems)
            lines << QStringLiteral("  ") + p;
        Cli::tell(c.name, lines.join(QLatin1Char('\n')));
        return Cli::Refused;
    }
    QStringList ids;
    for (int id : plan.changed)
        ids << QString::number(id);
    // For plan.changed {3, 17} this prints "2 items change: 3 17"; when nothing changes it prints
    // just "0 items change".
    Cli::say(
        Cli::text(QStringLiteral("%1 سوال تغيير مي کند"), QStringLiteral("%1 items change")).arg(plan.changed.size())
        + (ids.isEmpty() ? QString() : QStringLiteral(": ") + ids.join(QLatin1Char(' '))));
    // When nothing changes there is nothing to write, so apply is skipped and the run still
    // succeeds.
    if (a.has(QStringLiteral("--dry-run")) || plan.changed.isEmpty())
        return Cli::Done;
    QString error;
    if (!ItemTextImport::apply(plan, &error)) {
        Cli::tell(
            c.name, Cli::text(QStringLiteral("چيزي نوشته نشد: "), QStringLiteral("nothing was written: ")) + error);
        return Cli::Failed;
    }
    return Cli::Done;
}
