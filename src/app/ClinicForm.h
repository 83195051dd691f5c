#pragma once

#include <QFrame>
#include <QPointer>

class FieldBinder;
class QLineEdit;
class RecordSet;

// The clinic details form of the settings (Frame9): name, address and six
// contact fields, bound to the row of the settings record set.  "ذخيره "
// writes the row; "انصراف" throws the edits away.
class ClinicForm : public QFrame
{
    Q_OBJECT
public:
    ClinicForm(RecordSet *settings, FieldBinder *binder, QWidget *parent);

    // Re-reads the settings row (unless it holds edits that could not be
    // written) and shows the form.
    void open();
    void save();
    void cancel();

    QString clinicName() const;
    // Unsaved edits: asks whether to keep them and saves or drops them.
    // False when the user wanted them kept and they could not be written.
    bool settleEdits();

signals:
    // The clinic name field changed (typed, or shown from the row).
    void clinicNameChanged(const QString &name);
    // The row was written.
    void saved();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    bool write();

    QPointer<RecordSet> m_settings;
    QLineEdit *m_name;
};
