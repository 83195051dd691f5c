/*
 * Bar profile window: reads the Text2 sten holders into the sheet, and the layout turns each sten
 * into a bar length. The same holder values feed the interpretation.
 */
#include "profile/Frm2.h"

Frm2::Frm2(QWidget *scoringWindow, QWidget *parent)
    : ProfileWindow(ProfileSheet::Bar, false, false, QRect(1215, 180, 8745, 7440), scoringWindow, parent)
{
    setObjectName(QStringLiteral("Frm2"));
}

void Frm2::drawProfile()
{
    m_sheet.stens = holderTexts(QStringLiteral("Text2"), 0, 16);
    m_sheet.layout.drawBars(m_sheet.stens);
}

QStringList Frm2::interpretationValues() const
{
    return holderTexts(QStringLiteral("Text2"), 0, 16);
}
