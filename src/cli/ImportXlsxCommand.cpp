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

// pallora-cli import-xlsx --code CODE FILE: the answers of an answer
// workbook stored for a subject, as the window "فايل آزمودني" does.
// Exit 2: no such subject; 3: the workbook is refused or unreadable.
int CliCommands::importXlsx(const QStringList &args)
{
    const Cli::Command c { QStringLiteral("import-xlsx"), QStringLiteral("--code CODE FILE"),
        QStringLiteral("187 پاسخ يک آزمودني را از کارپوشه پاسخنامه (xlsx يا xls) مي خواند و يکجا ذخيره مي کند؛ تعداد "
                       "خانه هاي خالي يا نادرست را در خروجي خطا مي گويد. کارپوشه اي که پذيرفته نشود (وضعيت 3) چيزي را "
                       "تغيير نمي دهد."),
        QStringLiteral("Reads a subject's 187 answers from an answer workbook (xlsx or xls) and stores them at once; "
                       "tells the count of empty or odd cells on standard error.  A refused workbook (status 3) "
                       "changes nothing."),
        { QStringLiteral("--code") }, {}, 1, 1 };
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
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(file);
    if (r.outcome == AnswerWorkbook::Outcome::WrongMarker) {
        Cli::tell(c.name,
            Cli::text(QStringLiteral("%1: کارپوشه پاسخنامه نيست (خانه %2 کاربرگ %3 «%4» نيست)"),
                QStringLiteral("%1: not an answer workbook (cell %2 of sheet %3 is not \"%4\")"))
                .arg(file, AnswerWorkbook::MarkerCell, AnswerWorkbook::SheetName, AnswerWorkbook::Marker));
        return Cli::Refused;
    }
    if (r.outcome != AnswerWorkbook::Outcome::Read) {
        Cli::tell(c.name, file + QStringLiteral(": ") + r.detail);
        return Cli::Refused;
    }
    QTextStream(stderr) << Cli::withoutMarks(AnswerWorkbook::describe(AnswerWorkbook::summarize(r.cells))) << "\n";
    QString error;
    switch (AnswerImport::save(code, r.cells, &error)) {
    case AnswerImport::Status::Saved:
        return Cli::Done;
    case AnswerImport::Status::NoSubject:
        Cli::tell(c.name, noSubject.arg(code));
        return Cli::NoSubject;
    case AnswerImport::Status::Failed:
        break;
    }
    Cli::tell(c.name, Cli::text(QStringLiteral("چيزي ذخيره نشد: "), QStringLiteral("nothing stored: ")) + error);
    return Cli::Failed;
}
