/*
 * Implements report and docx, which share how they read options and load data. command builds the
 * Cli::Command for either one. parse checks the options against the Kinds table and the number of
 * codes. loadAll opens the data folder, then loads each subject in the order given and the clinic
 * details. report adds each subject's pages, or the one paired report, to a ReportBook and writes
 * a PDF; docx builds one chart sheet and writes it through WordExport. Each step returns an exit
 * status, and the command ends as soon as that status is not Done.
 */
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliProgress.h"
#include "output/ClinicDetails.h"
#include "output/ReportBook.h"
#include "output/ReportContent.h"
#include "output/SubjectRecord.h"
#include "output/WordExport.h"
#include "store/Fonts.h"
#include "store/Schema.h"
#include "store/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

// pallora-cli report --code CODE [--code CODE …] --kind KIND --pdf OUT [--replace]
// pallora-cli docx --code CODE [--code CODE] --kind KIND --out OUT.docx [--replace]
namespace
{

// A --kind value: the chart drawn, the norm set it is scored against, and whether it is the
// scoring sheet; report checks the sheet flag before it looks at the chart.
struct Kind {
    const char *name;
    ProfileSheet::Kind chart;
    NormSet norms;
    bool sheet;
};

const Kind Kinds[] = {
    { "bar-iranian", ProfileSheet::Bar, NormSet::Iranian, false },
    { "bar-foreign", ProfileSheet::Bar, NormSet::Foreign, false },
    { "line-iranian", ProfileSheet::Line, NormSet::Iranian, false },
    { "line-foreign", ProfileSheet::Line, NormSet::Foreign, false },
    { "paired", ProfileSheet::Paired, NormSet::Iranian, false },
    { "sheet", ProfileSheet::Bar, NormSet::Iranian, true },
};

// kind points into the static Kinds table, so it stays valid for the whole run; it stays null
// until parse finds a matching name.
struct Options {
    QStringList codes;
    const Kind *kind = nullptr;
    QString out;
    bool replace = false;
};

// Neither command takes plain arguments, since minPlain and maxPlain stay 0.
Cli::Command command(bool report)
{
    if (report)
        return { QStringLiteral("report"),
            QStringLiteral("--code CODE [--code CODE ...] --kind KIND --pdf OUT.pdf [--replace]"),
            QStringLiteral(
                "گزارش نيمرخ هر آزمودني (يا برگه نمره ها) را، به ترتيب کدها، در يک فايل PDF مي نويسد. KIND: "
                "bar-iranian، bar-foreign، line-iranian، line-foreign، paired (دو کد) يا sheet. فايلي که هست "
                "فقط با --replace جايگزين مي شود."),
            QStringLiteral("Writes the profile report (or the scoring sheet) of every code given, in that order, into "
                           "one PDF file.  KIND: bar-iranian, bar-foreign, line-iranian, line-foreign, paired (two "
                           "codes) or sheet.  An existing file is replaced only with --replace."),
            { QStringLiteral("--code"), QStringLiteral("--kind"), QStringLiteral("--pdf") },
            { QStringLiteral("--replace") } };
    return { QStringLiteral("docx"), QStringLiteral("--code CODE [--code CODE] --kind KIND --out OUT.docx [--replace]"),
        QStringLiteral("نمودار آزمودني را با سربرگ کلينيک، خلاصه مشخصات و تفسير ذخيره شده در سند Word مي نويسد. KIND: "
                       "bar-iranian، bar-foreign، line-iranian، line-foreign يا paired (دو کد). فايلي که هست فقط با "
                       "--replace جايگزين مي شود."),
        QStringLiteral("Writes a subject's chart with the clinic's header, the summary line and the saved "
                       "interpretation as a Word document.  KIND: bar-iranian, bar-foreign, line-iranian, line-foreign "
                       "or paired (two codes).  An existing file is replaced only with --replace."),
        { QStringLiteral("--code"), QStringLiteral("--kind"), QStringLiteral("--out") },
        { QStringLiteral("--replace") } };
}

// Reads the options; returns -1 when they are complete, else the exit
// status after telling what is wrong (or showing the help).
int parse(const Cli::Command &c, const QStringList &args, const QString &outOption, Options *o)
{
    Cli::Args a;
    int status = 0;
    // Cli::read returns false both for --help (status Done) and for a usage error. Because every
    // status is 0 or more, -1 is free to mean "continue".
    if (!Cli::read(c, args, &a, &status))
        return status;
    const bool isReport = c.name == QLatin1String("report");
    // Every --code value is kept in the order given, so the pages of the PDF follow that order.
    o->codes = a.values.value(QStringLiteral("--code"));
    o->out = a.value(outOption);
    o->replace = a.has(QStringLiteral("--replace"));
    const QString kind = a.value(QStringLiteral("--kind"));
    // The names in the table are all different, so at most one row matches.
    for (const Kind &k : Kinds)
        if (kind == QLatin1String(k.name))
            o->kind = &k;
    // The list of allowed kinds names sheet only for report. docx --kind sheet passes this lookup
    // and is then stopped by the next check.
    if (!o->kind)
        return Cli::usageError(c,
            Cli::text(
                QStringLiteral("--kind يکي از bar-iranian، bar-foreign، line-iranian، line-foreign، paired%1 است"),
                QStringLiteral("--kind must be one of bar-iranian, bar-foreign, line-iranian, line-foreign, paired%1"))
                .arg(isReport ? QStringLiteral(", sheet") : QString()));
    if (o->kind->sheet && !isReport)
        return Cli::usageError(c,
            Cli::text(QStringLiteral("برگه نمره ها با report چاپ مي شود، نه در سند"),
                QStringLiteral("the scoring sheet is printed with 'report', not put into a document")));
    if (o->codes.isEmpty())
        return Cli::usageError(
            c, Cli::text(QStringLiteral("--code داده نشده است"), QStringLiteral("--code is missing")));
    if (o->out.isEmpty())
        return Cli::usageError(
            c, Cli::text(QStringLiteral("%1 داده نشده است"), QStringLiteral("%1 is missing")).arg(outOption));
    // Example: --kind paired with three codes is refused here. With docx, every other kind takes
    // exactly one code, while report takes one or more.
    const bool paired = o->kind->chart == ProfileSheet::Paired && !o->kind->sheet;
    if (paired && o->codes.size() != 2)
        return Cli::usageError(c,
            Cli::text(QStringLiteral("نمودار زوجي درست دو کد مي خواهد (--code اول --code دوم)"),
                QStringLiteral("the paired chart takes exactly two codes (--code FIRST --code SECOND)")));
    if (!isReport && !paired && o->codes.size() != 1)
        return Cli::usageError(c,
            Cli::text(QStringLiteral("هر سند يک نمودار دارد: يک --code بدهيد"),
                QStringLiteral("a document holds one chart: give one --code")));
    // The output path is checked last, so a wrong argument is still reported as status 64 even
    // when the file already exists.
    if (!Cli::mayWrite(c.name, o->out, o->replace))
        return Cli::Failed;
    return -1;
}

// Opens the data folder and reads every subject; the exit status on failure.
int loadAll(const QString &command, const QStringList &args, const QStringList &codes, QList<SubjectRecord> *subjects,
    ClinicDetails *clinic)
{
    // openExisting, unlike init's prepare, is given the store files these commands read; whatever
    // it reports ends the run with status 1.
    const Startup s = Startup::openExisting(
        args, QCoreApplication::applicationDirPath(), { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile });
    if (!s.ok) {
        Cli::tell(command, s.message);
        return Cli::Failed;
    }
    for (const QString &code : codes) {
        SubjectRecord subject;
        QString error;
        // When load returns false with no error text, the code was not found (status 2); with
        // error text, reading failed (status 1). The first code that fails stops the loading.
        if (!SubjectRecord::load(code, &subject, &error)) {
            if (!error.isEmpty()) {
                Cli::tell(command, error);
                return Cli::Failed;
            }
            Cli::tell(command,
                Cli::text(QStringLiteral("آزمودني با کد «%1» نيست"), QStringLiteral("no subject with code \"%1\""))
                    .arg(code));
            return Cli::NoSubject;
        }
        *subjects << subject;
    }
    QString error;
    *clinic = ClinicDetails::load(&error);
    if (!error.isEmpty()) {
        Cli::tell(command, error);
        return Cli::Failed;
    }
    return Cli::Done;
}

QString cannotWrite(const QString &path, const QString &error)
{
    return Cli::text(QStringLiteral("%1 نوشته نشد: %2"), QStringLiteral("cannot write %1: %2"))
        .arg(QDir::toNativeSeparators(path), error);
}

} // namespace

