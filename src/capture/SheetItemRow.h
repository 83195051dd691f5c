#pragma once

#include <QFrame>
#include <QList>

class ChoiceButton;
class QLabel;

// One row of the answer sheet: a number (or practice letter) and the three
// choice buttons.  The row takes the keyboard focus; a clerk typing from
// paper answers with 1/2/3, the letters الف/ب/ج or a/b/c, and moves with the
// arrow keys (see keyHelp()).
class SheetItemRow : public QFrame
{
    Q_OBJECT
public:
    // captions empty: an item row with bare buttons under the sheet header;
    // otherwise a practice row with its three captions stacked.
    SheetItemRow(const QString &label, const QStringList &captions, QWidget *parent = nullptr);

    QList<ChoiceButton *> buttons() const { return m_buttons; }
    QLabel *label() const { return m_label; }
    void mark(int choice); // -1 unmarks all

    static QString keyHelp();
    static constexpr int RowHeight = 22;
    static constexpr int LabelWidth = 30;
    static constexpr int ButtonWidth = 28;
    static constexpr int ItemRowWidth = 4 + LabelWidth + 2 + 3 * ButtonWidth + 2 * 2;

signals:
    void chosen(int choice); // a click or a key; marks are already set
    void cleared(); // double-click or Delete
    void moveRequested(int step); // to another row: +-1 or +-20 items
    void pageRequested(int step); // PageDown / PageUp

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(int choice);
    static int choiceForKey(const QString &text);

    QLabel *m_label;
    QList<ChoiceButton *> m_buttons;
};
