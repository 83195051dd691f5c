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
    QTextStream out(stdout), err(stderr);
    const CliArgs a = CliArgs::parse(args, {}, { QStringLiteral("--dry-run") });
    if (!a.error.isEmpty() || a.plain.size() != 1) {
        err << "import-items: " << (a.error.isEmpty() ? QStringLiteral("one file is needed") : a.error)
            << "\nusage: pallora-cli import-items [--data-dir DIR] [--dry-run] FILE\n";
        return 1;
    }
    const Startup s = Startup::prepare(args, QCoreApplication::applicationDirPath());
    if (!s.ok) {
        err << s.message << "\n";
        return 1;
    }
    const ItemTextImport::Plan plan = ItemTextImport::prepare(a.plain[0]);
    if (!plan.acceptable()) {
        err << "import-items: " << a.plain[0] << " is refused, nothing was written:\n";
        for (const QString &p : plan.problems)
            err << "  " << p << "\n";
        return 3;
    }
    QStringList ids;
    for (int id : plan.changed)
        ids << QString::number(id);
    out << plan.changed.size() << " items change" << (ids.isEmpty() ? QString() : ": " + ids.join(' ')) << "\n";
    if (a.flags.contains(QStringLiteral("--dry-run")) || plan.changed.isEmpty())
        return 0;
    QString error;
    if (!ItemTextImport::apply(plan, &error)) {
        err << "import-items: nothing was written: " << error << "\n";
        return 1;
    }
    return 0;
}
