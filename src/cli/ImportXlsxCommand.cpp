/*
 * Implements import-xlsx. It checks its own arguments, finds the subject's stored code and reads
 * the answer workbook. It then prints a summary of the cells to standard error and hands the
 * cells, with the two consent flags, to AnswerImport::save. Every refusal writes its reason to
 * standard error and returns a fixed status: 1 for bad arguments or a failed save, 2 when no
 * subject has the code, and 3 when the workbook is unreadable or refused.
 */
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
// Joins item numbers with single spaces, e.g. {4, 9, 12} gives "4 9 12"; an empty list gives an
// empty string.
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
    QTextStream err(stderr);
    const QString oddAsEmpty = QStringLiteral("--odd-as-empty"), blankStored = QStringLiteral("--blank-stored");
    const CliArgs a = CliArgs::parse(args, { QStringLiteral("--code") }, { oddAsEmpty, blankStored });
    // Exactly one workbook is required, plus a code that is not blank after trimming; a code made
    // only of spaces counts as missing.
    if (!a.error.isEmpty() || a.plain.size() != 1 || a.value(QStringLiteral("--code")).trimmed().isEmpty()) {
        err << "import-xlsx: " << (a.error.isEmpty() ? QStringLiteral("a code and one workbook are needed") : a.error)
            << "\nusage: pallora-cli import-xlsx [--data-dir DIR] --code CODE [--odd-as-empty] [--blank-stored] "
               "FILE\n";
        return 1;
    }
    const Startup s = Startup::prepare(args, QCoreApplication::applicationDirPath());
    if (!s.ok) {
        err << s.message << "\n";
        return 1;
    }
    RecordSet subjects(Schema::MainFile, Schema::IDE);
    // CodeLookup::filter turns the typed code into the stored one, or empty when none matches; the
    // stored form is what save later receives.
    const QString code = CodeLookup::filter(subjects, a.value(QStringLiteral("--code")));
    if (code.isEmpty()) {
        err << "import-xlsx: no subject with code \"" << a.value(QStringLiteral("--code")) << "\"\n";
        return 2;
    }
    const QString file = a.plain[0];
    const AnswerWorkbook::Reading r = AnswerWorkbook::read(file);
    // Every reading outcome other than Read stops here with status 3, before anything is stored.
    switch (r.outcome) {
    case AnswerWorkbook::Outcome::Read:
        break;
    case AnswerWorkbook::Outcome::WrongMarker:
        err << "import-xlsx: " << file << ": not an answer workbook (cell " << AnswerWorkbook::MarkerCell
            << " of sheet " << AnswerWorkbook::SheetName << " is not \"" << AnswerWorkbook::Marker << "\")\n";
        return 3;
    case AnswerWorkbook::Outcome::CellTooLong:
        err << "import-xlsx: " << file << ": refused, nothing stored: cell " << r.cell << " holds more than "
            << AnswerWorkbook::MaxCellText << " characters\n";
        return 3;
    case AnswerWorkbook::Outcome::Unreadable:
        err << "import-xlsx: " << file << ": " << r.detail << "\n";
        return 3;
    }
    // The cell summary goes to standard error even when the save is then refused, so standard
    // output stays empty.
    err << AnswerWorkbook::describe(AnswerWorkbook::summarize(r.cells)) << "\n";
    AnswerImport::Consent consent;
    consent.oddAsEmpty = a.flags.contains(oddAsEmpty);
    consent.blankStored = a.flags.contains(blankStored);
    // The consent flags decide whether odd cells and the blanking of stored answers count as
    // refusals. save reports what it found in o.status, listing the cells in o.odd or the items in
    // o.blanked.
    const AnswerImport::Outcome o = AnswerImport::save(code, r.cells, consent);
    switch (o.status) {
    case AnswerImport::Status::Saved:
        return 0;
    case AnswerImport::Status::NoSubject:
        err << "import-xlsx: no subject with code \"" << code << "\"\n";
        return 2;
    case AnswerImport::Status::OddCells:
        err << "import-xlsx: " << file << ": refused, nothing stored: " << o.odd.size()
            << " cells hold no answer (an answer is 1, 2 or 3, or الف, ب, ج):\n";
        for (const QString &line : AnswerWorkbook::oddCells(r.cells, o.odd))
            err << "  " << line << "\n";
        err << "--odd-as-empty stores them as unanswered\n";
        return 3;
    case AnswerImport::Status::WouldBlank:
        err << "import-xlsx: " << file << ": refused, nothing stored: it would blank " << o.blanked.size()
            << " stored answers of subject " << code << " (items " << numbers(o.blanked)
            << "); --blank-stored allows it\n";
        return 3;
    // Failed leaves the switch and ends with the save's own error text and status 1.
    case AnswerImport::Status::Failed:
        break;
    }
    err << "import-xlsx: nothing stored: " << o.error << "\n";
    return 1;
}
