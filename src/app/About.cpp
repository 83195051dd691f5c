/*
 * Builds the frameless about dialog: a painted background label, the credit labels, the read-only
 * Text1 sentence and an exit button, all placed in twips and converted by Twips. AboutAnimation
 * holds every piece of moving state, and the dialog only copies it onto widgets. AboutTicks
 * signals drive three private slots, and each slot first advances the animation and then updates
 * the label colours, the label texts and positions, or the sentence. AboutTimerTicks produces
 * those signals from three QTimers, while tests can pass their own AboutTicks and emit the signals
 * by hand.
 */
#include "app/About.h"

#include "store/Fonts.h"
#include "store/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace
{
// The dialog's size in twips; HeightTwips also goes to AboutAnimation as the window height that
// recycled labels restart from.
constexpr int WidthTwips = 8430;
constexpr int HeightTwips = 7200;

// The background: an evening gradient with a sixteen-bar profile rising
// faintly along the bottom and the program's name at the top.
QPixmap background(const QSize &size)
{
    // The gradient fillRect covers the whole pixmap, so none of its uninitialised content shows
    // through.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x12, 0x3a, 0x5e));
    sky.setColorAt(0.6, QColor(0x1f, 0x5f, 0x73));
    sky.setColorAt(1, QColor(0x2c, 0x7a, 0x7b));
    p.fillRect(pm.rect(), sky);

    // Soft circles of light.
    const struct {
        double x, y, r;
    } glows[] = { { 0.15, 0.2, 0.22 }, { 0.85, 0.35, 0.3 }, { 0.5, 0.75, 0.35 } };
    // Centres and radii are fractions of the pixmap, and the radius uses the width on both axes so
    // each glow stays circular.
    for (const auto &g : glows) {
        const QPointF c(g.x * size.width(), g.y * size.height());
        QRadialGradient rg(c, g.r * size.width());
        rg.setColorAt(0, QColor(255, 255, 255, 45));
        rg.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(rg);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, g.r * size.width(), g.r * size.width());
    }

    // Sixteen bars and the line through their tops.
    const int stens[16] = { 5, 7, 4, 6, 8, 5, 3, 6, 7, 4, 5, 8, 6, 4, 7, 5 };
    // Each of the 16 slots is width/16 wide, with its bar taking the middle 60% (offset 20%), and
    // bar height is sten × 2.8% of the height above a base 6 px from the bottom: at 500 px high, a
    // sten of 8 gives 8 × 14 = 112 px.
    const double slot = size.width() / 16.0;
    const double base = size.height() - 6;
    const double unit = size.height() * 0.028;
    QPainterPath line;
    for (int i = 0; i < 16; ++i) {
        const double h = stens[i] * unit;
        const QRectF bar(i * slot + slot * 0.2, base - h, slot * 0.6, h);
        p.fillRect(bar, QColor(255, 255, 255, 70));
        const QPointF top(bar.center().x(), bar.top());
        // The first top starts the path and the rest extend it, giving one polyline across the
        // bars.
        i == 0 ? line.moveTo(top) : line.lineTo(top);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x12, 0x3a, 0x5e, 150), 2));
    p.drawPath(line);

    // The name stays above the highest place the credits reach.
    p.setPen(QColor(255, 255, 255, 235));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 24, QFont::Bold));
    p.drawText(QRect(0, 8, size.width(), 50), Qt::AlignCenter | Qt::AlignAbsolute, QStringLiteral("Pallora"));
    return pm;
}
} // namespace

// Each timer is a child of this object and is deleted with it; a timeout emits the matching
// AboutTicks signal directly. Each call creates three more timers.
void AboutTimerTicks::start()
{
    const struct {
        int ms;
        void (AboutTicks::*signal)();
    } timers[]
        = { { 700, &AboutTicks::colourTick }, { 55, &AboutTicks::scrollTick }, { 16, &AboutTicks::squeezeTick } };
    for (const auto &t : timers) {
        auto *timer = new QTimer(this);
        timer->setInterval(t.ms);
        connect(timer, &QTimer::timeout, this, t.signal);
        timer->start();
    }
}

