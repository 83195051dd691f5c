/*
 * Builds the paper version of a chart sheet from a copy of the sheet passed in, which stays
 * untouched; image hands whatever sheet it is given to ProfileRenderer.
 */
#include "output/ChartPicture.h"

#include "profile/ProfileRenderer.h"

namespace ChartPicture
{

ProfileSheet prepared(const ProfileSheet &onScreen, Use use)
{
    ProfileSheet s = onScreen;
    s.showCaveat = false; // the report and the document write it out
    if (s.kind == ProfileSheet::Paired) {
        s.background = Qt::white;
        s.showSummaries = use == ForDocument;
    } else {
        s.showHeader = false;
        s.printColours = true;
    }
    return s;
}

QImage image(const ProfileSheet &prepared, double scale)
{
    return ProfileRenderer::image(prepared, scale);
}

} // namespace ChartPicture