int CliCommands::report(const QStringList &args)
{
    const Cli::Command c = command(true);
    Options o;
    if (const int status = parse(c, args, QStringLiteral("--pdf"), &o); status >= 0)
        return status;
    Fonts::install();
    QList<SubjectRecord> subjects;
    ClinicDetails clinic;
    // loadAll returns Done, which is 0, on success, so any other status ends the command.
    if (const int status = loadAll(QStringLiteral("report"), args, o.codes, &subjects, &clinic))
        return status;

    // Many subjects take a while: a count on a terminal.
    std::unique_ptr<CliProgress> progress;
    ReportBook book;
    // The count is shown only on a terminal, only for more than one subject, and never for the
    // paired kind, which makes a single report.
    if (CliProgress::shown() && subjects.size() > 1 && o.kind->chart != ProfileSheet::Paired) {
        progress = std::make_unique<CliProgress>(
            Cli::text(QStringLiteral("گزارشها"), QStringLiteral("reports")), subjects.size());
        book.setProgress([&](int done) { progress->step(done); });
    }
    if (o.kind->sheet) {
        for (const SubjectRecord &s : subjects)
            book.add(ReportContent::scoringSheet(s, clinic));
    } else if (o.kind->chart == ProfileSheet::Paired) {
        // parse has made sure the paired kind has exactly two codes, so subjects[0] and
        // subjects[1] both exist.
        book.add(ReportContent::pairedReport(subjects[0], subjects[1], clinic));
    } else {
        for (const SubjectRecord &s : subjects)
            book.add(ReportContent::profileReport(o.kind->chart, o.kind->norms, s, clinic));
    }
    QString error;
    const bool written = book.writePdf(o.out, &error);
    // Resetting progress draws the final count and ends its line before any error message is told,
    // so the message starts on a line of its own.
    progress.reset();
    if (!written) {
        Cli::tell(c.name, cannotWrite(o.out, error));
        return Cli::Failed;
    }
    return Cli::Done;
}