QStringList About::creditLines()
{
    // The version line is built from the PALLORA_VERSION_MAJOR and PALLORA_VERSION_MINOR macros.
    return { QStringLiteral("نام نرم افزار:"), QStringLiteral("Pallora"),
        QStringLiteral("نسخه %1.%2").arg(PALLORA_VERSION_MAJOR).arg(PALLORA_VERSION_MINOR),
        QStringLiteral("ساخته شده با C++ / Qt"), QStringLiteral("پروانه: GNU GPL نسخه 3 يا بالاتر"),
        QStringLiteral("قلم ها: Nazli و Titr"), QStringLiteral("از قلم هاي آزاد فارسي وب (GPL)"),
        QStringLiteral("آزمون شخصيت شانزده عاملي") };
}

QString About::creditSentence()
{
    return QStringLiteral("نرم افزار Pallora با C++ / Qt ساخته شده است");
}

// A null ticks falls back to AboutTimerTicks; the securely seeded generator is handed to every
// colourTick for label 3's random colour.
About::About(QWidget *parent, AboutTicks *ticks)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_animation(creditLines(), creditSentence(), HeightTwips)
    , m_ticks(ticks ? ticks : new AboutTimerTicks)
    , m_random(QRandomGenerator::securelySeeded())
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("about"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    const QRect place = Twips::rect(2000, 1200, WidthTwips, HeightTwips);
    setFixedSize(place.size());
    move(place.topLeft());

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(rect());
    // Painted after setFixedSize so the picture matches the dialog's final size.
    picture->setPixmap(background(size()));

    QFont labelFont(QStringLiteral("Arial"), 16, QFont::Bold);
    // The fractional size replaces the 16 given to the constructor.
    labelFont.setPointSizeF(15.75);
    for (int i = 0; i < AboutAnimation::LabelCount; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setFont(labelFont);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setLayoutDirection(Qt::RightToLeft);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        m_labels[i] = l;
        // Placing each label as it is created makes it start at the animation's initial text and
        // top.
        placeLabel(i);
    }

    m_sentence = new QLineEdit(m_animation.sentence(), this);
    m_sentence->setObjectName(QStringLiteral("Text1"));
    m_sentence->setReadOnly(true);
    m_sentence->setAlignment(Qt::AlignCenter);
    m_sentence->setFrame(false);
    m_sentence->setFocusPolicy(Qt::NoFocus);
    m_sentence->setFont(Fonts::nazanin(12, true));
    m_sentence->setStyleSheet(QStringLiteral("color: #000080; background: rgba(255, 255, 255, 170);"));
    m_sentence->setGeometry(Twips::rect(600, 6180, 7230, 390));

    auto *exit = new QPushButton(QStringLiteral("خروج"), this);
    exit->setObjectName(QStringLiteral("Command1"));
    exit->setFont(Fonts::nazanin(12, true));
    exit->setGeometry(Twips::rect(3540, 6660, 1350, 435));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    // setParent makes the dialog own the ticks object, including one passed in; the signals are
    // connected before start so no tick goes unhandled.
    m_ticks->setParent(this);
    connect(m_ticks, &AboutTicks::colourTick, this, &About::colourTick);
    connect(m_ticks, &AboutTicks::scrollTick, this, &About::scrollTick);
    connect(m_ticks, &AboutTicks::squeezeTick, this, &About::squeezeTick);
    m_ticks->start();
}

// Text and size change only when the animation's text differs, so the 55 ms scroll does not resize
// unchanged labels; each label is then centred horizontally at its top converted from twips.
void About::placeLabel(int i)
{
    QLabel *l = m_labels[i];
    if (l->text() != m_animation.text(i)) {
        l->setText(m_animation.text(i));
        l->adjustSize();
    }
    l->move((width() - l->width()) / 2, Twips::toPx(m_animation.top(i)));
}

// Only the first and third labels change colour, through their style sheets.
void About::colourTick()
{
    m_animation.colourTick(m_random);
    m_labels[0]->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(m_animation.label1Colour().name()));
    m_labels[2]->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(m_animation.label3Colour().name()));
}

void About::scrollTick()
{
    m_animation.scrollTick();
    for (int i = 0; i < AboutAnimation::LabelCount; ++i)
        placeLabel(i);
}

// Text1 is rewritten only when squeezeTick reports that the sentence changed.
void About::squeezeTick()
{
    if (m_animation.squeezeTick())
        m_sentence->setText(m_animation.sentence());
}
