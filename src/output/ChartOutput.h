#pragma once

#include "output/ProfileReport.h"
#include "output/WordExport.h"

#include <QString>
#include <functional>

class ChartWindow;
class ReportPreview;

// "پرينت" and "خروجي Word " of the chart windows.  The chart is drawn off
// screen from what the window shows, prepared for paper; the window itself
// is never changed, so a covered or minimised window gives the same pages.
namespace ChartOutput
{

// The profile report of what the window shows.
ProfileReport profileReport(ChartWindow *window);
// Opens the print preview of the report.
ReportPreview *print(ChartWindow *window);

// The document of what the window shows.
WordExport::Content documentContent(ChartWindow *window);
// Writes the document into the documents folder (never over an existing
// one), the chart picture into the data folder, opens the document and
// tells the user where it is.  Returns the document's path, or an empty
// string when it could not be written (the user has been told why).
QString exportToWord(ChartWindow *window);

// How the document is opened (default: the system's handler); false when
// nothing could open it.
using DocumentOpener = std::function<bool(const QString &path)>;
void setDocumentOpener(DocumentOpener opener);
// Where documents go (default: the user's documents folder).
void setDocumentsFolder(const QString &folder);

} // namespace ChartOutput