int CliCommands::docx(const QStringList &args)
{
    const Cli::Command c = command(false);
    Options o;
    if (const int status = parse(c, args, QStringLiteral("--out"), &o); status >= 0)
        return status;
    Fonts::install();
    QList<SubjectRecord> subjects;
    ClinicDetails clinic;
    if (const int status = loadAll(QStringLiteral("docx"), args, o.codes, &subjects, &clinic))
        return status;

    // parse left docx with one subject, or two for paired, so subjects[0] exists; with one
    // subject, subjects.last() below is that same subject.
    const bool paired = o.kind->chart == ProfileSheet::Paired;
    const ProfileSheet sheet = paired ? ReportContent::pairedSheet(subjects[0], subjects[1])
                                      : ReportContent::chartSheet(o.kind->chart, o.kind->norms, subjects[0]);
    // The paired chart's date is the second subject's, as in its report.
    const WordExport::Content content = WordExport::content(sheet, clinic, subjects.last().date(),
        paired ? QString() : ReportContent::summary(sheet.kind, subjects[0]),
        paired ? QString() : ReportContent::savedInterpretation(subjects[0].code()));
    QString error;
    if (!WordExport::writeTo(o.out, content, &error)) {
        Cli::tell(c.name, cannotWrite(o.out, error));
        return Cli::Failed;
    }
    return Cli::Done;
}
