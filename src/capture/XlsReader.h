#pragma once

#include "capture/Workbook.h"

namespace Workbook
{
// An .xls workbook (BIFF in an OLE compound file), read by the reader
// program pallora-xls (FreeXL in a process of its own, with a memory and a
// time limit; see XlsReaderProtocol.h).
Result readXls(const QString &path, const QString &sheetName, Range keep);

// The reader program: by default pallora-xls beside the running program,
// where the build puts it and the package installs it.  A test or a tool
// that runs from elsewhere names it here; an empty path restores the
// default.
void setXlsReaderProgram(const QString &path);
QString xlsReaderProgram();
} // namespace Workbook
