#pragma once

#include "profile/ChartWindow.h"
#include "profile/SavedInterpretation.h"

class InterpretationPanel;
class RecordSet;

// A single-subject chart window (bar or line profile): the header with the
// subject's details, the chart, and the interpretation panel with the
// subject's saved interpretation.
class ProfileWindow : public ChartWindow
{
    Q_OBJECT
public:
    InterpretationPanel *panel() const { return m_panel; }
    // The bound saved interpretation, as stored ("\r\n" line breaks).
    QString savedText() const { return m_saved.text(); }
    QString boundCode() const { return m_saved.code(); }

public slots:
    void openPanel(); // "تفسير"
    void closePanel(); // "بستن"
    void generate(); // "تفسير جديد"
    void loadSaved(); // "تفسير ذخيره شده"
    void saveInterpretation(); // "ذخيره تفسير"

protected:
    // stensInBoxes: the sten holders Text2(k) are text boxes (else labels).
    // createSavedRow: a subject without a saved-interpretation row gets one
    // as soon as the window shows it.
    ProfileWindow(ProfileSheet::Kind kind, bool stensInBoxes, bool createSavedRow, const QRect &panelTwips,
        QWidget *scoringWindow, QWidget *parent);

    void draw() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The chart-specific drawing, after the common fields are read.
    virtual void drawProfile() = 0;
    // The values the generator reads, scale by scale.
    virtual QStringList interpretationValues() const = 0;
    virtual bool blankLineAfterLast() const = 0;

    QStringList holderTexts(const QString &array, int from, int count) const;

private:
    void followSubject();
    void showSavedText();
    // The editor holds text that is not the subject's saved interpretation
    // (typed, generated or left from a failed save).
    bool editorHasUnsavedText() const;
    void setEditor(const QString &text, bool saved);
    bool storeEditorText();
    // Before the editor's text is dropped: asks whether to save it for the
    // subject it was written for.  False when the user cancels (only offered
    // with allowCancel) or the save fails and the user keeps the text.
    bool settleEditor(bool allowCancel);

    RecordSet *m_theme;
    RecordSet *m_tafsir;
    RecordSet *m_tafSave;
    RecordSet *m_ide;
    SavedInterpretation m_saved;
    bool m_createSavedRow;
    InterpretationPanel *m_panel;
    QPlainTextEdit *m_txttaf2;
    QString m_editorSaved; // the editor's text when it last matched the store
};
