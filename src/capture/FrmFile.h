#pragma once

#include "app/VendorLinks.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class RecordSet;

// The workbook import "فايل آزمودني": choose a subject by code, read the
// 187 answers from an answer workbook, see how many cells are empty or hold
// no answer, and save the answers into the subject's Answer and Answer2 rows
// in one transaction (asking first before cells that hold no answer are
// stored as unanswered, or stored answers blanked).  "دانلود فايل خام اكسل"
// saves the blank template (or opens the
// vendor's copy when a vendor site is configured).  Opened modally over the
// main window:
//     FrmFile file(mainWindow);
//     file.exec();
class FrmFile : public QDialog
{
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QUrl &)>;
    enum class FileDialog { OpenWorkbook, SaveTemplate };
    // Returns the chosen file, or an empty text when the user cancels.
    using FileChooser = std::function<QString(QWidget *parent, FileDialog kind)>;

    explicit FrmFile(QWidget *parent = nullptr, UrlOpener openUrl = {});

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    void chooseSubject(); // "انتخاب آزمودني"
    void readWorkbook(); // "انتخاب فايل اكسل"
    bool saveAnswers(); // "ذخيره"; true when the answers were stored
    void downloadTemplate(); // "دانلود فايل خام اكسل"

    QString code() const { return m_code; } // the chosen subject, empty when none
    QStringList heldAnswers() const; // the holding fields TxtKLID(1..187)

public slots:
    void reject() override; // "خروج", Esc, the close box

private:
    // Answers read and not stored are dropped only when the user says so.
    bool mayDropRead(const QString &question);
    bool askBeforeSaving(const QString &question); // Yes / No, No the default
    void buildControls();
    void loadStagingRows();
    void setState(bool canRead, bool canSave);
    QString errorA4Text() const;

    UrlOpener m_openUrl;
    FileChooser m_chooseFile;
    VendorLinks m_links;
    RecordSet *m_subjects; // Adodc9
    RecordSet *m_staging1; // Adodc2: Answer of Logo.skn
    RecordSet *m_staging2; // Adodc3: Answer2 of Logo.skn
    QString m_code;
    bool m_unsaved = false; // answers read and not yet stored

    QLabel *m_name; // SkinLblName
    QLabel *m_summary;
    QLineEdit *m_codeField; // Text16, hidden
    QList<QLineEdit *> m_held; // TxtKLID(1..187), hidden
    QPushButton *m_choose, *m_read, *m_save, *m_exit, *m_download;
};
