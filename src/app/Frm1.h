#pragma once

#include "app/VendorLinks.h"

#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QWidget>
#include <functional>

class ClinicForm;
class FieldBinder;
class ItemEditor;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QFrame;
class QToolButton;
class RecordSet;
class RegistrationPanel;
class SettingsMenu;
class ThemeChooser;

// The main window: the menu of every command, the subject registration
// panel, the settings panels, the vendor's links and the clinic's title.
// Other windows that take its place (test session, code lookup) close it
// through handOverTo(); it is then created afresh when they close.
class Frm1 : public QWidget
{
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QUrl &)>;

    // openUrl: how addresses are opened (default: the system's handler).
    // trusted: certificate authorities the update check and download trust
    // besides the system's (none in the program; a test's local server).
    explicit Frm1(UrlOpener openUrl = {}, QWidget *parent = nullptr, const QList<QSslCertificate> &trusted = {});

    // Creates the main window, deleted when it closes, and shows it.  When
    // it is left without a handover, the exit window takes over.
    static Frm1 *showNew();

    void HideWorkPanels();
    void BuildClinicContactBlock();
    // The block as built (lines end in CR LF), for the reports.
    QString clinicContactBlock() const { return m_contactBlock; }

    // Closes the main window in favour of another window; the handover flag
    // keeps the exit sequence from running.
    void handOverTo(QWidget *window);
    // Hides the main window while another window is open; that window shows
    // it again when it closes.
    void hideFor(QWidget *window);
    // Back from a window that took the main window's place (when the main
    // window was kept rather than deleted): loads its state afresh and shows.
    void returnFromHandover();

    RecordSet *recordSet(const QString &name) const; // "Adodc1" .. "Adodc7"

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void openRecordSets();
    void buildMenu();
    void buildLinkArea();
    void buildPanels();
    void buildSettings();
    void loadLogo();
    void configureLinks();
    void setHelpText(QWidget *button);

    // Menu commands.
    void runTest();
    void runScoring();
    void runCodeLookup();
    void runSubjectFile();
    void runAnswerSheet();
    void runSettings();
    void runAbout();
    void runUpdate();
    void runExit();
    // Unsaved clinic details or item texts: asked about before leaving; false
    // when they were to be kept and could not be written.
    bool settlePanelEdits();
    bool leaveWorkPanels(); // settles the panels' edits, then hides them
    // A registration typed and not saved: asks before it is thrown away on
    // leaving; false when it is to stay.
    bool mayDropRegistration();

    // Windows of the commands.
    void openTestSession();
    void openScoring();
    void openCodeLookup();
    void openSubjectFile();
    void openAnswerSheet();
    void openAbout();
    void openUpdate();
    void showExitWindow();
    void armUpdateCheck();

    UrlOpener m_openUrl;
    QList<QSslCertificate> m_trusted;
    VendorLinks m_links;
    FieldBinder *m_binder;
    QHash<QString, RecordSet *> m_sets;

    QLabel *m_title; // SkinLabel1
    QLabel *m_helpLine; // SkinLabel2
    QLabel *m_version; // SkinLabel9
    QLineEdit *m_handover; // Text3
    QPlainTextEdit *m_contact; // Txtmosh
    QString m_contactBlock;
    QFrame *m_menu; // Frame7
    QPushButton *m_register; // Command1
    RegistrationPanel *m_registration; // Frame10
    SettingsMenu *m_settingsMenu; // Frame8
    ClinicForm *m_clinicForm; // Frame9
    ThemeChooser *m_themeChooser; // Frame6
    ItemEditor *m_itemEditor; // Frame1
    QFrame *m_newVersion;
    QLabel *m_logo; // Image1
    QPushButton *m_help, *m_channel, *m_softList; // CmdHelp, Cmandkanal, Command14
    QToolButton *m_banner; // Picture1
    QLabel *m_channelLine;
    QHash<QWidget *, QString> m_helpTexts;
    bool m_ending = false;
};
