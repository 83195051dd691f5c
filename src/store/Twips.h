#pragma once

#include <QRect>

// Window and chart geometry is given in twips (1440 per inch).  The screen
// is laid out at 15 twips per pixel (96 dots per inch).
namespace Twips
{

constexpr int PerPixel = 15;

constexpr int toPx(int twips)
{
    return (twips + (twips >= 0 ? PerPixel / 2 : -PerPixel / 2)) / PerPixel;
}

inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPx(left), toPx(top), toPx(width), toPx(height));
}

} // namespace Twips
