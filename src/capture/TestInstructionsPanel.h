#pragma once

#include <QFrame>
#include <QList>

class ChoiceButton;
class QPushButton;

// The instructions panel of the test session (Frame2): the three practice
// items with their choice buttons, the four points and "ادامه".
class TestInstructionsPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TestInstructionsPanel(QWidget *parent = nullptr);

    QList<ChoiceButton *> practiceButtons(int row) const { return m_rows.value(row); }
    QPushButton *continueButton() const { return m_continue; }

signals:
    // Practice row 0..2 (A, B, C), choice 0..2 (first, middle, last).
    void practiceChosen(int row, int choice);

private:
    QList<QList<ChoiceButton *>> m_rows;
    QPushButton *m_continue;
};
