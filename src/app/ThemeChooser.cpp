/*
 * Lets the user pick a numbered skin theme for a target widget. Every change of the number field's
 * text goes through numberChanged, which keeps the digits and clamps them to 1..SkinTheme::Count.
 * Once the text is already in that form, it applies the theme to the target and writes the number
 * to the data folder. open starts from the number in the target's skinName property; the previous
 * and next buttons step the number and rely on that clamp.
 */
#include "app/ThemeChooser.h"

#include "app/ApplyWindowSkin.h"
#include "app/CaptionLabel.h"
#include "app/Prompts.h"
#include "store/DataFolder.h"
#include "store/Fonts.h"
#include "store/SkinTheme.h"
#include "store/TextRules.h"
#include "store/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

ThemeChooser::ThemeChooser(QWidget *skinTarget, QWidget *parent)
    : QFrame(parent)
    , m_target(skinTarget)
{
    setObjectName(QStringLiteral("Frame6"));
    setProperty("skinPanel", true);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setGeometry(Twips::rect(3015, 1080, 3690, 2415));
    hide();

    auto *caption = new QLabel(QStringLiteral("شماره تم انتخاب شده"), this);
    caption->setObjectName(QStringLiteral("LabelThema"));
    caption->setFont(Fonts::nazanin(12, true));
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(Twips::rect(120, 150, 3450, 450));

    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Txtthema"));
    m_number->setFont(Fonts::nazanin(14, true));
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setGeometry(Twips::rect(1245, 720, 1200, 510));
    m_number->installEventFilter(this);
    // textChanged fires for setText as well, so typing, stepping and open all go through
    // numberChanged.
    connect(m_number, &QLineEdit::textChanged, this, &ThemeChooser::numberChanged);

    struct Button {
        const char *name;
        QString caption;
        int left;
    };
    // Right to left: previous, next, leave.
    const Button buttons[] = { { "CmdThemePrevious", QStringLiteral("قبلي"), 2430 },
        { "CmdThemeNext", QStringLiteral("بعدي"), 1290 }, { "CmdThemeExit", QStringLiteral("خروج"), 150 } };
    for (const Button &b : buttons) {
        auto *button = new QPushButton(b.caption, this);
        button->setObjectName(QLatin1String(b.name));
        button->setFont(Fonts::nazanin(12, true));
        button->setAutoDefault(false);
        button->setGeometry(Twips::rect(b.left, 1545, 1110, 570));
    }
    // The buttons are found again by the object names given in the loop above.
    connect(findChild<QPushButton *>(QStringLiteral("CmdThemePrevious")), &QPushButton::clicked, this,
        [this] { step(-1); });
    connect(findChild<QPushButton *>(QStringLiteral("CmdThemeNext")), &QPushButton::clicked, this, [this] { step(1); });
    // Leaving only hides the panel; every change has already been applied and stored.
    connect(findChild<QPushButton *>(QStringLiteral("CmdThemeExit")), &QPushButton::clicked, this, &QWidget::hide);
}

void ThemeChooser::open()
{
    show();
    raise();
    const QString kept = m_target->property("skinName").toString();
    // A kept name whose leading number falls outside 1..Count falls back to DefaultNumber.
    const int n = TextRules::leadingNumber(kept);
    const QString number = QString::number(n >= 1 && n <= SkinTheme::Count ? n : SkinTheme::DefaultNumber);
    // Showing the kept number applies and stores it, like any change.
    if (m_number->text() == number)
        numberChanged(number);
    else
        m_number->setText(number);
    m_number->setFocus();
}

void ThemeChooser::step(int by)
{
    // Stepping past either end is clamped: next from Count gives Count+1, which numberChanged
    // turns back into Count and applies again.
    m_number->setText(QString::number(TextRules::leadingNumber(m_number->text()) + by));
}

// Only digits are typed; Backspace and every other character are refused.
// Delete, the arrows and the clipboard keys keep working.
bool ThemeChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_number && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl and Alt combinations pass, so clipboard shortcuts keep working.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const QString text = key->text();
        // Persian digits pass here too, since TextRules::isDigit accepts them; numberChanged turns
        // them into ASCII.
        if (key->key() == Qt::Key_Backspace
            || (!text.isEmpty() && text.front().isPrint() && !TextRules::isDigit(text.front()))) {
            QApplication::beep();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void ThemeChooser::numberChanged(const QString &text)
{
    // Pasted text keeps only its digits; an emptied field waits for a number.
    QString digits;
    // For example "۱۲" becomes "12".
    for (const QChar c : TextRules::toAsciiDigits(text))
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.isEmpty()) {
        // Clearing the text makes this run once more with empty text, which then just returns.
        if (!text.isEmpty())
            m_number->setText(QString());
        return;
    }
    const double value = TextRules::leadingValue(digits);
    // For example "0" becomes 1, and a number above Count becomes Count.
    const int n = value < 1 ? 1 : value > SkinTheme::Count ? SkinTheme::Count : int(value);
    const QString number = QString::number(n);
    // Typed "07" gives "7", which differs, so the field is rewritten and only that second pass
    // applies the theme.
    if (text != number) {
        m_number->setText(number); // runs this rule again with the clamped number
        return;
    }
    const QString folder = DataFolder::current();
    // The theme is applied before it is stored, so a failed write still leaves it in effect for
    // this session.
    ApplySkinTheme(m_target, SkinTheme::load(folder, number), number);
    QString error;
    if (!SkinTheme::writeCurrent(folder, n, &error))
        Prompts::message(this, QMessageBox::Warning, QStringLiteral("تغيير تم برنامه"),
            QStringLiteral("شماره تم در فايل skin.txt ذخيره نشد؛ پنجره ها در نوبت بعد تم قبلي را مي گيرند.\n%1")
                .arg(error));
}
