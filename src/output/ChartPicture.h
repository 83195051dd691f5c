#pragma once

#include "profile/ProfileSheet.h"

#include <QImage>

// The chart as it goes onto paper or into a document: the window's picture
// without buttons, header strip or panel.  The bar profile takes its paper
// colours, the paired chart a white background; the paired chart keeps its
// two summary lines in the document picture only.
namespace ChartPicture
{

enum Use { ForPrint, ForDocument };

ProfileSheet prepared(const ProfileSheet &onScreen, Use use);

// The picture at the screen's resolution times scale (a document takes at
// least twice the screen's resolution).
QImage image(const ProfileSheet &prepared, double scale);

} // namespace ChartPicture
