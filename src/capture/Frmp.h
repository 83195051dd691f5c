#pragma once

#include <QDialog>
#include <QList>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;
class RecordSet;
class SheetItemRow;
class SheetPage;

// The answer sheet "پاسخنامه": the 187 items and the practice items of a
// paper answer sheet on four pages, to type in or correct a subject's
// answers.  Opened modally over the main window:
//     Frmp sheet(mainWindow);
//     sheet.exec();
class Frmp : public QDialog
{
    Q_OBJECT
public:
    explicit Frmp(QWidget *parent = nullptr);

    void ChooseSheetSubject(); // "انتخاب آزمودني", or Enter in the code field
    bool SaveSheet(); // "ذخيره"; true when the answers were written
    void nextPage();
    void previousPage();
    int shownPage() const; // 1..4, 0 while no page is shown

public slots:
    // "خروج", Esc and the close box: with unwritten changes the user is
    // asked whether to save them (Yes / No / Cancel).
    void reject() override;

private:
    void buildControls();
    void ShowSheetAnswers();
    void ShowSheetPage();
    void turnPage(int step);
    void setChoice(int item, int choice);
    void setPractice(int row, int choice);
    void changed();
    void moveFocus(SheetItemRow *from, int step);
    void enableSubjectButtons(bool on);
    void dropPendingRows();
    bool writeSheet(); // writes the two rows; tells a failure
    bool hasCodeOrTell();
    RecordSet *answerSetFor(int item) const;

    RecordSet *m_answer; // Adodc2
    RecordSet *m_answer2; // Adodc4
    RecordSet *m_ide; // Adodc8
    QString m_code; // the chosen subject; empty before one is chosen
    bool m_unsaved = false;

    QVector<SheetPage *> m_pages;
    QVector<SheetItemRow *> m_order; // practice A, B, C, then items 1..187
    QLineEdit *m_codeField;
    QLineEdit *m_name;
    QLineEdit *m_page;
    QLineEdit *m_changed;
    QPushButton *m_choose;
    QPushButton *m_next;
    QPushButton *m_back;
    QPushButton *m_save;
    QPushButton *m_exit;
};
