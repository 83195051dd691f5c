#pragma once

#include <QFrame>

class QLabel;

// A notice drawn inside its window, over the controls, that never takes the
// keyboard: keys typed while it shows go on reaching the control that has
// the focus.  It looks like the notice box (title "پيام", the text, OK) and
// closes itself after a period, or when OK is clicked.  One at a time per
// window: a newer notice replaces the one showing.
class PassingNotice : public QFrame
{
    Q_OBJECT
public:
    static PassingNotice *show(QWidget *owner, const QString &text, int periodMs);

    QString text() const;

private:
    PassingNotice(QWidget *window, const QString &text);
    void place();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *m_text;
};
