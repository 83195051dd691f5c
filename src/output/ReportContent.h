#pragma once

#include "output/ProfileReport.h"
#include "output/ScoringSheet.h"
#include "output/SubjectRecord.h"
#include "scoring/NormSet.h"

// The reports of subjects read from the data folder, with the texts the
// scoring window and the chart windows would show for them.
namespace ReportContent
{

// The score texts of the scoring window's boxes: a raw score of 0 is an
// empty box; second-order scores are empty when the sex gives none.
QString rawText(int raw);
QStringList stenTexts(const FactorValues &stens);
QStringList secondOrderTexts(const FactorScores &scores);

// The chart as its window draws it (before it is prepared for paper).
ProfileSheet chartSheet(ProfileSheet::Kind kind, NormSet norms, const SubjectRecord &subject);
ProfileSheet pairedSheet(const SubjectRecord &first, const SubjectRecord &second);

// Txtid of the chart window.
QString summary(ProfileSheet::Kind kind, const SubjectRecord &first, const SubjectRecord &second = {});

// The saved interpretation of a subject, as stored ("" when none).
QString savedInterpretation(const QString &code);

ProfileReport profileReport(
    ProfileSheet::Kind kind, NormSet norms, const SubjectRecord &subject, const ClinicDetails &clinic);
// The test date is the second subject's, as the scoring window holds it
// after the paired selection.
ProfileReport pairedReport(const SubjectRecord &first, const SubjectRecord &second, const ClinicDetails &clinic);

ScoringSheet scoringSheet(const SubjectRecord &subject, const ClinicDetails &clinic);

} // namespace ReportContent
