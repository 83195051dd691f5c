#pragma once

#include <QWidget>

class NameListModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordSet;
class SubjectListModel;

// The code lookup "کد آزمودني": the list of subjects narrowed by group,
// last name or first name (one at a time), and the deletion of a subject
// with all of its rows.  It takes the main window's place: the main window
// connects finished() (to show itself again) and hands over to it.  The
// window deletes itself when closed.
class FrmCode : public QWidget
{
    Q_OBJECT
public:
    explicit FrmCode(QWidget *parent = nullptr);

    void filterByGroup(); // Combo3
    void filterByLastName(); // DataCombo1
    void filterByFirstName(); // DataCombo6
    void DeleteSubject(); // "حذف " or Enter in Text3

    SubjectListModel *subjectList() const { return m_list; }

signals:
    // The window has closed, however it was closed.
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildGrid();
    void buildPickers();
    void buildDeletePanel();
    void emptyPickers(QComboBox *except);
    void narrow(const QString &column, const QString &value);
    void tellListError();
    void showAllSubjects();
    QComboBox *namePicker(NameListModel *names, const char *objectName);

    RecordSet *m_subjects; // Adodc2
    SubjectListModel *m_list;
    NameListModel *m_firstNames;
    NameListModel *m_lastNames;

    QTableView *m_grid; // DataGrid1
    QComboBox *m_firstName; // DataCombo6
    QComboBox *m_lastName; // DataCombo1
    QComboBox *m_group; // Combo3
    QLineEdit *m_code; // Text3
    QPushButton *m_delete; // Command2
    QPushButton *m_exit; // Command6
    bool m_finished = false;
};
