#pragma once

#include "scoring/FactorScores.h"

#include <QString>
#include <QStringList>

// One subject as the scoring window shows it: the ten fields of the
// subject record and every score computed from the stored answers.  For
// the reports made without windows (command line).
struct SubjectRecord {
    // code, first name, last name, sex, age, marital status, education,
    // date, time, group: the order in which the chart windows receive them.
    QStringList fields;
    FactorScores scores;
    int unanswered = 0;

    QString code() const { return fields.value(0); }
    QString sex() const { return fields.value(3); }
    QString date() const { return fields.value(7); }

    // The subject with exactly this code in the current data folder.
    // False with an empty error when there is none; false with an error
    // text when the data could not be read.
    static bool load(const QString &code, SubjectRecord *out, QString *error);
};
