/*
 * A chart window for one subject's profile that also holds an interpretation editor on a hidden
 * panel. draw reads the subject fields, title and unanswered count from the named holder labels
 * and draws the sheet. m_saved binds to the current subject's stored interpretation. draw calls
 * followSubject first: when the subject code changes, any unsaved editor text is settled for the
 * old subject before m_saved is rebound. m_editorSaved holds the editor text last loaded or
 * stored, and unsaved text is anything different from it. settleEditor, used on a subject change
 * and on close, asks whether to store that text.
 */
#include "profile/ProfileWindow.h"

#include "app/Prompts.h"
#include "profile/InterpretationGenerator.h"
#include "profile/InterpretationPanel.h"
#include "profile/RecordSetTafsirSource.h"
#include "profile/SubjectSummary.h"
#include "scoring/Unanswered.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

// The four record sets are children of the window. Their refresh runs before m_saved is bound, so
// the first binding can read saved text.
ProfileWindow::ProfileWindow(ProfileSheet::Kind kind, bool stensInBoxes, bool createSavedRow, const QRect &panelTwips,
    QWidget *scoringWindow, QWidget *parent)
    : ChartWindow(kind, scoringWindow, parent)
    , m_theme(new RecordSet(Schema::ThemeFile, Schema::Theme, this))
    , m_tafsir(new RecordSet(Schema::ThemeBFile, Schema::Tafsir, this))
    , m_tafSave(new RecordSet(Schema::ThemeBFile, Schema::TafSave, this))
    , m_ide(new RecordSet(Schema::MainFile, Schema::IDE, this))
    , m_saved(m_ide, m_tafSave)
    , m_createSavedRow(createSavedRow)
{
    // Eleven labels: draw reads Lbl8(0)–Lbl8(9) as the subject fields and Lbl8(10) as the title.
    for (int i = 0; i <= 10; ++i)
        addLabel(QStringLiteral("Lbl8(%1)").arg(i));
    addLabel(QStringLiteral("LblNo")); // the subject's unanswered items
    for (int k = 0; k < 16; ++k) {
        const QString name = QStringLiteral("Text2(%1)").arg(k);
        if (stensInBoxes)
            addBox(name);
        else
            addLabel(name);
    }
    m_txttaf2 = addHiddenText(QStringLiteral("Txttaf2"));

    auto *taf = addButton(QStringLiteral("CmdTaf"), QStringLiteral("تفسير"), 0, 0, 1650);
    auto *word = addButton(QStringLiteral("Cmdword"), QStringLiteral("خروجي Word "), 0, 0, 1650);
    auto *print = addButton(QStringLiteral("Cmdprint"), QStringLiteral("پرينت"), 0, 0, 1650);
    auto *exit = addButton(QStringLiteral("CmdExit"), QStringLiteral("خروج"), 0, 0, 1650);
    // height() is in pixels; converting it to twips puts the button row 720 twips above the bottom
    // edge.
    placeButtons({ taf, word, print, exit }, height() * Twips::PerPixel - 720);
    connect(taf, &QPushButton::clicked, this, &ProfileWindow::openPanel);
    connect(word, &QPushButton::clicked, this, &ChartWindow::wordExportRequested);
    connect(print, &QPushButton::clicked, this, &ChartWindow::printRequested);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    m_panel = new InterpretationPanel(this);
    m_panel->setGeometry(Twips::rect(panelTwips.left(), panelTwips.top(), panelTwips.width(), panelTwips.height()));
    m_panel->hide();
    connect(m_panel, &InterpretationPanel::closeClicked, this, &ProfileWindow::closePanel);
    connect(m_panel, &InterpretationPanel::generateClicked, this, &ProfileWindow::generate);
    connect(m_panel, &InterpretationPanel::loadClicked, this, &ProfileWindow::loadSaved);
    connect(m_panel, &InterpretationPanel::saveClicked, this, &ProfileWindow::saveInterpretation);

    // The data files are installed with the program; a file that cannot be
    // opened leaves its part of the window empty.
    m_theme->setObjectName(QStringLiteral("Adodc1"));
    m_tafsir->setObjectName(QStringLiteral("Adodc2"));
    m_tafSave->setObjectName(QStringLiteral("Adodc3"));
    m_ide->setObjectName(QStringLiteral("Adodc4"));
    m_theme->refresh();
    m_tafsir->refresh();
    m_tafSave->refresh();
    m_ide->refresh();
    // Before the scoring window has pushed anything, the binding is to the scoring window's
    // current subject.
    m_saved.bind(scoringText(QStringLiteral("Text3(0)")), m_createSavedRow);
    showSavedText();
}

QStringList ProfileWindow::holderTexts(const QString &array, int from, int count) const
{
    QStringList out;
    for (int i = from; i < from + count; ++i)
        out << holderText(QStringLiteral("%1(%2)").arg(array).arg(i));
    return out;
}

