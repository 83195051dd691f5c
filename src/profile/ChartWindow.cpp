/*
 * Base of the chart windows: builds a fixed-size window from the kind's design size in twips, a
 * canvas that paints m_sheet, and hidden holders the scoring window fills by object name.
 * drawChart() runs the subclass's draw() to rebuild m_sheet from those holders, repaints the
 * canvas and emits drawn(). It runs on every showing and every activation. Print and Word export
 * hand this window to ChartOutput. An accepted close shows the scoring window again while that
 * window still exists.
 */
#include "profile/ChartWindow.h"

#include "output/ChartOutput.h"
#include "output/ChartPicture.h"
#include "profile/ChartCanvas.h"
#include "profile/ProfileRenderer.h"
#include "store/Fonts.h"
#include "store/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

ChartWindow::ChartWindow(ProfileSheet::Kind kind, QWidget *scoringWindow, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_scoring(scoringWindow)
{
    // The canvas and placeButtons() read the kind from m_sheet, so it is set before either is
    // used.
    m_sheet.kind = kind;
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    const QSize design = ProfileRenderer::designSize(kind);
    // Design sizes are in twips. The window cannot be resized, so the canvas geometry taken once
    // from rect() stays correct.
    setFixedSize(Twips::toPx(design.width()), Twips::toPx(design.height()));
    move(Twips::toPx(2340), Twips::toPx(765));
    setFont(Fonts::nazanin(12, true));

    // The canvas keeps a pointer to m_sheet, which is a member and lives exactly as long as this
    // window.
    m_canvas = new ChartCanvas(&m_sheet, this);
    m_canvas->setGeometry(rect());
    m_txtid = addHiddenText(QStringLiteral("Txtid"));
    addLabel(QStringLiteral("Picture1"))->setScaledContents(true);
    addLabel(QStringLiteral("Picture2"))->setScaledContents(true);
    auto *draw = addButton(QStringLiteral("Command1"), QStringLiteral("رسم نمودار"), 0, 0, 1200);
    draw->hide();
    connect(draw, &QPushButton::clicked, this, &ChartWindow::drawChart);
    // The lambdas pass this window to ChartOutput, so output works from the window's current sheet
    // and holders.
    connect(this, &ChartWindow::printRequested, this, [this] { ChartOutput::print(this); });
    connect(this, &ChartWindow::wordExportRequested, this, [this] { ChartOutput::exportToWord(this); });
}

QString ChartWindow::scoringText(const QString &name) const
{
    // m_scoring is a QPointer, so once the scoring window is deleted this returns an empty string
    // instead of touching it.
    if (!m_scoring)
        return {};
    // Line edits are searched before labels. If a line edit and a label share a name, the line
    // edit's text wins.
    if (auto *e = m_scoring->findChild<QLineEdit *>(name))
        return e->text();
    if (auto *l = m_scoring->findChild<QLabel *>(name))
        return l->text();
    return {};
}

QString ChartWindow::holderText(const QString &name) const
{
    // A label, line edit or plain-text editor answers. Any other widget type, or a name that is
    // not found, gives an empty string.
    QWidget *w = findChild<QWidget *>(name);
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return t->toPlainText();
    return {};
}

QLabel *ChartWindow::addLabel(const QString &name, const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(name);
    // With plain text, stored subject text that looks like markup is kept and read back character
    // for character.
    l->setTextFormat(Qt::PlainText); // holds subject fields as stored
    l->hide();
    return l;
}

QLineEdit *ChartWindow::addBox(const QString &name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->hide();
    return e;
}

QPlainTextEdit *ChartWindow::addHiddenText(const QString &name)
{
    auto *t = new QPlainTextEdit(this);
    t->setObjectName(name);
    t->hide();
    return t;
}

QPushButton *ChartWindow::addButton(
    const QString &name, const QString &caption, int right, int top, int width, int height)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setFont(Fonts::nazanin(12, true));
    b->setAutoDefault(false);
    // The position is given from the right edge in twips. Twips::rect converts the rectangle to
    // pixels.
    b->setGeometry(Twips::rect(right - width, top, width, height));
    return b;
}

void ChartWindow::placeButtons(const QList<QPushButton *> &rightToLeft, int top)
{
    // Buttons are 1650 twips wide with 150 between, and the first sits 300 twips from the right
    // edge. For example, on the 10830-twip paired window the first spans 8880–10530 and the second
    // 7080–8730.
    const int width = 1650, gap = 150;
    int right = ProfileRenderer::designSize(m_sheet.kind).width() - 300;
    for (QPushButton *b : rightToLeft) {
        b->setGeometry(Twips::rect(right - width, top, width, 480));
        // Raising each button keeps it above the canvas and any other sibling, so it stays
        // clickable.
        b->raise();
        right -= width + gap;
    }
}

void ChartWindow::drawChart()
{
    // A nested call made while draw() is running returns at once, so draw() never runs inside
    // itself.
    if (m_drawing)
        return;
    m_drawing = true;
    draw();
    // update() only schedules a repaint; the canvas paints the refreshed m_sheet later.
    m_canvas->update();
    m_drawing = false;
    // drawn() is emitted after the flag is cleared, so a slot connected to it may call drawChart()
    // again.
    emit drawn();
}

QString ChartWindow::summaryText() const
{
    return m_txtid->toPlainText();
}

ProfileSheet ChartWindow::pictureSheet(PictureUse use) const
{
    // pictureSheet() is const, so m_sheet itself stays unchanged. The prepared sheet for the
    // chosen use is returned by value.
    return ChartPicture::prepared(m_sheet, use == ForPrint ? ChartPicture::ForPrint : ChartPicture::ForDocument);
}

QImage ChartWindow::picture(PictureUse use, double scale) const
{
    return ProfileRenderer::image(pictureSheet(use), scale);
}

void ChartWindow::setVisible(bool visible)
{
    // The scoring window fills the holders and then shows the window, also
    // when it is already open: every showing redraws.
    if (visible)
        drawChart();
    // Drawing happens before the base class shows the widget, so the first paint already uses the
    // new holder values.
    QWidget::setVisible(visible);
    if (visible) {
        // When the window is already open and shown again, it is brought to the front.
        raise();
        activateWindow();
    }
}

void ChartWindow::changeEvent(QEvent *event)
{
    // Each activation redraws, picking up holder values that changed while the window was in the
    // background.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        drawChart();
    QWidget::changeEvent(event);
}

void ChartWindow::closeEvent(QCloseEvent *event)
{
    // The base handler accepts the event. The scoring window is shown only if the close is still
    // accepted and that window still exists.
    QWidget::closeEvent(event);
    if (event->isAccepted() && m_scoring)
        m_scoring->show();
}

void ChartWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Going through close() means closeEvent still runs and WA_DeleteOnClose deletes the
        // window.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
