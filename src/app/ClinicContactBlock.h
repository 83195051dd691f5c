#pragma once

#include <QString>

class RecordSet;

// The clinic's contact lines for reports: the non-empty values of T1 to T6
// of the settings row, in that order, each followed by CR LF.
namespace ClinicContactBlock
{
QString build(const RecordSet &settings);
}
