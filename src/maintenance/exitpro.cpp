/*
 * Draws a frameless exit prompt with its own title bar, a backup check box and two picture
 * buttons, and ends or resumes the program from them. Each button is two labels in the same place,
 * one normal picture and one highlighted. The event filter swaps them as the mouse enters, only
 * the highlighted label takes a click, and mouseMoveEvent restores the normal ones once the mouse
 * is elsewhere. confirm() either opens the backup window when the box is checked, or closes the
 * databases and ends the program; cancel() calls the main-window function and closes. Three
 * half-second timers change the caption and copy it into the check box text.
 */
#include "maintenance/exitpro.h"

#include "maintenance/Frmbackup.h"
#include "maintenance/ProgramEnd.h"
#include "store/Database.h"
#include "store/Fonts.h"
#include "store/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace
{

// The two title colors make up the gradient of the drawn title bar and also mark the highlighted
// picture's frame and word.
const QColor TitleDark(0x1e, 0x3f, 0x6f), TitleLight(0x2b, 0x57, 0x97), Body(0xf4, 0xf6, 0xfb), Ink(0x1b, 0x2a, 0x41);

// A picture button: a sign in a circle and its word, normal or highlighted.
QPixmap buttonPicture(bool confirm, bool highlighted, const QSize &size)
{
    QPixmap pm(size);
    // The picture is filled with transparency so that the corners outside the rounded frame show
    // the window behind.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(pm.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(highlighted ? TitleLight : QColor(0x9a, 0xa7, 0xb8), highlighted ? 2 : 1));
    p.setBrush(highlighted ? QColor(0xd9, 0xe8, 0xfb) : QColor(0xe9, 0xed, 0xf3));
    p.drawRoundedRect(frame, 8, 8);

    // For a picture 52 px high, the circle is 36 px across, 8 px from the top and 12 px from the
    // right edge.
    const qreal d = size.height() - 16;
    const QRectF sign(size.width() - d - 12, 8, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(confirm ? QColor(0x2e, 0x9d, 0x4b) : QColor(0xd1, 0x34, 0x38));
    p.drawEllipse(sign);
    // The stroke is an eighth of the circle's width: 4.5 px when d is 36.
    p.setPen(QPen(Qt::white, d / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (confirm) {
        QPainterPath tick;
        // Tick points are fractions of the circle's size, so the sign scales with the picture.
        tick.moveTo(sign.left() + d * 0.25, sign.top() + d * 0.52);
        tick.lineTo(sign.left() + d * 0.43, sign.top() + d * 0.70);
        tick.lineTo(sign.left() + d * 0.76, sign.top() + d * 0.32);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.drawLine(
            QPointF(sign.left() + d * 0.25, sign.center().y()), QPointF(sign.right() - d * 0.25, sign.center().y()));
    }
    p.setPen(highlighted ? TitleDark : Ink);
    p.setFont(Fonts::nazanin(14, true));
    // The word is centred in the room left of the circle, from x = 12 to 8 px short of it.
    const QRectF text(12, 0, sign.left() - 20, size.height());
    p.drawText(text, Qt::AlignCenter, confirm ? QStringLiteral("تاييد") : QStringLiteral("انصراف"));
    return pm;
}

} // namespace

exitpro::exitpro(MainWindowFactory showMainWindow, QWidget *parent)
    : QWidget(parent)
    , m_showMainWindow(std::move(showMainWindow))
{
    setObjectName(QStringLiteral("exitpro"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // A tool window does not keep the program alive by itself; this one does.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(QStringLiteral("تهيه نسخه پشتيبان"));
    setLayoutDirection(Qt::RightToLeft);
    // Sizes are given in twips and converted by Twips, as for every child placed below.
    setFixedSize(Twips::rect(0, 0, 4665, 3045).size());
    setMouseTracking(true);

    m_check = new QCheckBox(QStringLiteral("تهيه نسخه پشتيبان"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    m_check->setFont(Fonts::nazanin(12, true));
    m_check->setGeometry(Twips::rect(240, 1230, 4185, 420));
    m_check->setChecked(false);

    // The confirm place lies on the right and the cancel place on the left; both are 1950 by 780
    // twips.
    const QRect confirmPlace = Twips::rect(2475, 1980, 1950, 780), cancelPlace = Twips::rect(240, 1980, 1950, 780);
    // Each place gets two labels, normal and highlighted, laid on top of one another.
    m_k1 = picture("k1", buttonPicture(true, false, confirmPlace.size()), confirmPlace);
    m_k2 = picture("k2", buttonPicture(true, true, confirmPlace.size()), confirmPlace);
    m_c1 = picture("c1", buttonPicture(false, false, cancelPlace.size()), cancelPlace);
    m_c2 = picture("c2", buttonPicture(false, true, cancelPlace.size()), cancelPlace);
    // At first only the normal pictures are visible.
    showNormalPictures();

    // The "×" at the left end of the drawn title bar closes the window as a
    // title bar's close box does: back to the program, as cancel.
    auto *closeBox = new QToolButton(this);
    closeBox->setObjectName(QStringLiteral("CloseBox"));
    closeBox->setText(QStringLiteral("×"));
    closeBox->setToolTip(QStringLiteral("بستن"));
    closeBox->setAutoRaise(true);
    closeBox->setCursor(Qt::PointingHandCursor);
    // NoFocus keeps the close box out of the keyboard focus chain.
    closeBox->setFocusPolicy(Qt::NoFocus);
    closeBox->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; font-size: 15px; }"
                                           "QToolButton:hover { background-color: #c42b1c; }"));
    const int titleHeight = Twips::toPx(420);
    // The box is the title's height and 6 px wider, at the left end, away from the right-aligned
    // title text.
    closeBox->setGeometry(0, 0, titleHeight + 6, titleHeight);
    connect(closeBox, &QToolButton::clicked, this, &exitpro::cancel);

    // Esc does what the confirm picture does.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &exitpro::confirm);

    // The caption alternates every half second and the check box shows it.
    m_timer1 = new QTimer(this);
    m_timer2 = new QTimer(this);
    m_timer3 = new QTimer(this);
    // n numbers the object names Timer1 to Timer3.
    int n = 1;
    for (QTimer *t : { m_timer1, m_timer2, m_timer3 }) {
        t->setObjectName(QStringLiteral("Timer%1").arg(n++));
        t->setInterval(500);
    }
    // Timers 1 and 2 hand over to each other: each one's slot sets its caption, starts the other
    // and stops itself.
    connect(m_timer1, &QTimer::timeout, this, [this] {
        setWindowTitle(QStringLiteral(" تهيه نسخه پشتيبان"));
        m_timer2->start();
        m_timer1->stop();
    });
    connect(m_timer2, &QTimer::timeout, this, [this] {
        setWindowTitle(QStringLiteral("پشتيبان گيري"));
        m_timer1->start();
        m_timer2->stop();
    });
    // Timer 3 runs on its own and copies whatever caption is current into the check box text twice
    // a second.
    connect(m_timer3, &QTimer::timeout, this, [this] { m_check->setText(windowTitle()); });
    for (QTimer *t : { m_timer1, m_timer2, m_timer3 })
        t->start();
}

QLabel *exitpro::picture(const char *name, const QPixmap &pixmap, const QRect &place)
{
    auto *l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(pixmap);
    l->setGeometry(place);
    // Mouse tracking delivers MouseMove with no button pressed, which the event filter installed
    // here needs for highlighting.
    l->setMouseTracking(true);
    l->installEventFilter(this);
    return l;
}

void exitpro::showNormalPictures()
{
    m_k1->show();
    m_c1->show();
    m_k2->hide();
    m_c2->hide();
}

bool exitpro::eventFilter(QObject *watched, QEvent *event)
{
    // Over a normal picture its highlighted one takes its place; only the
    // highlighted one takes the click.
    if ((watched == m_k1 || watched == m_c1)
        && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
        // Resetting first clears the other button's highlight when the mouse moves straight from
        // one button to the other.
        showNormalPictures();
        QLabel *normal = static_cast<QLabel *>(watched);
        QLabel *lit = watched == m_k1 ? m_k2 : m_c2;
        normal->hide();
        lit->show();
        // raise() puts the highlighted label above the normal one in the same place, so it
        // receives the events that follow.
        lit->raise();
    } else if ((watched == m_k2 || watched == m_c2) && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        // The release must fall inside the label, so pressing and then dragging off the picture
        // does nothing.
        if (me->button() == Qt::LeftButton
            && static_cast<QWidget *>(watched)->rect().contains(me->position().toPoint())) {
            if (watched == m_k2)
                confirm();
            else
                cancel();
            // Returning true consumes the release.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void exitpro::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over a picture reach here too (a picture does not take them).
    QWidget *under = childAt(event->position().toPoint());
    // Any position not over one of the four labels, the check box and close box included, drops
    // the highlight.
    if (under != m_k1 && under != m_k2 && under != m_c1 && under != m_c2)
        showNormalPictures();
    QWidget::mouseMoveEvent(event);
}

void exitpro::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Body);
    // The title band is 420 twips high, the same height as the close box.
    const QRect title(0, 0, width(), Twips::toPx(420));
    QLinearGradient g(title.topLeft(), title.bottomLeft());
    g.setColorAt(0, TitleLight);
    g.setColorAt(1, TitleDark);
    p.fillRect(title, g);
    p.setPen(Qt::white);
    p.setFont(Fonts::titr(11));
    // AlignAbsolute keeps the text at the right edge whatever the layout direction.
    p.drawText(title.adjusted(8, 0, -10, 0), Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute,
        QStringLiteral("خروج از برنامه"));

    p.setPen(Ink);
    p.setFont(Fonts::nazanin(12, true));
    p.drawText(Twips::rect(120, 510, 4425, 660),
        Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute | Qt::TextWordWrap,
        QStringLiteral("آيا براي خروج از برنامه مطمئن هستيد؟"));
    p.setPen(QPen(QColor(0x9a, 0xa7, 0xb8), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1 px border on whole pixels.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void exitpro::confirm()
{
    if (m_check->isChecked()) {
        // The backup window deletes itself when closed; this window is only hidden, not closed,
        // while the backup window takes over.
        auto *backup = new Frmbackup;
        backup->setAttribute(Qt::WA_DeleteOnClose);
        backup->show();
        backup->activateWindow();
        hide();
        return;
    }
    // The databases are closed before this window closes and before ProgramEnd::now() ends the
    // program.
    Database::closeAll();
    close();
    ProgramEnd::now();
}

void exitpro::cancel()
{
    // If the function is empty, the window just closes.
    if (m_showMainWindow)
        m_showMainWindow();
    close();
}
