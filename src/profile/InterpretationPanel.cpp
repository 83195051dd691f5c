/*
 * Panel holding the interpretation editor and four buttons, whose clicks are passed on as signals
 * for the owning window to handle. Text goes in through setText() and comes out through text(),
 * both of which normalise line breaks. resizeEvent() puts the editor above a single button row
 * that runs from the right edge leftward.
 */
#include "profile/InterpretationPanel.h"

#include "store/Fonts.h"
#include "store/Twips.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>

InterpretationPanel::InterpretationPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FramTaf"));
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    // The selector names FramTaf, so the green background applies only to this frame. The editor
    // is itself a QFrame and keeps its own colour.
    setStyleSheet(QStringLiteral("QFrame#FramTaf { background-color: rgb(116,211,179); }"
                                 "QPushButton { background-color: rgb(255,224,192); color: black;"
                                 " border: 1px solid rgb(150,120,90); border-radius: 3px; }"
                                 "QPushButton:hover { background-color: rgb(255,236,214); }"
                                 "QPlainTextEdit { background-color: rgb(192,255,255); color: black; }"));

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("Txttaf1"));
    m_editor->setLayoutDirection(Qt::RightToLeft);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f = Fonts::nazanin(14, true);
    // The size is set fractionally after the font is made, giving 14.25 pt instead of 14.
    f.setPointSizeF(14.25);
    m_editor->setFont(f);
    QTextOption opt = m_editor->document()->defaultTextOption();
    opt.setTextDirection(Qt::RightToLeft);
    // AlignAbsolute pins the text to the right edge whatever the layout direction.
    opt.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_editor->document()->setDefaultTextOption(opt);

    // The connects below rely on this order of m_buttons, and resizeEvent places the buttons right
    // to left in the same order.
    const QList<QPair<QString, QString>> buttons { { QStringLiteral("Cmdexit2"), QStringLiteral("بستن") },
        { QStringLiteral("CmdSave"), QStringLiteral("ذخيره تفسير") },
        { QStringLiteral("CmdTafalt"), QStringLiteral("تفسير ذخيره شده") },
        { QStringLiteral("CmdTafneu"), QStringLiteral("تفسير جديد") } };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(b.second, this);
        button->setObjectName(b.first);
        button->setFont(Fonts::nazanin(12, true));
        button->setAutoDefault(false);
        m_buttons << button;
    }
    connect(m_buttons[0], &QPushButton::clicked, this, &InterpretationPanel::closeClicked);
    connect(m_buttons[1], &QPushButton::clicked, this, &InterpretationPanel::saveClicked);
    connect(m_buttons[2], &QPushButton::clicked, this, &InterpretationPanel::loadClicked);
    connect(m_buttons[3], &QPushButton::clicked, this, &InterpretationPanel::generateClicked);
}

QString InterpretationPanel::text() const
{
    // First every CRLF, lone CR or LF is reduced to LF, then each LF becomes CRLF. Collapsing
    // first keeps an existing CRLF from turning into CR CR LF. For example, "a\rb\r\nc" becomes
    // "a\r\nb\r\nc".
    QString t = m_editor->toPlainText();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void InterpretationPanel::setText(const QString &t)
{
    QString plain = t;
    // All breaks are reduced to LF before the editor receives the text, the counterpart of what
    // text() does.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_editor->setPlainText(plain);
}

void InterpretationPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Sizes are in twips, converted to pixels: a 120 margin, and buttons 1800 wide and 480 high
    // with 150 between them.
    const int margin = Twips::toPx(120);
    const int bh = Twips::toPx(480), bw = Twips::toPx(1800), gap = Twips::toPx(150);
    const int by = height() - margin - bh;
    // The editor spans the width inside the margins and ends one margin above the button row.
    m_editor->setGeometry(margin, margin, width() - 2 * margin, by - 2 * margin);
    int right = width() - margin; // the buttons run from the right edge
    for (QPushButton *b : m_buttons) {
        b->setGeometry(right - bw, by, bw, bh);
        right -= bw + gap;
    }
}
