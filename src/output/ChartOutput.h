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
// Asks where to save the document (SaveDialog: a name with the subject's
// code), writes it whole, opens it and tells the user where it is.  Returns
// the document's path, or an empty string when the user cancelled or it
// could not be written (the user has been told why).
QString exportToWord(ChartWindow *window);

// The names the report and the document propose: "pallora-12.pdf",
// "pallora16IR-12.docx"; the paired chart's carry both codes.
QString reportFileName(ChartWindow *window);
QString documentFileName(ChartWindow *window);

// How the document is opened (default: the system's handler); false when
// nothing could open it.
using DocumentOpener = std::function<bool(const QString &path)>;
void setDocumentOpener(DocumentOpener opener);

} // namespace ChartOutput
