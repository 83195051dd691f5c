#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ChoiceButton;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordSet;
class TestInstructionsPanel;
class TestSubjectPanel;

// The on-screen test session "صفحه اجراي تست": start screen, instructions
// with the three practice items, then items 1 to 187 one at a time.  Every
// choice is written to the subject's answer row before the click returns.
//
// The window is not modal and deletes itself when closed.  The main window
// creates it, connects handover() (it hides or closes itself there) and
// calls StartTestSession(); when the session ends the main window is shown
// again and finished() is emitted.
class FrmTest : public QWidget
{
    Q_OBJECT
public:
    explicit FrmTest(QWidget *mainWindow = nullptr);

    // "اجراي تست": asks for the subject code.  With a code whose Answer row
    // exists, shows the start screen and emits handover(); otherwise tells
    // the user why and returns false (nothing is shown).
    bool StartTestSession();

    QString code() const { return m_code; }
    int shownItem() const { return m_item; }

signals:
    void handover();
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildStartScreen();
    void buildItemArea();
    void showStartScreen();
    void start();
    void continueToItems();
    void ShowTestItem();
    void showItem(int item);
    void MarkChoiceFromAnswer();
    void choose(int choice);
    void choosePractice(int row, int choice);
    void reportFailedWrite(const RecordSet &rs);
    void saveAndExit();
    RecordSet *answerSetFor(int item) const;

    QPointer<QWidget> m_mainWindow;
    RecordSet *m_answer; // Adodc2
    RecordSet *m_ide; // Adodc3
    RecordSet *m_answer2; // Adodc4
    RecordSet *m_qu; // Adodc6
    QString m_code;
    int m_item = 0;
    bool m_closing = false;

    QLabel *m_title;
    QLabel *m_intro;
    QPushButton *m_start;
    TestSubjectPanel *m_subject;
    TestInstructionsPanel *m_instructions;
    QLabel *m_itemText;
    QList<ChoiceButton *> m_choices;
    QLineEdit *m_number;
    QPushButton *m_next;
    QPushButton *m_back;
    QPushButton *m_exit;
};
