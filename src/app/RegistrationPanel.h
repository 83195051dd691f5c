#pragma once

#include <QFrame>
#include <functional>

class FieldBinder;
class QComboBox;
class QLineEdit;
class QPushButton;
class RecordSet;

// The subject registration form of the main window (Frame10).  Its fields
// are bound to a new row of the main window's subjects record set; saving
// stores that row together with the subject's two empty answer rows.
class RegistrationPanel : public QFrame
{
    Q_OBJECT
public:
    struct Sources {
        RecordSet *subjects; // Adodc2: the new IDE row
        RecordSet *codes; // Adodc5: IDE, for proposing and checking codes
        RecordSet *answer2; // Adodc3
        RecordSet *answer; // Adodc6
    };

    RegistrationPanel(const Sources &sources, FieldBinder *binder, QPushButton *menuButton,
        std::function<void()> hideWorkPanels, QWidget *parent);

    void StartRegistration();
    void SuggestSubjectCode();
    void SaveRegistration();
    void CancelRegistration();

    // Something was typed or chosen since the registration started and it
    // is not saved (the proposed code, date and time alone do not count).
    bool hasTypedEntries() const { return isVisible() && m_typed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addField(const QString &name, const QString &column);
    QComboBox *addList(const QString &name, const QStringList &items, QLineEdit *hiddenField);
    void copyListsToFields();
    bool ageKey(QKeyEvent *key);

    Sources m_rs;
    FieldBinder *m_binder;
    QPushButton *m_menuButton;
    std::function<void()> m_hideWorkPanels;

    QLineEdit *m_code, *m_firstName, *m_lastName, *m_age, *m_education, *m_date, *m_time;
    QLineEdit *m_marital, *m_sex, *m_group; // hidden bound fields of the lists
    QComboBox *m_maritalList, *m_sexList, *m_groupList;
    bool m_typed = false;
};
