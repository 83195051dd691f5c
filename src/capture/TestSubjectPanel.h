#pragma once

#include <QFrame>

class FieldBinder;
class QComboBox;
class RecordSet;

// The subject panel of the test session (Frame1): the subject's record,
// read-only, and the sex list, which may be changed here.
class TestSubjectPanel : public QFrame
{
    Q_OBJECT
public:
    TestSubjectPanel(RecordSet *subjects, QWidget *parent = nullptr);

    QComboBox *sexList() const { return m_sex; }

private:
    FieldBinder *m_binder;
    QComboBox *m_sex;
};
