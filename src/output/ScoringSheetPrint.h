#pragma once

#include "output/ScoringSheet.h"

class QWidget;
class ReportPreview;

// "پرينت" of the scoring window: the scoring sheet filled with the texts
// its boxes show (saved or not; nothing is recomputed), in the print
// preview.
namespace ScoringSheetPrint
{

ScoringSheet fromWindow(const QWidget *scoringWindow);
ReportPreview *open(const QWidget *scoringWindow);

} // namespace ScoringSheetPrint
