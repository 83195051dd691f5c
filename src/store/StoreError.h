#pragma once

#include <QString>

// What a failed read or write of a data file means, in a Persian sentence
// for the user; the database driver's own words follow on a second line,
// for whoever looks into it.
namespace StoreError
{

// driverText: what the driver reported.  fileName: the data file concerned
// (e.g. "DBpalor.mdb"), named in the sentence when given.
QString describe(const QString &driverText, const QString &fileName = {});

// The driver reported that another program holds the file.
bool isLocked(const QString &driverText);

// True when text is already a sentence made by describe().
bool isDescribed(const QString &text);

} // namespace StoreError
