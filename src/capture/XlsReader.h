#pragma once

#include "capture/Workbook.h"

namespace Workbook
{
// An .xls workbook (BIFF in an OLE compound file), read through FreeXL.
Result readXls(const QString &path, const QString &sheetName, Range keep);
} // namespace Workbook