void ProfileWindow::followSubject()
{
    // The subject shown is the one whose code the scoring window pushed; it
    // is the scoring window's current subject before anything is pushed.
    QString code = holderText(QStringLiteral("Lbl8(0)"));
    if (code.isEmpty())
        code = scoringText(QStringLiteral("Text3(0)"));
    // An unchanged code returns at once, so repeated draws of the same subject keep whatever is in
    // the editor.
    if (code.isEmpty() || (m_saved.isBound() && code == m_saved.code()))
        return;
    // The editor's text belongs to the subject shown until now: it is saved
    // for that subject or dropped at the user's word, never kept for the next.
    const bool wasShowingOne = m_saved.isBound() && !m_saved.code().isEmpty();
    // No Cancel here: the subject change cannot be refused, so the user can only store the text or
    // drop it.
    settleEditor(false);
    m_saved.bind(code, m_createSavedRow);
    showSavedText();
    if (wasShowingOne)
        setEditor(m_saved.text(), true);
}

bool ProfileWindow::editorHasUnsavedText() const
{
    return m_panel->text() != m_editorSaved;
}

void ProfileWindow::setEditor(const QString &text, bool saved)
{
    m_panel->setText(text);
    // The text is read back from the panel, so the later comparison is against what the panel
    // actually holds.
    if (saved)
        m_editorSaved = m_panel->text();
}

bool ProfileWindow::storeEditorText()
{
    const QString text = m_panel->text();
    // The hidden copy is refreshed even when saving fails. m_editorSaved moves only on success, so
    // a failed save leaves the text counted as unsaved.
    const bool ok = m_saved.save(text);
    showSavedText();
    if (ok)
        m_editorSaved = text;
    return ok;
}

bool ProfileWindow::settleEditor(bool allowCancel)
{
    if (!m_saved.isBound() || !editorHasUnsavedText())
        return true;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (allowCancel)
        buttons |= QMessageBox::Cancel;
    const QString question
        = QStringLiteral("تفسير آزمودني با کد %1 ذخيره نشده است. آيا تفسير براي همين آزمودني ذخيره شود؟")
              .arg(m_saved.code());
    // Cancel (offered only when allowed) returns false. No returns true without storing. Yes
    // returns true once the store succeeds; a failed store shows the error and asks again.
    for (;;) {
        const auto answer = Prompts::message(this, QMessageBox::Question, QStringLiteral("تفسير"), question, buttons);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer != QMessageBox::Yes || storeEditorText())
            return true;
        Prompts::message(this, QMessageBox::Warning, QStringLiteral("پيام"),
            QStringLiteral("تفسير ذخيره نشد") + QLatin1Char('\n') + m_saved.lastError());
    }
}

void ProfileWindow::showSavedText()
{
    QString t = m_saved.text();
    // CRLF line ends become single newlines for the plain-text view.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_txttaf2->setPlainText(t);
}

void ProfileWindow::draw()
{
    // The subject is followed before the fields are read, so any question about unsaved text still
    // names the subject shown until now.
    followSubject();
    m_sheet.fields = holderTexts(QStringLiteral("Lbl8"), 0, 10);
    m_sheet.title = holderText(QStringLiteral("Lbl8(10)"));
    m_sheet.unanswered = Unanswered::fromText(holderText(QStringLiteral("LblNo")));
    drawProfile();
    m_txtid->setPlainText(SubjectSummary::profileLine(m_sheet.fields));
    // An empty title keeps the window's previous title.
    if (!m_sheet.title.isEmpty())
        setWindowTitle(m_sheet.title);
}

void ProfileWindow::openPanel()
{
    m_panel->show();
    m_panel->raise();
}

void ProfileWindow::closePanel()
{
    m_panel->hide();
}

void ProfileWindow::generate()
{
    RecordSetTafsirSource source(m_tafsir);
    // The generated text is not marked as saved, so until it is stored it counts as unsaved, and a
    // subject change or close will ask about it.
    m_panel->setText(
        InterpretationGenerator::generate(interpretationValues(), source, blankLineAfterLast(), m_sheet.unanswered));
}

void ProfileWindow::loadSaved()
{
    // The stored text replaces the editor without asking and is marked as saved, so edits made
    // before loading are dropped.
    setEditor(m_saved.text(), true);
}

void ProfileWindow::saveInterpretation()
{
    // The editor holds the text of the subject it is bound to: the window
    // follows a new subject only by asking about the text first.
    if (storeEditorText())
        ShowNotice(this, QStringLiteral("ذخيره شد"));
    else
        Prompts::message(this, QMessageBox::Warning, QStringLiteral("پيام"), QStringLiteral("تفسير ذخيره نشد"));
}

void ProfileWindow::closeEvent(QCloseEvent *event)
{
    // Cancel in the question keeps the window open with its text.
    if (!settleEditor(true)) {
        event->ignore();
        return;
    }
    ChartWindow::closeEvent(event);
}

// Esc in the interpretation editor belongs to the editor: it never closes the
// window and its text with it.
void ProfileWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_panel->isAncestorOf(focusWidget())) {
        event->accept();
        return;
    }
    ChartWindow::keyPressEvent(event);
}
