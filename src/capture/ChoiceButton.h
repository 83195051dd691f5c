#pragma once

#include <QRadioButton>

// An option button as the questionnaire windows use it: clicking marks it
// (clicking a marked one keeps it marked), the window decides which others
// are unmarked, and a long caption wraps onto further lines when the button
// is tall enough.  Every press is a click, the second of a quick pair too
// (an examinee answering at pace), unless the window asks for double-clicks
// to be reported instead (the answer sheet, where one clears an answer).
class ChoiceButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit ChoiceButton(const QString &text = QString(), QWidget *parent = nullptr);

    // A double-click emits doubleClicked() instead of being a second click.
    void setReportsDoubleClick(bool on) { m_reportsDoubleClick = on; }

    // Marks buttons[index] and unmarks the others; index -1 unmarks all.
    static void mark(const QList<ChoiceButton *> &buttons, int index);
    // Index of the marked button, or -1.
    static int marked(const QList<ChoiceButton *> &buttons);

signals:
    void doubleClicked();

protected:
    void nextCheckState() override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    bool m_reportsDoubleClick = false;
};
