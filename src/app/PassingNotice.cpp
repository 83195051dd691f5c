/*
 * Shows a short-lived notice as a child frame centred in a window: show removes the window's
 * earlier notices, creates and places the frame, and arms a timer that closes it, and closing
 * deletes it. The window's resize events pass through eventFilter so the notice stays centred.
 */
#include "app/PassingNotice.h"

#include "store/Fonts.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

PassingNotice::PassingNotice(QWidget *window, const QString &text)
    : QFrame(window)
    , m_text(new QLabel(text, this))
{
    setObjectName(QStringLiteral("PassingNotice"));
    m_text->setTextFormat(Qt::PlainText);
    // Neither the frame nor its OK button takes focus, so typing continues in the window's focused
    // control.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QFrame#PassingNotice { background-color: #fdfdfd; border: 1px solid #5a6f8c; }"
                                 "QLabel#NoticeTitle { background-color: #5a6f8c; color: white; padding: 2px 8px; }"
                                 "QLabel { color: black; }"));
    auto *title = new QLabel(QStringLiteral("پيام"), this);
    title->setObjectName(QStringLiteral("NoticeTitle"));
    title->setFont(Fonts::nazanin(10, true));
    m_text->setFont(Fonts::nazanin(12, true));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setFocusPolicy(Qt::NoFocus);
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(1, 1, 1, 8);
    box->setSpacing(8);
    box->addWidget(title);
    box->addWidget(m_text);
    box->addWidget(ok, 0, Qt::AlignHCenter);
    m_text->setContentsMargins(16, 4, 16, 4);
    window->installEventFilter(this);
}

PassingNotice *PassingNotice::show(QWidget *owner, const QString &text, int periodMs)
{
    QWidget *window = owner ? owner->window() : nullptr;
    if (!window)
        return nullptr;
    for (PassingNotice *old : window->findChildren<PassingNotice *>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto *n = new PassingNotice(window, text);
    n->place();
    // Qualified because the static show hides QWidget::show in this class.
    n->QWidget::show();
    n->raise();
    // The timer's context is the notice, so a notice already closed by OK or replaced is not
    // closed again.
    QTimer::singleShot(periodMs, n, &QWidget::close);
    return n;
}

QString PassingNotice::text() const
{
    return m_text->text();
}

void PassingNotice::place()
{
    QWidget *w = parentWidget();
    const QSize hint = sizeHint().expandedTo(QSize(260, 0)).boundedTo(w->size());
    // Example: in an 800 by 600 window a 300 by 120 hint gives the rectangle at (250, 240); a hint
    // narrower than 260 pixels is widened to 260.
    setGeometry(QRect(QPoint((w->width() - hint.width()) / 2, (w->height() - hint.height()) / 2), hint));
}

bool PassingNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}
