/*
 * Line profile window: it registers five second-order labels and sixteen LblN2 sten labels, then
 * draws the polyline from the Text2 stens and copies them into LblN2. The generator gets the
 * sixteen stens followed by the five second-order values.
 */
#include "profile/frm3.h"

#include <QLabel>

namespace
{
const QStringList SecondOrderHolders { "LblA", "LblB", "LblC", "LblD", "LblE" };
}

frm3::frm3(QWidget *scoringWindow, QWidget *parent)
    : ProfileWindow(ProfileSheet::Line, true, true, QRect(270, 180, 9960, 8925), scoringWindow, parent)
{
    setObjectName(QStringLiteral("frm3"));
    for (const QString &name : SecondOrderHolders)
        addLabel(name);
    for (int k = 0; k < 16; ++k)
        addLabel(QStringLiteral("LblN2(%1)").arg(k));
}

void frm3::drawProfile()
{
    QStringList second;
    for (const QString &name : SecondOrderHolders)
        second << holderText(name);
    const QStringList stens = holderTexts(QStringLiteral("Text2"), 0, 16);
    m_sheet.layout.drawLine(stens, second);
    // Each sten is written into its LblN2(k) label; interpretationValues reads the stens from
    // these labels, not from Text2.
    for (int k = 0; k < 16; ++k)
        if (auto *l = findChild<QLabel *>(QStringLiteral("LblN2(%1)").arg(k)))
            l->setText(stens[k]);
    // The sheet keeps the same two lists that were just drawn.
    m_sheet.stens = stens;
    m_sheet.secondOrder = second;
}

QStringList frm3::interpretationValues() const
{
    QStringList values = holderTexts(QStringLiteral("LblN2"), 0, 16);
    for (const QString &name : SecondOrderHolders)
        values << holderText(name);
    return values;
}
