/*
 * Builds the report and scoring-sheet contents for subjects from their stored fields and scores.
 * The texts match those the scoring and chart windows show. chartSheet() and pairedSheet() fill a
 * ProfileSheet and lay out its drawing. profileReport() and pairedReport() wrap these, prepared
 * for print, with the clinic details, the date, the summary line and, for a single chart only, the
 * saved interpretation. scoringSheet() copies fields by position into the sheet.
 */
#include "output/ReportContent.h"

#include "output/ChartPicture.h"
#include "profile/SavedInterpretation.h"
#include "profile/SubjectSummary.h"
#include "store/RecordSet.h"
#include "store/Schema.h"

namespace ReportContent
{

QString rawText(int raw)
{
    // Zero and negative raw scores both give an empty box, e.g. 0 → "" and 17 → "17".
    return raw > 0 ? QString::number(raw) : QString();
}

QStringList stenTexts(const FactorValues &stens)
{
    QStringList out;
    for (int v : stens)
        out << QString::number(v);
    return out;
}

QStringList secondOrderTexts(const FactorScores &scores)
{
    QStringList out;
    // Without second-order scores every one of the SecondOrder::Count entries is an empty string,
    // so the list keeps its length.
    for (int i = 0; i < SecondOrder::Count; ++i)
        out << (scores.secondOrder ? QString::number((*scores.secondOrder)[i]) : QString());
    return out;
}

ProfileSheet chartSheet(ProfileSheet::Kind kind, NormSet norms, const SubjectRecord &subject)
{
    ProfileSheet s;
    s.kind = kind;
    s.fields = subject.fields;
    s.title = chartTitle(norms);
    s.unanswered = subject.unanswered;
    s.stens = stenTexts(subject.scores.stens(norms));
    if (kind == ProfileSheet::Line) {
        // Only the first five second-order texts go into the line chart.
        s.secondOrder = secondOrderTexts(subject.scores).mid(0, 5);
        s.layout.drawLine(s.stens, s.secondOrder);
    } else {
        s.layout.drawBars(s.stens);
    }
    return s;
}

ProfileSheet pairedSheet(const SubjectRecord &first, const SubjectRecord &second)
{
    ProfileSheet s;
    s.kind = ProfileSheet::Paired;
    s.title = pairedChartTitle();
    s.fields = first.fields;
    // Only the first seven fields of the second subject are kept, the same seven its summary line
    // is built from.
    s.fields2 = second.fields.mid(0, 7);
    s.unanswered = first.unanswered;
    s.unanswered2 = second.unanswered;
    // Both subjects of a paired chart use the Iranian stens, whatever norm set the single charts
    // use.
    s.stens = stenTexts(first.scores.iranian);
    const QStringList stens2 = stenTexts(second.scores.iranian);
    const QStringList second1 = secondOrderTexts(first.scores).mid(0, 5);
    const QStringList second2 = secondOrderTexts(second.scores).mid(0, 5);
    s.layout.drawPaired(s.stens, second1, stens2, second2);
    s.summary1 = SubjectSummary::pairedLine(first.fields.mid(0, 7));
    s.summary2 = SubjectSummary::pairedLine(second.fields.mid(0, 7));
    return s;
}

QString summary(ProfileSheet::Kind kind, const SubjectRecord &first, const SubjectRecord &second)
{
    if (kind != ProfileSheet::Paired)
        return SubjectSummary::profileLine(first.fields);
    return SubjectSummary::pairedText(
        SubjectSummary::pairedLine(first.fields.mid(0, 7)), SubjectSummary::pairedLine(second.fields.mid(0, 7)));
}

QString savedInterpretation(const QString &code)
{
    RecordSet ide(Schema::MainFile, Schema::IDE);
    RecordSet tafSave(Schema::ThemeBFile, Schema::TafSave);
    SavedInterpretation saved(&ide, &tafSave);
    // An empty code returns "" without binding; a code with no saved text also gives "".
    if (code.isEmpty() || !saved.bind(code, false))
        return {};
    return saved.text();
}

ProfileReport profileReport(
    ProfileSheet::Kind kind, NormSet norms, const SubjectRecord &subject, const ClinicDetails &clinic)
{
    ProfileReport r;
    r.clinic = clinic;
    r.testDate = subject.date();
    r.summary = summary(kind, subject);
    r.chart = ChartPicture::prepared(chartSheet(kind, norms, subject), ChartPicture::ForPrint);
    r.interpretation = savedInterpretation(subject.code());
    return r;
}

ProfileReport pairedReport(const SubjectRecord &first, const SubjectRecord &second, const ClinicDetails &clinic)
{
    ProfileReport r;
    // No interpretation is set, so it stays empty for the paired chart.
    r.clinic = clinic;
    r.testDate = second.date();
    r.summary = summary(ProfileSheet::Paired, first, second);
    r.chart = ChartPicture::prepared(pairedSheet(first, second), ChartPicture::ForPrint);
    return r;
}

ScoringSheet scoringSheet(const SubjectRecord &subject, const ClinicDetails &clinic)
{
    // QStringList::value() gives an empty string for an index past the end, so a short record
    // leaves those boxes empty. Fields are read by position: 1 first name, 2 last name, 3 sex, 4
    // age, 5 marital status, 6 education, 7 date, 9 group.
    const QStringList &f = subject.fields;
    ScoringSheet s;
    s.clinicName = clinic.name;
    s.firstName = f.value(1);
    s.lastName = f.value(2);
    s.age = f.value(4);
    s.sex = f.value(3);
    s.maritalStatus = f.value(5);
    s.group = f.value(9);
    s.date = f.value(7);
    s.education = f.value(6);
    s.secondOrder = secondOrderTexts(subject.scores);
    // One raw text per factor, in factor order.
    for (int k = 0; k < Factor::Count; ++k)
        s.raw << rawText(subject.scores.raw[k]);
    s.iranian = stenTexts(subject.scores.iranian);
    s.foreign = stenTexts(subject.scores.foreign);
    s.address = clinic.address;
    s.unanswered = subject.unanswered;
    return s;
}

} // namespace ReportContent
