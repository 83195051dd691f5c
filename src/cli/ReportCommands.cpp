#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "output/ClinicDetails.h"
#include "output/ReportBook.h"
#include "output/ReportContent.h"
#include "output/SubjectRecord.h"
#include "output/WordExport.h"
#include "store/Fonts.h"
#include "store/Schema.h"
#include "store/Startup.h"

#include <QCoreApplication>
#include <QTextStream>

// pallora-cli report --code CODE [--code CODE …] --kind KIND --pdf OUT
// pallora-cli docx --code CODE [--code CODE] --kind KIND --out OUT.docx
namespace
{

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

struct Options {
    QStringList codes;
    const Kind *kind = nullptr;
    QString out;
};

// Reads the options; returns 0 when they are complete, else the exit status
// after telling what is wrong.
int parse(const QString &command, const QStringList &args, const QString &outOption, Options *o)
{
    QTextStream err(stderr);
    const QString usage = command == QLatin1String("report")
        ? QStringLiteral(
            "usage: pallora-cli report [--data-dir DIR] --code CODE [--code CODE ...] --kind KIND --pdf OUT\n")
        : QStringLiteral(
            "usage: pallora-cli docx [--data-dir DIR] --code CODE [--code CODE] --kind KIND --out OUT.docx\n");
    const CliArgs a = CliArgs::parse(args, { QStringLiteral("--code"), QStringLiteral("--kind"), outOption });
    if (!a.error.isEmpty() || !a.plain.isEmpty()) {
        err << command << ": " << (a.error.isEmpty() ? QStringLiteral("unknown argument ") + a.plain[0] : a.error)
            << "\n"
            << usage;
        return 2;
    }
    o->codes = a.values.value(QStringLiteral("--code"));
    o->out = a.value(outOption);
    const QString kind = a.value(QStringLiteral("--kind"));
    for (const Kind &k : Kinds)
        if (kind == QLatin1String(k.name))
            o->kind = &k;
    if (!o->kind) {
        err << command << ": --kind must be one of bar-iranian, bar-foreign, line-iranian, line-foreign, paired"
            << (command == QLatin1String("report") ? ", sheet" : "") << "\n"
            << usage;
        return 2;
    }
    if (o->kind->sheet && command != QLatin1String("report")) {
        err << command << ": the scoring sheet is printed with 'report', not put into a document\n";
        return 2;
    }
    if (o->codes.isEmpty()) {
        err << command << ": --code is missing\n" << usage;
        return 2;
    }
    if (o->out.isEmpty()) {
        err << command << ": " << outOption << " is missing\n" << usage;
        return 2;
    }
    const bool paired = o->kind->chart == ProfileSheet::Paired && !o->kind->sheet;
    if (paired && o->codes.size() != 2) {
        err << command << ": the paired chart takes exactly two codes (--code FIRST --code SECOND)\n";
        return 2;
    }
    if (command == QLatin1String("docx") && !paired && o->codes.size() != 1) {
        err << command << ": a document holds one chart: give one --code\n";
        return 2;
    }
    return 0;
}

// Opens the data folder and reads every subject; the exit status on failure.
int loadAll(const QString &command, const QStringList &args, const QStringList &codes, QList<SubjectRecord> *subjects,
    ClinicDetails *clinic)
{
    QTextStream err(stderr);
    const Startup s = Startup::openExisting(
        args, QCoreApplication::applicationDirPath(), { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile });
    if (!s.ok) {
        err << s.message << "\n";
        return 1;
    }
    for (const QString &code : codes) {
        SubjectRecord subject;
        QString error;
        if (!SubjectRecord::load(code, &subject, &error)) {
            if (!error.isEmpty()) {
                err << command << ": " << error << "\n";
                return 1;
            }
            err << command << ": no subject with code \"" << code << "\"\n";
            return 2;
        }
        *subjects << subject;
    }
    QString error;
    *clinic = ClinicDetails::load(&error);
    if (!error.isEmpty()) {
        err << command << ": " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int CliCommands::report(const QStringList &args)
{
    Options o;
    if (const int status = parse(QStringLiteral("report"), args, QStringLiteral("--pdf"), &o))
        return status;
    Fonts::install();
    QList<SubjectRecord> subjects;
    ClinicDetails clinic;
    if (const int status = loadAll(QStringLiteral("report"), args, o.codes, &subjects, &clinic))
        return status;

    ReportBook book;
    if (o.kind->sheet) {
        for (const SubjectRecord &s : subjects)
            book.add(ReportContent::scoringSheet(s, clinic));
    } else if (o.kind->chart == ProfileSheet::Paired) {
        book.add(ReportContent::pairedReport(subjects[0], subjects[1], clinic));
    } else {
        for (const SubjectRecord &s : subjects)
            book.add(ReportContent::profileReport(o.kind->chart, o.kind->norms, s, clinic));
    }
    QString error;
    if (!book.writePdf(o.out, &error)) {
        QTextStream(stderr) << "report: cannot write " << o.out << ": " << error << "\n";
        return 1;
    }
    return 0;
}

int CliCommands::docx(const QStringList &args)
{
    Options o;
    if (const int status = parse(QStringLiteral("docx"), args, QStringLiteral("--out"), &o))
        return status;
    Fonts::install();
    QList<SubjectRecord> subjects;
    ClinicDetails clinic;
    if (const int status = loadAll(QStringLiteral("docx"), args, o.codes, &subjects, &clinic))
        return status;

    const bool paired = o.kind->chart == ProfileSheet::Paired;
    const ProfileSheet sheet = paired ? ReportContent::pairedSheet(subjects[0], subjects[1])
                                      : ReportContent::chartSheet(o.kind->chart, o.kind->norms, subjects[0]);
    // The paired chart's date is the second subject's, as in its report.
    const WordExport::Content content = WordExport::content(sheet, clinic, subjects.last().date(),
        paired ? QString() : ReportContent::summary(sheet.kind, subjects[0]),
        paired ? QString() : ReportContent::savedInterpretation(subjects[0].code()));
    QString error;
    if (!WordExport::writeTo(o.out, content, &error)) {
        QTextStream(stderr) << "docx: cannot write " << o.out << ": " << error << "\n";
        return 1;
    }
    return 0;
}
