#include "capture/AnswerImport.h"
#include "capture/AnswerWorkbook.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "store/CodeLookup.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Startup.h"

#include <QCoreApplication>
#include <QTextStream>

namespace
{
QString numbers(const QList<int> &items)
{
    QStringList out;
    for (int i : items)
        out << QString::number(i);
    return out.join(QLatin1Char(' '));
}
} // namespace

// pallora-cli import-xlsx --code CODE [--odd-as-empty] [--blank-stored] FILE:
// the answers of an answer workbook stored for a subject, as the window
// "فايل آزمودني" does.  A workbook with cells that are no answer is refused
// (the cells listed) unless --odd-as-empty stores them as unanswered; one
// that would blank stored answers is refused unless --blank-stored.
// Exit 2: no such subject; 3: the workbook is refused or unreadable.
int CliCommands::importXlsx(const QStringList &args)
{
    const QString oddAsEmpty = QStringLiteral("--odd-as-empty"), blankStored = QStringLiteral("--blank-stored");
    const Cli::Command c { QStringLiteral("import-xlsx"),
        QStringLiteral("--code CODE [--odd-as-empty] [--blank-stored] FILE"),
        QStringLiteral(
            "187 پاسخ يک آزمودني را از کارپوشه پاسخنامه (xlsx يا xls) مي خواند و يکجا ذخيره مي کند؛ تعداد "
            "خانه هاي خالي يا نادرست را در خروجي خطا مي گويد. کارپوشه اي که خانه هايي جز پاسخ دارد پذيرفته "
            "نمي شود مگر با --odd-as-empty (آن خانه ها بي پاسخ ذخيره مي شوند)، و کارپوشه اي که پاسخهاي ذخيره "
            "شده را خالي کند مگر با --blank-stored. کارپوشه اي که پذيرفته نشود (وضعيت 3) چيزي را تغيير "
            "نمي دهد."),
        QStringLiteral("Reads a subject's 187 answers from an answer workbook (xlsx or xls) and stores them at once; "
                       "tells the count of empty or odd cells on standard error.  A workbook with cells that hold no "
                       "answer is refused unless --odd-as-empty (they are stored as unanswered), one that would blank "
                       "stored answers unless --blank-stored.  A refused workbook (status 3) changes nothing."),
        { QStringLiteral("--code") }, { oddAsEmpty, blankStored }, 1, 1 };
    Cli::Args a;
    int status = 0;
    if (!Cli::read(c, args, &a, &status))
        return status;
    const QString typed = a.value(QStringLiteral("--code"));
    if (typed.trimmed().isEmpty())
        return Cli::usageError(
            c, Cli::text(QStringLiteral("--code داده نشده است"), QStringLiteral("--code is missing")));
    const QString file = a.plain[0];
    const Startup s = Startup::prepare(args, QCoreApplication::applicationDirPath());
    if (!s.ok) {
        Cli::tell(c.name, s.message);
        return Cli::Failed;
    }
    const QString noSubject
        = Cli::text(QStringLiteral("آزمودني با کد «%1» نيست"), QStringLiteral("no subject with code \"%1\""));
    RecordSet subjects(Schema::MainFile, Schema::IDE);
    const QString code = CodeLookup::filter(subjects, typed);
    if (code.isEmpty()) {
        Cli::tell(c.name, noSubject.arg(typed));
        return Cli::NoSubject;
    }
    const QString refused = Cli::text(
        QStringLiteral("%1: پذيرفته نشد و چيزي ذخيره نشد: "), QStringLiteral("%1: refused, nothing stored: "))
                                .arg(file);
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(file);
    switch (r.outcome) {
    case AnswerWorkbook::Outcome::Read:
        break;
    case AnswerWorkbook::Outcome::WrongMarker:
        Cli::tell(c.name,
            Cli::text(QStringLiteral("%1: کارپوشه پاسخنامه نيست (خانه %2 کاربرگ %3 «%4» نيست)"),
                QStringLiteral("%1: not an answer workbook (cell %2 of sheet %3 is not \"%4\")"))
                .arg(file, AnswerWorkbook::MarkerCell, AnswerWorkbook::SheetName, AnswerWorkbook::Marker));
        return Cli::Refused;
    case AnswerWorkbook::Outcome::CellTooLong:
        Cli::tell(c.name,
            refused
                + Cli::text(QStringLiteral("خانه %1 بيش از %2 نويسه دارد"),
                    QStringLiteral("cell %1 holds more than %2 characters"))
                      .arg(r.cell)
                      .arg(AnswerWorkbook::MaxCellText));
        return Cli::Refused;
    case AnswerWorkbook::Outcome::Unreadable:
        Cli::tell(c.name, file + QStringLiteral(": ") + r.detail);
        return Cli::Refused;
    }
    QTextStream(stderr) << Cli::withoutMarks(AnswerWorkbook::describe(AnswerWorkbook::summarize(r.cells))) << "\n";
    AnswerImport::Consent consent;
    consent.oddAsEmpty = a.has(oddAsEmpty);
    consent.blankStored = a.has(blankStored);
    const AnswerImport::Outcome o = AnswerImport::save(code, r.cells, consent);
    switch (o.status) {
    case AnswerImport::Status::Saved:
        return Cli::Done;
    case AnswerImport::Status::NoSubject:
        Cli::tell(c.name, noSubject.arg(code));
        return Cli::NoSubject;
    case AnswerImport::Status::OddCells: {
        QStringList lines { refused
            + Cli::text(QStringLiteral("%1 خانه پاسخي ندارد (پاسخ 1، 2 يا 3 است، يا الف، ب، ج):"),
                QStringLiteral("%1 cells hold no answer (an answer is 1, 2 or 3, or الف, ب, ج):"))
                  .arg(o.odd.size()) };
        for (const QString &line : AnswerWorkbook::oddCells(r.cells, o.odd))
            lines << QStringLiteral("  ") + line;
        lines << Cli::text(QStringLiteral("--odd-as-empty آنها را بي پاسخ ذخيره مي کند"),
            QStringLiteral("--odd-as-empty stores them as unanswered"));
        Cli::tell(c.name, lines.join(QLatin1Char('\n')));
        return Cli::Refused;
    }
    case AnswerImport::Status::WouldBlank:
        Cli::tell(c.name,
            refused
                + Cli::text(
                    QStringLiteral("%1 پاسخ ذخيره شده آزمودني %2 را خالي مي کند (سوال %3)؛ --blank-stored اجازه "
                                   "آن را مي دهد"),
                    QStringLiteral(
                        "it would blank %1 stored answers of subject %2 (items %3); --blank-stored allows it"))
                      .arg(o.blanked.size())
                      .arg(code, numbers(o.blanked)));
        return Cli::Refused;
    case AnswerImport::Status::Failed:
        break;
    }
    Cli::tell(c.name, Cli::text(QStringLiteral("چيزي ذخيره نشد: "), QStringLiteral("nothing stored: ")) + o.error);
    return Cli::Failed;
}
