#pragma once

#include <QFrame>
#include <QPointer>

class FieldBinder;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordSet;

// The item editor of the settings (Frame1): the text of one questionnaire
// item and of its three choices, chosen by the item number.  "ذخيره "
// writes the row; "انصراف" throws the edits away and closes the editor.
class ItemEditor : public QFrame
{
    Q_OBJECT
public:
    ItemEditor(RecordSet *items, FieldBinder *binder, QWidget *parent);

    // Shows the editor at item 1.
    void open();
    void save();
    void cancel();

    // The item shown: its row is current in the record set; 0 when the
    // number has no row.
    int shownItem() const { return m_shown; }
    // Shows the item of the number field again as stored (after the item
    // texts were changed elsewhere).
    void reload();

    // "ورود از فايل": every item text from a workbook or CSV file
    // (ItemImportDialog), after the edits of the item shown are settled.
    void importTexts();

    // Adds a command to the editor's button row, before "انصراف".
    QPushButton *addButton(const QString &caption, const QString &objectName);

    // Unsaved edits: asks whether to keep them and saves or drops them.
    // False when they were to be kept and could not be written.
    bool settleEdits();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void numberChanged(const QString &text);
    void step(int by);
    bool write();
    void setNumberQuietly(const QString &text);
    void bindTexts();

    QPointer<RecordSet> m_items;
    FieldBinder *m_binder;
    bool m_bound = false;
    QLineEdit *m_number; // Text25
    QList<QPlainTextEdit *> m_texts; // question, a, b, c
    QHBoxLayout *m_buttons;
    QPushButton *m_cancel;
    int m_shown = 0;
    QString m_shownText;
};
