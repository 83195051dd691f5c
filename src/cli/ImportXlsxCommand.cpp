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
    QTextStream err(stderr);
    const CliArgs a = CliArgs::parse(args, { QStringLiteral("--code") });
    if (!a.error.isEmpty() || a.plain.size() != 1 || a.value(QStringLiteral("--code")).trimmed().isEmpty()) {
        err << "import-xlsx: " << (a.error.isEmpty() ? QStringLiteral("a code and one workbook are needed") : a.error)
            << "\nusage: pallora-cli import-xlsx [--data-dir DIR] --code CODE FILE\n";
        return 1;
    }
    const Startup s = Startup::prepare(args, QCoreApplication::applicationDirPath());
    if (!s.ok) {
        err << s.message << "\n";
        return 1;
    }
    RecordSet subjects(Schema::MainFile, Schema::IDE);
    const QString code = CodeLookup::filter(subjects, a.value(QStringLiteral("--code")));
    if (code.isEmpty()) {
        err << "import-xlsx: no subject with code \"" << a.value(QStringLiteral("--code")) << "\"\n";
        return 2;
    }
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(a.plain[0]);
    if (r.outcome == AnswerWorkbook::Outcome::WrongMarker) {
        err << "import-xlsx: " << a.plain[0] << ": not an answer workbook (cell " << AnswerWorkbook::MarkerCell
            << " of sheet " << AnswerWorkbook::SheetName << " is not \"" << AnswerWorkbook::Marker << "\")\n";
        return 3;
    }
    if (r.outcome != AnswerWorkbook::Outcome::Read) {
        err << "import-xlsx: " << a.plain[0] << ": " << r.detail << "\n";
        return 3;
    }
    err << AnswerWorkbook::describe(AnswerWorkbook::summarize(r.cells)) << "\n";
    QString error;
    switch (AnswerImport::save(code, r.cells, &error)) {
    case AnswerImport::Status::Saved:
        return 0;
    case AnswerImport::Status::NoSubject:
        err << "import-xlsx: no subject with code \"" << code << "\"\n";
        return 2;
    case AnswerImport::Status::Failed:
        break;
    }
    err << "import-xlsx: nothing stored: " << error << "\n";
    return 1;
}
