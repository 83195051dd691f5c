#pragma once

#include <QRadioButton>

// An option button as the questionnaire windows use it: clicking marks it
// (clicking a marked one keeps it marked), the window decides which others
// are unmarked, a double-click is reported instead of being a second click,
// and a long caption wraps onto further lines when the button is tall enough.
class ChoiceButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit ChoiceButton(const QString &text = QString(), QWidget *parent = nullptr);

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
};
