#pragma once

#include <QString>
#include <QStringList>

// The one-line descriptions of a subject kept with a chart for the report
// and the document export.
namespace SubjectSummary
{

// Single-subject chart.  fields: code, first name, last name, sex, age,
// marital status, education, date, time, group (date and time unused).
QString profileLine(const QStringList &fields);

// Paired chart, one subject.  fields: code, first name, last name, sex, age,
// marital status, education.
QString pairedLine(const QStringList &fields);

// Paired chart, both subjects on two lines.
QString pairedText(const QString &line1, const QString &line2);

// The caption/value pairs of the chart header: first row, then second row.
QList<QStringList> headerRows(const QStringList &fields);

} // namespace SubjectSummary
