/*
 * A focusable sheet row: a label with three ChoiceButtons, laid out in a line for an item or
 * stacked with captions for a practice row. The buttons never take the focus, so keys reach the
 * row's keyPressEvent, which turns digits or letters into a choice and arrows into move or page
 * requests for the dialog. Clicks and keys mark the buttons first and then emit chosen; Delete,
 * Backspace and a double-click unmark them and emit cleared. A focused row is painted with a
 * yellow overlay and a border.
 */
#include "capture/SheetItemRow.h"

#include "capture/ChoiceButton.h"
#include "store/AnswerValue.h"
#include "store/Fonts.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace
{
// Row and choice colours of the paper sheet.
const char *RowColour = "#c0c0ff";
// The third entry is null, so the third button keeps its default style.
const char *ChoiceColours[] = { "#80ff80", "#ff80ff", nullptr };
} // namespace

SheetItemRow::SheetItemRow(const QString &label, const QStringList &captions, QWidget *parent)
    : QFrame(parent)
    , m_label(new QLabel(label, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("SheetItemRow { background-color: %1; border-radius: 2px; }"
                                 " QLabel { background: transparent; }")
                      .arg(QLatin1String(RowColour)));
    m_label->setFont(Fonts::nazanin(10, true));
    m_label->setAlignment(Qt::AlignCenter);
    // A non-empty caption list makes a practice row: buttons stacked vertically, an 18 px
    // top-aligned label and no fixed row size.
    const bool practice = !captions.isEmpty();
    QBoxLayout *box = practice ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 1, 2, 1);
    outer->setSpacing(2);
    m_label->setFixedWidth(practice ? 18 : LabelWidth);
    outer->addWidget(m_label, 0, practice ? Qt::AlignTop : Qt::Alignment());
    outer->addLayout(box, 1);
    box->setSpacing(2);
    box->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < 3; ++c) {
        auto *b = new ChoiceButton(practice ? captions.value(c) : QString(), this);
        b->setReportsDoubleClick(true); // a double-click clears the answer
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(Fonts::nazanin(practice ? 8 : 9, true));
        if (ChoiceColours[c])
            b->setStyleSheet(
                QStringLiteral("ChoiceButton { background-color: %1; }").arg(QLatin1String(ChoiceColours[c])));
        if (practice) {
            b->setFixedHeight(RowHeight);
        } else {
            b->setFixedSize(ButtonWidth, RowHeight - 2);
        }
        // The row takes the focus before choosing, so arrow keys and typed answers continue from
        // the row just clicked.
        connect(b, &ChoiceButton::clicked, this, [this, c] {
            setFocus(Qt::MouseFocusReason);
            choose(c);
        });
        connect(b, &ChoiceButton::doubleClicked, this, [this] {
            setFocus(Qt::MouseFocusReason);
            mark(-1);
            emit cleared();
        });
        box->addWidget(b);
        m_buttons << b;
    }
    // Item rows are fixed to ItemRowWidth, the width SheetPage's column header uses, so the header
    // letters line up over the buttons.
    if (!practice)
        setFixedSize(ItemRowWidth, RowHeight);
}

void SheetItemRow::mark(int choice)
{
    ChoiceButton::mark(m_buttons, choice);
}

void SheetItemRow::choose(int choice)
{
    mark(choice);
    emit chosen(choice);
}

QString SheetItemRow::keyHelp()
{
    QStringList lines { QStringLiteral("ورود پاسخ با صفحه کليد") };
    for (int choice = 0; choice < 3; ++choice)
        lines << AnswerValue::keyLine(choice, AnswerValue::Digits::Sheet);
    lines << QStringLiteral("کليدهاي a و b و c هم پذيرفته مي شود")
          << QStringLiteral("(پس از هر پاسخ سؤال بعدي انتخاب مي شود)")
          << QStringLiteral("پاک کردن پاسخ: Delete يا دوبار کليک") << QStringLiteral("سؤال بعدي / قبلي: ↓ يا Enter / ↑")
          << QStringLiteral("ستون کناري: ← / →") << QStringLiteral("صفحه بعدي / قبلي: PageDown / PageUp");
    return lines.join(QLatin1Char('\n'));
}

// Only single-character key texts are considered; anything else, including an empty text, gives
// -1.
int SheetItemRow::choiceForKey(const QString &text)
{
    if (text.size() != 1)
        return -1;
    // A digit as on the paper sheet (1 = الف), or ب, ج.
    const int choice = AnswerValue::choiceOf(text, AnswerValue::Digits::Sheet);
    if (choice != AnswerValue::NoChoice)
        return choice;
    // The key that begins الف, and a, b, c on a Latin keyboard.
    switch (text.front().unicode()) {
    case 0x0627:
    case 0x0622:
    case 'a':
    case 'A':
        return 0;
    case 'b':
    case 'B':
        return 1;
    case 'c':
    case 'C':
        return 2;
    default:
        return -1;
    }
}

void SheetItemRow::keyPressEvent(QKeyEvent *event)
{
    const bool rtl = isRightToLeft();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit moveRequested(1);
        return;
    case Qt::Key_Up:
        emit moveRequested(-1);
        return;
    // ±20 moves to the same place in the next or previous column of 20 rows. With right-to-left
    // layout Left goes to the higher items, e.g. from item 5 to item 25.
    case Qt::Key_Left: // the columns run right to left
        emit moveRequested(rtl ? 20 : -20);
        return;
    case Qt::Key_Right:
        emit moveRequested(rtl ? -20 : 20);
        return;
    case Qt::Key_PageDown:
        emit pageRequested(1);
        return;
    case Qt::Key_PageUp:
        emit pageRequested(-1);
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        mark(-1);
        emit cleared();
        return;
    default:
        break;
    }
    const int choice = choiceForKey(event->text());
    // Key combinations with Ctrl or Alt go to the base class, so they are not taken as answers.
    if (choice < 0 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QFrame::keyPressEvent(event);
        return;
    }
    choose(choice);
    // After a typed answer the next row is requested, so a clerk can type a whole sheet without
    // arrows.
    emit moveRequested(1);
}

// A click on the label or the row background also gives the row the focus.
void SheetItemRow::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    QFrame::mousePressEvent(event);
}

void SheetItemRow::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    // Repainting on focus in and out draws or removes the focus highlight.
    update();
}

void SheetItemRow::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    update();
}

void SheetItemRow::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // The overlay is drawn on top of the styled background, only while the row has the focus.
    if (!hasFocus())
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 230, 80, 150));
    p.setPen(QPen(QColor(20, 40, 140), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}
