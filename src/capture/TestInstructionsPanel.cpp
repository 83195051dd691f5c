/*
 * Builds the instructions panel from top to bottom in one vertical layout. It shows the practice
 * heading, then each practice statement followed by a row of three choice buttons, then the lead
 * paragraph and the numbered points. A stretch pushes the centred continue button to the bottom.
 * Each button's click becomes practiceChosen(row, choice), with both indices fixed when the button
 * is made. The buttons are kept per row in m_rows, which practiceButtons() reads.
 */
#include "capture/TestInstructionsPanel.h"

#include "capture/ChoiceButton.h"
#include "capture/TestMaterial.h"
#include "store/Fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Every text of the panel goes through here, so all of it wraps and sits against the right edge.
// AlignAbsolute keeps "right" as the right edge even under a right-to-left layout direction.
QLabel *paragraph(const QString &text, const QFont &font, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(font);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}
} // namespace

TestInstructionsPanel::TestInstructionsPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame2"));
    setFrameShape(QFrame::StyledPanel);
    // Opaque, over the item area, in the window's own colour, as its texts expect.
    setProperty("skinWindowFill", true);
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, 8, 14, 8);
    v->setSpacing(3);

    const QFont bold = Fonts::nazanin(12, true);
    const QFont plain = Fonts::nazanin(11, true);
    // The panel's texts and captions all come from TestMaterial, so a text is changed there, not
    // here.
    v->addWidget(paragraph(TestMaterial::practiceHeading(), bold, this));

    const auto &items = TestMaterial::practiceItems();
    // The row index is the item's position in practiceItems(), and it is the row that
    // practiceChosen reports.
    for (int row = 0; row < items.size(); ++row) {
        v->addWidget(paragraph(items[row].statement, plain, this));
        auto *h = new QHBoxLayout;
        h->setContentsMargins(24, 0, 0, 0);
        QList<ChoiceButton *> buttons;
        // Reads choices[0..2], so every practice item must carry at least three captions.
        for (int choice = 0; choice < 3; ++choice) {
            auto *b = new ChoiceButton(items[row].choices[choice], this);
            // Each name joins the item's column letter with the choice index, e.g. "OptA(0)" for
            // the first choice of item A.
            b->setObjectName(QStringLiteral("Opt%1(%2)").arg(items[row].column).arg(choice));
            b->setFont(plain);
            b->setMinimumHeight(26);
            // Row and choice are captured by value, so each button reports its own place: the last
            // button of the second row emits (1, 2).
            connect(b, &ChoiceButton::clicked, this, [this, row, choice] { emit practiceChosen(row, choice); });
            buttons << b;
            h->addWidget(b, 1);
        }
        v->addLayout(h);
        m_rows << buttons;
    }
    v->addSpacing(4);
    v->addWidget(paragraph(TestMaterial::instructionsLead(), bold, this));
    for (const QString &point : TestMaterial::fourPoints()) {
        auto *p = paragraph(point, plain, this);
        // The points are indented like the button rows, under the bold lead paragraph.
        p->setContentsMargins(24, 0, 0, 0);
        v->addWidget(p);
    }
    v->addStretch(1);
    m_continue = new QPushButton(QStringLiteral("ادامه"), this);
    m_continue->setObjectName(QStringLiteral("Command3"));
    m_continue->setFont(bold);
    // Auto-default lets the keyboard's Enter press the continue button while it has focus.
    m_continue->setAutoDefault(true);
    m_continue->setMinimumSize(130, 34);
    v->addWidget(m_continue, 0, Qt::AlignHCenter);
}
