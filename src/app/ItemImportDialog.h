#pragma once

#include "app/ItemTextImport.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

// "ورود متن سوالات از فايل": the item texts from a workbook or a CSV file.
// The user picks the file and sees how many items change, or the list of
// what is wrong with it; "وارد کردن" writes the changes in one transaction.
// From the item editor:
//     if (ItemImportDialog::run(this)) itemRecordSet->refresh();
class ItemImportDialog : public QDialog
{
    Q_OBJECT
public:
    // Returns the chosen file, or an empty text when the user cancels.
    using FileChooser = std::function<QString(QWidget *parent)>;

    explicit ItemImportDialog(QWidget *parent = nullptr);

    // Shows the dialog modally; true when item texts were imported.
    static bool run(QWidget *parent);

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void chooseFile(); // "انتخاب فايل ..."
    void load(const QString &path); // reads, checks and shows the preview
    bool import(); // "وارد کردن"
    bool imported() const { return m_imported; }

private:
    FileChooser m_chooseFile;
    ItemTextImport::Plan m_plan;
    bool m_imported = false;

    QLabel *m_file;
    QLabel *m_preview;
    QListWidget *m_problems;
    QPushButton *m_choose, *m_import, *m_cancel;
};
