/*
 * GUI tests for the settings menu of the main window Frm1. They cover the theme number, the clinic
 * details form, the logo flag and logo file, and the item editor. Tests create their own
 * TestDataFolder, a PromptRecorder that records and answers message boxes, and a Frm1. They open
 * the menu with Command9, then click controls by object name. Results are checked three ways:
 * widget state, values read back from the store with SQL through the folder, and the recorded
 * prompts. Write failures come from TestDataFolder::failWrites or a DurableFile commit hook, and
 * the tests check that the failure is reported and the edits are kept.
 */
#include "app/ApplyWindowSkin.h"
#include "app/Frm1.h"
#include "app/ItemEditor.h"
#include "store/ClinicLogo.h"
#include "store/DurableFile.h"
#include "store/RecordSet.h"
#include "store/SeedData.h"
#include "store/SkinTheme.h"
#include "store/TextRules.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace
{
// Looks the control up among all descendants by object name. When it is missing, it logs the name
// and returns null, so a wrong name shows up in the log before the caller uses the pointer.
template <typename T = QWidget> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// Waits until the window is both exposed and active, so later key clicks and focus checks land on
// this window; QTRY_VERIFY polls until the condition holds or the default timeout ends.
void showActive(QWidget *w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
}

// The button must exist and be visible, so clicking a control whose panel is hidden fails with the
// control's name as the message; click() emits the button's signals at once, so its handler has
// run when this returns.
void click(QWidget *w, const char *name)
{
    auto *b = child<QAbstractButton>(w, name);
    QVERIFY2(b && b->isVisible(), name);
    b->click();
}

// Answers the logo's file dialog as a person: types the path and presses
// Enter (an empty path: Esc).
void answerFileDialog(const QString &path)
{
    // The handler has to be registered before the click that opens the dialog, which is why
    // callers call this first. Typing into the line edit named fileNameEdit only works with the
    // widget-based QFileDialog, not a native one.
    GuiTest::whenShown<QFileDialog>([path](QFileDialog *dialog) {
        if (path.isEmpty()) {
            // Escape rejects the dialog, so the program sees no file chosen.
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Focus goes to the name field first so Return is taken there and accepts the typed path.
        name->setFocus();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// Reads one value from the named store file with the given query.
QString stored(const TestDataFolder &data, const QString &file, const QString &sql)
{
    return data.scalar(file, sql);
}

// The column name is pasted into the query text, so callers pass only fixed column names; there is
// no WHERE clause, so the query reads the settings row of Theme.
QString themeRow(const TestDataFolder &data, const char *column)
{
    return stored(data, QStringLiteral("Theme.skn"), QStringLiteral("SELECT %1 FROM Theme").arg(QLatin1String(column)));
}

// Items live in table Qu keyed by ID; QUS holds the item text and A, B, C hold its choices, as the
// tests below read them.
QString itemText(const TestDataFolder &data, int item, const char *column = "QUS")
{
    return stored(data, QStringLiteral("DBpalor.mdb"),
        QStringLiteral("SELECT %1 FROM Qu WHERE ID = %2").arg(QLatin1String(column)).arg(item));
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// content.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a 90 by 60 picture of one colour in the given format and returns its path; logoChosen
// relies on that size when it checks the full-size logo.
QString picture(const TestDataFolder &data, const char *name, const char *format, QColor colour)
{
    QImage img(90, 60, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = data.file(QLatin1String(name));
    img.save(path, format);
    return path;
}

// The notice text the clinic form shows after a successful save, compared in clinicFormSaves.
const QString Saved = QStringLiteral("تغييرات با موفقيت ذخيره شد");
} // namespace

// Each private slot is a test; a slot ending in _data supplies the rows its test is run with, read
// back by QFETCH.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test and every data row, closing any window named exitpro that a leave path
    // opened, so it cannot take the keyboard in the next test.
    void cleanup() { GuiTest::closeWindows(QStringLiteral("exitpro")); }
    void panelsFitAndRead();
    void themeNumber_data();
    void themeNumber();
    void emptiedThemeNumberWaits();
    void themeWriteFailureIsTold();
    void themeReachesWindowsOpenedLater();
    void clinicFormSaves();
    void clinicFormCancelDropsEdits();
    void clinicFormRefusedWrite();
    void clinicEditsAskedWhenLeft_data();
    void clinicEditsAskedWhenLeft();
    void escWithUnsavedEditsAsksForReal_data();
    void escWithUnsavedEditsAsksForReal();
    void unwrittenEditsKeepProgramOpen_data();
    void unwrittenEditsKeepProgramOpen();
    void logoFlag();
    void logoFlagRefusedWrite();
    void logoChosen_data();
    void logoChosen();
    void logoRefusals();
    void itemEditorMovesAndSaves();
    void itemNumbers_data();
    void itemNumbers();
    void itemEditsSettled_data();
    void itemEditsSettled();
    void itemEditorRefusedWrite();
    void itemEditorExtraButton();
    void screenshots();
};

// Every panel lies inside the main window, every control inside its panel,
// and no caption is cut.
void TestSettings::panelsFitAndRead()
{
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    // Command9 opens the settings menu, Frame8, which every test goes through.
    click(&w, "Command9");
    QWidget *menu = child(&w, "Frame8");
    QVERIFY(menu->isVisible());
    // Pairs each menu command with the exact caption it must show, leading space included.
    const QList<QPair<const char *, QString>> commands { { "Command68", QStringLiteral("تغيير تم برنامه") },
        { "Command67", QStringLiteral("مشخصات کلينيک") }, { "Cmndedit", QStringLiteral(" ويرايش سوالات") },
        { "Command65", QStringLiteral("انتخاب آرم کلينيک") }, { "Command69", QStringLiteral("خروج") } };
    for (const auto &c : commands)
        QCOMPARE(child<QPushButton>(menu, c.first)->text(), c.second);
    QCOMPARE(child<QCheckBox>(menu, "Check1")->text(), QStringLiteral("آرم را نمايش ندهد"));
    QVERIFY(menu->findChild<QLabel *>(QStringLiteral("Label38"))->text()
        == QStringLiteral("وضعيت نمايش آرم را مشخص نمائيد"));
    // The logo preview keeps a fixed size; logoChosen checks that the stored logo is scaled to its
    // contents.
    QCOMPARE(child(menu, "Picture2")->size(), QSize(183, 151));

    // For one panel: its geometry must equal the expected rectangle and lie inside the main
    // window. Each visible direct child must lie inside the panel, and each button or label
    // caption must fit its width.
    auto checkPanel = [&](const char *name, QRect place) {
        QWidget *panel = child(&w, name);
        QVERIFY2(panel->isVisible(), name);
        QCOMPARE(panel->geometry(), place);
        QVERIFY2(w.rect().contains(panel->geometry()), name);
        for (QWidget *c : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!c->isVisible())
                continue;
            QVERIFY2(panel->rect().contains(c->geometry()), qPrintable(QString::fromLatin1(name) + c->objectName()));
            QString text;
            if (auto *b = qobject_cast<QAbstractButton *>(c))
                text = b->text();
            else if (auto *l = qobject_cast<QLabel *>(c))
                text = l->text();
            // Room for the caption: a check box loses 24 pixels to its indicator and a push button
            // 8 to its margins. Other controls keep their full width, but their text stays empty,
            // so for them the width check always passes.
            const int room = qobject_cast<QCheckBox *>(c) ? c->width() - 24
                : qobject_cast<QPushButton *>(c)          ? c->width() - 8
                                                          : c->width();
            QVERIFY2(c->fontMetrics().horizontalAdvance(text) <= room,
                qPrintable(
                    QStringLiteral("%1: %2 > %3").arg(text).arg(c->fontMetrics().horizontalAdvance(text)).arg(room)));
        }
    };
    // The panels are checked in the order a user opens them. The theme panel Frame6 closes when
    // the clinic form Frame9 opens, and the item editor Frame1 hides the menu itself.
    checkPanel("Frame8", QRect(216, 264, 359, 220));
    click(&w, "Command68");
    checkPanel("Frame6", QRect(201, 72, 246, 161));
    click(&w, "Command67");
    QVERIFY(!child(&w, "Frame6")->isVisible());
    checkPanel("Frame9", QRect(63, 6, 444, 332));
    click(&w, "CmdClinicCancel");
    click(&w, "Cmndedit");
    QVERIFY(!child(&w, "Frame8")->isVisible());
    checkPanel("Frame1", QRect(27, 18, 499, 298));
    click(&w, "CmdItemCancel");
    QVERIFY(!child(&w, "Frame1")->isVisible());
    // Opening and closing the panels must raise no message at all.
    QVERIFY(prompts.messages.isEmpty());
}

void TestSettings::themeNumber_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("action"); // "type:<keys>" (over a selection with "all:"), "prev", "next", "bs"
    QTest::addColumn<QString>("expected");
    // Valid theme numbers run from 1 to 48. Typing 9 after 5 gives 59, which is clamped to 48, and
    // 0 is raised to 1.
    QTest::newRow("0 becomes 1") << "5"
                                 << "all:0"
                                 << "1";
    QTest::newRow("digit after 5 gives 59, clamped to 48") << "5"
                                                           << "type:9"
                                                           << "48";
    // Persian digits are accepted and shown and stored as ASCII digits.
    QTest::newRow("Persian digits") << "5"
                                    << "all:۱۲"
                                    << "12";
    QTest::newRow("letter refused") << "5"
                                    << "type:a"
                                    << "5";
    QTest::newRow("Persian letter refused") << "5"
                                            << "type:ب"
                                            << "5";
    // Backspace from "15" would leave "1", yet the number stays 15, so deleting a single digit is
    // not accepted this way.
    QTest::newRow("Backspace refused") << "15"
                                       << "bs"
                                       << "15";
    QTest::newRow("next") << "5"
                          << "next"
                          << "6";
    QTest::newRow("next at 48") << "48"
                                << "next"
                                << "48";
    QTest::newRow("previous at 1") << "1"
                                   << "prev"
                                   << "1";
    // The action "none" matches no branch below, so only loading is tested: a stored 77 is out of
    // range and shows as 1. The file is then expected to hold "1".
    QTest::newRow("kept name out of range shows 1") << "77"
                                                    << "none"
                                                    << "1";
}

// Each accepted number re-skins the main window at once and is the whole
// content of skin.txt.
void TestSettings::themeNumber()
{
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    TestDataFolder data;
    // The starting number is written with a CRLF ending before Frm1 is built, so the window reads
    // it on load.
    QFile txt(data.file(QStringLiteral("skin/skin.txt")));
    QVERIFY(txt.open(QIODevice::WriteOnly));
    txt.write(start.toUtf8() + "\r\n");
    txt.close();
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Command68");
    auto *number = child<QLineEdit>(&w, "Txtthema");
    // The theme number field takes focus when its panel opens, so typed keys go straight to it.
    QTRY_VERIFY(number->hasFocus());
    if (action.startsWith(QLatin1String("all:"))) {
        number->selectAll();
        GuiTest::typeText(number, action.mid(4));
    } else if (action.startsWith(QLatin1String("type:"))) {
        // end(false) moves the cursor to the end without selecting, so the typed keys are appended
        // to the current number.
        number->end(false);
        GuiTest::typeText(number, action.mid(5));
    } else if (action == QLatin1String("bs")) {
        number->end(false);
        QTest::keyClick(number, Qt::Key_Backspace);
    } else if (action == QLatin1String("next")) {
        click(&w, "CmdThemeNext");
    } else if (action == QLatin1String("prev")) {
        click(&w, "CmdThemePrevious");
    }
    QCOMPARE(number->text(), expected);
    // The file must hold exactly the shown number and CRLF, so every accepted change rewrites the
    // whole file; refused input leaves the starting content.
    QCOMPARE(contentOf(data.file(QStringLiteral("skin/skin.txt"))), expected.toLatin1() + "\r\n");
    QCOMPARE(w.property("skinName").toString(), expected);
    // The window colour must equal the one of the built-in theme with that number, which shows the
    // skin was applied and not just stored.
    QCOMPARE(w.palette().color(QPalette::Window), SkinTheme::builtIn(expected.toInt()).window);
    QVERIFY(prompts.notices.isEmpty() && prompts.messages.isEmpty());
    // CmdThemeExit closes only the theme panel and leaves the menu open.
    click(&w, "CmdThemeExit");
    QVERIFY(!child(&w, "Frame6")->isVisible());
    QVERIFY(child(&w, "Frame8")->isVisible());
}

// Digits deleted: nothing is applied or written until a number is typed.
void TestSettings::emptiedThemeNumberWaits()
{
    TestDataFolder data;
    // Stores theme 9 before the window opens, so the window starts with it.
    QVERIFY(SkinTheme::writeCurrent(data.path(), 9));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Command68");
    auto *number = child<QLineEdit>(&w, "Txtthema");
    number->selectAll();
    // Delete over a full selection empties the field.
    QTest::keyClick(number, Qt::Key_Delete);
    QCOMPARE(number->text(), QString());
    // An empty field changes neither the file nor the applied skin.
    QCOMPARE(contentOf(data.file(QStringLiteral("skin/skin.txt"))), QByteArray("9\r\n"));
    QCOMPARE(w.property("skinName").toString(), QStringLiteral("9"));
    // The first digit typed into the empty field is applied and written at once.
    GuiTest::typeText(number, QStringLiteral("3"));
    QCOMPARE(contentOf(data.file(QStringLiteral("skin/skin.txt"))), QByteArray("3\r\n"));
    QCOMPARE(w.palette().color(QPalette::Window), SkinTheme::builtIn(3).window);
}

void TestSettings::themeWriteFailureIsTold()
{
    TestDataFolder data;
    QVERIFY(SkinTheme::writeCurrent(data.path(), 4));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Command68");
    // With a commit hook that returns false, DurableFile commits fail, so the theme change cannot
    // be written.
    DurableFile::setCommitHook([](const QString &) { return false; });
    click(&w, "CmdThemeNext");
    // The hook is reset right after the click and before any check, so a failing comparison cannot
    // leave later tests unable to write.
    DurableFile::setCommitHook({});
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Warning);
    // The warning names the file that could not be written.
    QVERIFY(prompts.messages[0].text.contains(QStringLiteral("skin.txt")));
    // The old content stays whole after the refused commit.
    QCOMPARE(contentOf(data.file(QStringLiteral("skin/skin.txt"))), QByteArray("4\r\n"));
    // The window itself shows the chosen theme.
    QCOMPARE(w.palette().color(QPalette::Window), SkinTheme::builtIn(5).window);
}

void TestSettings::themeReachesWindowsOpenedLater()
{
    TestDataFolder data;
    PromptRecorder prompts;
    // This widget is skinned before any theme is chosen, so it gets theme 1, the theme of a fresh
    // data folder.
    QWidget openBefore;
    ApplyWindowSkin(&openBefore);
    {
        Frm1 w;
        showActive(&w);
        click(&w, "Command9");
        click(&w, "Command68");
        auto *number = child<QLineEdit>(&w, "Txtthema");
        number->selectAll();
        GuiTest::typeText(number, QStringLiteral("27"));
    }
    // A widget skinned earlier keeps its colours; choosing a theme does not re-skin windows
    // outside the main window.
    QCOMPARE(openBefore.palette().color(QPalette::Window), SkinTheme::builtIn(1).window);
    QWidget openAfter;
    // A widget skinned after the change gets theme 27, so the choice is kept for windows opened
    // later.
    ApplyWindowSkin(&openAfter);
    QCOMPARE(openAfter.palette().color(QPalette::Window), SkinTheme::builtIn(27).window);
    // A new main window reads 27 back from the stored file.
    Frm1 again;
    showActive(&again);
    click(&again, "Command9");
    click(&again, "Command68");
    QCOMPARE(child<QLineEdit>(&again, "Txtthema")->text(), QStringLiteral("27"));
}

// Typed as a person types, with the real notice box.
void TestSettings::clinicFormSaves()
{
    TestDataFolder data;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Command67");
    // The menu stays visible behind the clinic form.
    QVERIFY(child(&w, "Frame8")->isVisible());
    auto *name = child<QLineEdit>(&w, "ClinicName");
    // The clinic name field takes focus when the form opens.
    QTRY_VERIFY(name->hasFocus());
    GuiTest::typeText(name, QStringLiteral("کلينيک مهر"));
    // The label mirrors the name while it is typed, before anything is saved.
    QCOMPARE(child<QLabel>(&w, "SkinLabel1")->text(), QStringLiteral("کلينيک مهر"));
    for (const auto &field : { qMakePair("ClinicAddress", QStringLiteral("تهران، خيابان آزادي")),
             qMakePair("ClinicEmail", QStringLiteral("info@mehr.ir")),
             qMakePair("ClinicSite", QStringLiteral("mehr.ir")) }) {
        auto *edit = child<QLineEdit>(&w, field.first);
        edit->setFocus();
        GuiTest::typeText(edit, field.second);
    }
    // Typing alone writes nothing to the settings row.
    QCOMPARE(themeRow(data, "Name"), QString());

    QStringList shown;
    // Records the title and text of each real message box shown, joined by a bar.
    GuiTest::whenShown<QMessageBox>(
        [&](QMessageBox *box) { shown << box->windowTitle() + QLatin1Char('|') + box->text(); });
    click(&w, "CmdClinicSave"); // returns when the notice has closed itself
    // Exactly one box appears: the save notice.
    QCOMPARE(shown, QStringList { QStringLiteral("پيام|") + Saved });
    QCOMPARE(themeRow(data, "Name"), QStringLiteral("کلينيک مهر"));
    // The address is stored in column Adress, and the email in T1.
    QCOMPARE(themeRow(data, "Adress"), QStringLiteral("تهران، خيابان آزادي"));
    QCOMPARE(themeRow(data, "T1"), QStringLiteral("info@mehr.ir"));
    // A successful save closes the form.
    QVERIFY(!child(&w, "Frame9")->isVisible());
    // The contact block here holds the email and the site, each ending in CRLF.
    QCOMPARE(w.clinicContactBlock(), QStringLiteral("info@mehr.ir\r\nmehr.ir\r\n"));
    // Record set Adodc1 has no pending edits once the save is done.
    QVERIFY(!w.recordSet(QStringLiteral("Adodc1"))->isDirty());
}

void TestSettings::clinicFormCancelDropsEdits()
{
    TestDataFolder data;
    // Seeds the name and T2 so that cancelling has stored values to restore.
    QVERIFY(data.exec(QStringLiteral("Theme.skn"), QStringLiteral("UPDATE Theme SET Name = 'آرامش', T2 = '@aramesh'")));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Command67");
    auto *name = child<QLineEdit>(&w, "ClinicName");
    // Appends to the stored name instead of replacing it.
    name->end(false);
    GuiTest::typeText(name, QStringLiteral(" نو"));
    // Clears the field whose stored value is checked in T2 below.
    child<QLineEdit>(&w, "ClinicTelegram")->setText(QString());
    // Cancel closes the form and puts the stored values back into the fields and the label.
    click(&w, "CmdClinicCancel");
    QVERIFY(!child(&w, "Frame9")->isVisible());
    QCOMPARE(name->text(), QStringLiteral("آرامش"));
    QCOMPARE(child<QLabel>(&w, "SkinLabel1")->text(), QStringLiteral("آرامش"));
    // Nothing of it is written later by another write of the settings row.
    click(&w, "Check1");
    QCOMPARE(themeRow(data, "Check1"), QStringLiteral("1"));
    QCOMPARE(themeRow(data, "Name"), QStringLiteral("آرامش"));
    QCOMPARE(themeRow(data, "T2"), QStringLiteral("@aramesh"));
    QVERIFY(prompts.notices.isEmpty() && prompts.messages.isEmpty());
}

void TestSettings::clinicFormRefusedWrite()
{
    TestDataFolder data;
    // Makes every write to table Theme of Theme.skn fail.
    QVERIFY(data.failWrites(QStringLiteral("Theme.skn"), QStringLiteral("Theme")));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Command67");
    auto *phone = child<QLineEdit>(&w, "ClinicPhone");
    phone->setFocus();
    // Persian digits are typed into the phone field.
    GuiTest::typeText(phone, QStringLiteral("۰۲۱-۸۸۸۸"));
    click(&w, "CmdClinicSave");
    // No success notice is shown; one warning starts with the save-failed text.
    QVERIFY(prompts.notices.isEmpty());
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Warning);
    QVERIFY(prompts.messages[0].text.startsWith(QStringLiteral("تغييرات ذخيره نشد")));
    // After the failed save the form stays open and keeps the typed phone number.
    QVERIFY(child(&w, "Frame9")->isVisible());
    QCOMPARE(phone->text(), QStringLiteral("۰۲۱-۸۸۸۸"));
    // The phone is stored in T6, which stays empty, and the contact block stays empty too.
    QCOMPARE(themeRow(data, "T6"), QString());
    QCOMPARE(w.clinicContactBlock(), QString());
}

void TestSettings::clinicEditsAskedWhenLeft_data()
{
    QTest::addColumn<QString>("leaveBy"); // a button of the main window
    QTest::addColumn<bool>("keep");
    // Each of the three main-window buttons is tried once with the question answered Yes and once
    // with No.
    for (const char *by : { "Command1", "Command69", "Command6" }) {
        QTest::addRow("%s, kept", by) << by << true;
        QTest::addRow("%s, dropped", by) << by << false;
    }
}

// Clinic details typed and left by another command (or by leaving the
// program) are neither written nor dropped without a question.
void TestSettings::clinicEditsAskedWhenLeft()
{
    QFETCH(QString, leaveBy);
    QFETCH(bool, keep);
    TestDataFolder data;
    PromptRecorder prompts;
    // The queued answer is given to the question about the unsaved edits.
    prompts.answers << (keep ? QMessageBox::Yes : QMessageBox::No);
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Command67");
    // The clinic name field already has focus, so the text goes there without setFocus.
    GuiTest::typeText(child(&w, "ClinicName"), QStringLiteral("نگار"));
    click(&w, leaveBy.toLatin1().constData());
    // Leaving asks one question and nothing else, whichever button is used.
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Question);
    QCOMPARE(themeRow(data, "Name"), keep ? QStringLiteral("نگار") : QString());
    // The label check is skipped for Command6 only.
    if (leaveBy != QLatin1String("Command6"))
        QCOMPARE(child<QLabel>(&w, "SkinLabel1")->text(), keep ? QStringLiteral("نگار") : QString());
    QVERIFY(!child(&w, "Frame9")->isVisible());
    // Whether kept or dropped, no edits stay pending in Adodc1.
    QVERIFY(!w.recordSet(QStringLiteral("Adodc1"))->isDirty());
}

void TestSettings::escWithUnsavedEditsAsksForReal_data()
{
    QTest::addColumn<QString>("panel"); // its settings command
    QTest::addColumn<bool>("keep"); // Enter (the default, Yes) or Esc (No)
    for (const char *panel : { "Command67", "Cmndedit" }) {
        QTest::addRow("%s, Enter", panel) << panel << true;
        QTest::addRow("%s, Esc", panel) << panel << false;
    }
}

// Esc in the main window with edits typed in a settings panel: the real
// question takes the keyboard, and its answer by key decides what is stored
// before the exit window shows.
void TestSettings::escWithUnsavedEditsAsksForReal()
{
    QFETCH(QString, panel);
    QFETCH(bool, keep);
    const bool clinic = panel == QLatin1String("Command67");
    TestDataFolder data;
    // No PromptRecorder here, so the real question box appears and is answered by key.
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, panel.toLatin1().constData());
    QWidget *edit = child(&w, clinic ? "ClinicName" : "TextQuestion");
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    GuiTest::typeText(edit, QStringLiteral("نگار"));
    const QString typed = clinic ? child<QLineEdit>(&w, "ClinicName")->text()
                                 : child<QPlainTextEdit>(&w, "TextQuestion")->toPlainText();
    QString asked;
    // The handler reads the question and then presses Return, which takes the default Yes, or
    // Escape, which takes No.
    GuiTest::whenDialogShows([&asked, keep](QDialog *d) {
        if (auto *box = qobject_cast<QMessageBox *>(d))
            asked = box->text();
        QTest::keyClick(d, keep ? Qt::Key_Return : Qt::Key_Escape);
    });
    // Escape typed in the panel's edit reaches the main window and leads toward the exit window.
    QTest::keyClick(edit, Qt::Key_Escape);
    // Waits until the question has actually been shown and answered.
    QTRY_VERIFY(!asked.isEmpty());
    QVERIFY(asked.contains(QStringLiteral("ذخيره شود؟")));
    // Kept: the typed text is stored. Dropped: the clinic name stays empty, as in a fresh folder,
    // and item 1 keeps its seed text.
    const QString expected = keep ? typed : clinic ? QString() : SeedData::itemText(1);
    QCOMPARE(clinic ? themeRow(data, "Name") : itemText(data, 1), expected);
    // The main window hides once the exit window takes over; cleanup closes that window.
    QTRY_VERIFY(!w.isVisible());
}

void TestSettings::unwrittenEditsKeepProgramOpen_data()
{
    QTest::addColumn<QString>("panel"); // its settings command
    QTest::addColumn<QString>("leaveBy"); // a button, or "close" for the close box
    // Both panels are tried with Command6 and with the close box: four rows, plus the form asked
    // for again and ten rows for the windows below, fifteen in all.
    for (const char *panel : { "Command67", "Cmndedit" })
        for (const char *by : { "Command6", "close" })
            QTest::addRow("%s, %s", panel, by) << panel << by;
    // The form asked for again while it shows.
    QTest::addRow("Command67, Command67") << "Command67"
                                          << "Command67";
    // Another window that takes the main window's place (test session,
    // scoring, code lookup) or opens over it (workbook import, answer sheet).
    for (const char *panel : { "Command67", "Cmndedit" })
        for (const char *by : { "Command2", "Command3", "Command4", "Command5", "Command11" })
            QTest::addRow("%s, %s", panel, by) << panel << by;
}

// Leaving the program (or the form) with edits to be kept that the store
// refuses: the warning says they stay in the form, so they do, and the
// program does not end.
void TestSettings::unwrittenEditsKeepProgramOpen()
{
    QFETCH(QString, panel);
    QFETCH(QString, leaveBy);
    const bool clinic = panel == QLatin1String("Command67");
    TestDataFolder data;
    // Adds a subject record before the window opens.
    QVERIFY(data.addSubject(QStringLiteral("1")));
    // Writes fail in the store the chosen panel saves to: Theme for the clinic form, Qu for the
    // item editor.
    QVERIFY(clinic ? data.failWrites(QStringLiteral("Theme.skn"), QStringLiteral("Theme"))
                   : data.failWrites(QStringLiteral("DBpalor.mdb"), QStringLiteral("Qu")));
    PromptRecorder prompts;
    // One Yes answer is queued for the question whether to keep the edits.
    prompts.answers << QMessageBox::Yes;
    // An empty answer is queued for any code the program asks for.
    prompts.inputs << QString(); // a code asked for is not given
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, panel.toLatin1().constData());
    QWidget *edit = child(&w, clinic ? "ClinicPhone" : "TextQuestion");
    edit->setFocus();
    GuiTest::typeText(edit, QStringLiteral("۰۲۱"));
    const QString typed = clinic ? child<QLineEdit>(&w, "ClinicPhone")->text()
                                 : child<QPlainTextEdit>(&w, "TextQuestion")->toPlainText();
    // close() sends a close event as the close box would.
    if (leaveBy == QLatin1String("close"))
        w.close();
    else
        click(&w, leaveBy.toLatin1().constData());
    // Exactly two messages, in this order: the question whether to keep, then the warning that the
    // write failed.
    QCOMPARE(prompts.messages.size(), 2);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Question);
    QCOMPARE(prompts.messages[1].icon, QMessageBox::Warning);
    QVERIFY(w.isVisible());
    QVERIFY(child(&w, clinic ? "Frame9" : "Frame1")->isVisible());
    // No visible top-level window may be the exit window.
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY2(top->objectName() != QLatin1String("exitpro") || !top->isVisible(), "the exit window showed");
    // The typed text is still in the edit, as the warning promised.
    QCOMPARE(
        clinic ? child<QLineEdit>(&w, "ClinicPhone")->text() : child<QPlainTextEdit>(&w, "TextQuestion")->toPlainText(),
        typed);
}

void TestSettings::logoFlag()
{
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    auto *flag = child<QCheckBox>(&w, "Check1");
    // A fresh data folder starts with the flag unchecked.
    QVERIFY(!flag->isChecked());
    // Clicks 8 pixels from the right edge, at mid-height, as a mouse user would.
    QTest::mouseClick(flag, Qt::LeftButton, {}, QPoint(flag->width() - 8, flag->height() / 2));
    QVERIFY(flag->isChecked());
    // The caption changes with the state, and each click writes 1 or 0 to Check1 at once.
    QCOMPARE(flag->text(), QStringLiteral("آرم را نمايش دهد"));
    QCOMPARE(themeRow(data, "Check1"), QStringLiteral("1"));
    flag->click();
    QCOMPARE(flag->text(), QStringLiteral("آرم را نمايش ندهد"));
    QCOMPARE(themeRow(data, "Check1"), QStringLiteral("0"));
    // A third click leaves the flag checked and stored as 1, so the new window below must read it
    // checked.
    flag->click();

    // Read back when the menu opens in a new main window.
    Frm1 again;
    showActive(&again);
    click(&again, "Command9");
    QVERIFY(child<QCheckBox>(&again, "Check1")->isChecked());
    QCOMPARE(child<QCheckBox>(&again, "Check1")->text(), QStringLiteral("آرم را نمايش دهد"));
    QVERIFY(prompts.messages.isEmpty() && prompts.notices.isEmpty());
}

void TestSettings::logoFlagRefusedWrite()
{
    TestDataFolder data;
    QVERIFY(data.failWrites(QStringLiteral("Theme.skn"), QStringLiteral("Theme")));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    auto *flag = child<QCheckBox>(&w, "Check1");
    // When the write is refused, the state and caption go back to unchecked and the warning is
    // shown.
    flag->click();
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Warning);
    QVERIFY(!flag->isChecked());
    QCOMPARE(flag->text(), QStringLiteral("آرم را نمايش ندهد"));
    QCOMPARE(themeRow(data, "Check1"), QStringLiteral("0"));
}

void TestSettings::logoChosen_data()
{
    QTest::addColumn<QByteArray>("format");
    // The format names are passed to QImage::save; the jpeg row uses the lossy format.
    QTest::newRow("png") << QByteArray("png");
    QTest::newRow("jpeg") << QByteArray("jpg");
}

// Chosen through the real file dialog; the stored file is a bitmap, shown
// at once and again after a restart of the main window.
void TestSettings::logoChosen()
{
    QFETCH(QByteArray, format);
    TestDataFolder data;
    // Green is 160 with red and blue at 0; the colour checks below allow for JPEG changes.
    const QString file = picture(data, format == "png" ? "green.png" : "green.jpg", format, QColor(0, 160, 0));
    PromptRecorder prompts;
    {
        Frm1 w;
        showActive(&w);
        click(&w, "Command1");
        click(&w, "Command9");
        // Registered before Command65, which opens the file dialog.
        answerFileDialog(file);
        click(&w, "Command65");
        // Frame10 is hidden and the menu is visible again after the choice.
        QVERIFY(!child(&w, "Frame10")->isVisible());
        QVERIFY(child(&w, "Frame8")->isVisible());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("توجه"));
        QCOMPARE(prompts.messages[0].text, QStringLiteral(" لوگو ذخيره شد"));
        QCOMPARE(prompts.messages[0].icon, QMessageBox::Information);
        // The stored logo starts with the BMP signature, so it is saved as a bitmap whatever
        // format was chosen.
        QCOMPARE(contentOf(data.file(ClinicLogo::FileName)).left(2), QByteArray("BM"));
        auto *preview = child<QLabel>(&w, "Picture2");
        // The preview shows the logo scaled to the label's contents rectangle.
        QCOMPARE(preview->pixmap().size(), preview->contentsRect().size());
        // Allows a difference of under 20 in green, enough for JPEG compression.
        QVERIFY(qAbs(QColor(preview->pixmap().toImage().pixel(10, 10)).green() - 160) < 20);
        // Image1 shows the logo at its own size, 90 by 60.
        QCOMPARE(child<QLabel>(&w, "Image1")->pixmap().size(), QSize(90, 60));
    }
    // Never shown, yet the preview already holds the logo, so it is loaded when the window is
    // built.
    Frm1 restarted;
    auto *preview = child<QLabel>(&restarted, "Picture2");
    QVERIFY(!preview->pixmap().isNull());
    QVERIFY(qAbs(QColor(preview->pixmap().toImage().pixel(10, 10)).green() - 160) < 20);
}

// A file that is no picture, or a dialog left without a choice, changes
// nothing; the earlier logo is not announced as saved again.
void TestSettings::logoRefusals()
{
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    // A valid red logo is saved first so there is an earlier logo that must survive.
    answerFileDialog(picture(data, "red.png", "png", Qt::red));
    click(&w, "Command65");
    QCOMPARE(prompts.messages.size(), 1);
    const QByteArray first = contentOf(data.file(ClinicLogo::FileName));
    const QImage shown = child<QLabel>(&w, "Picture2")->pixmap().toImage();

    // The name ends in .jpg but the content is text, so the file name alone must not pass it as a
    // picture.
    QFile text(data.file(QStringLiteral("notes.jpg")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is the clinic's price list, not a picture\n");
    text.close();
    // Clears the recorded prompts so only this attempt's messages are counted.
    prompts.clear();
    answerFileDialog(text.fileName());
    click(&w, "Command65");
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(prompts.messages[0].text, QStringLiteral("فايل انتخاب شده تصوير نيست يا قالب آن شناخته نمي شود"));
    // The stored file and the preview are unchanged after the refusal.
    QCOMPARE(contentOf(data.file(ClinicLogo::FileName)), first);
    QCOMPARE(child<QLabel>(&w, "Picture2")->pixmap().toImage(), shown);

    prompts.clear();
    // An empty path makes the dialog helper press Escape; leaving without a choice shows no
    // message at all.
    answerFileDialog(QString());
    click(&w, "Command65");
    QVERIFY(prompts.messages.isEmpty());
    QCOMPARE(contentOf(data.file(ClinicLogo::FileName)), first);
}

// Past the last item and back; one item edited with line breaks and saved.
void TestSettings::itemEditorMovesAndSaves()
{
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Cmndedit");
    auto *number = child<QLineEdit>(&w, "Text25");
    auto *question = child<QPlainTextEdit>(&w, "TextQuestion");
    // The editor opens on item 1 with its text and choices; index 2 of the choices is choice C.
    QCOMPARE(number->text(), QStringLiteral("1"));
    QCOMPARE(question->toPlainText(), SeedData::itemText(1));
    QCOMPARE(child<QPlainTextEdit>(&w, "TextChoiceC")->toPlainText(), SeedData::itemChoices(1)[2]);

    number->selectAll();
    // Typing a number loads that item at once; the seed data holds 187 items.
    GuiTest::typeText(number, QStringLiteral("187"));
    QCOMPARE(question->toPlainText(), SeedData::itemText(187));
    // Moving past item 187 goes to 188, which does not exist, so the text fields are empty and
    // read-only.
    click(&w, "CmdItemNext");
    QCOMPARE(number->text(), QStringLiteral("188"));
    for (const char *name : { "TextQuestion", "TextChoiceA", "TextChoiceB", "TextChoiceC" }) {
        QCOMPARE(child<QPlainTextEdit>(&w, name)->toPlainText(), QString());
        QVERIFY(child<QPlainTextEdit>(&w, name)->isReadOnly());
    }
    // Saving a missing item gives a notice and adds no row; the count stays 187.
    click(&w, "CmdItemSave");
    QCOMPARE(prompts.notices, QStringList { QStringLiteral("سوالي با اين شماره وجود ندارد") });
    QCOMPARE(
        stored(data, QStringLiteral("DBpalor.mdb"), QStringLiteral("SELECT COUNT(*) FROM Qu")), QStringLiteral("187"));

    click(&w, "CmdItemPrevious");
    QCOMPARE(number->text(), QStringLiteral("187"));
    QVERIFY(!question->isReadOnly());
    question->setFocus();
    question->selectAll();
    GuiTest::typeText(question, QStringLiteral("در جمع دوستان"));
    // Return in a plain text edit inserts a line break, stored as a single \n.
    QTest::keyClick(question, Qt::Key_Return);
    GuiTest::typeText(question, QStringLiteral("معمولا ساکت هستم."));
    auto *choiceA = child<QPlainTextEdit>(&w, "TextChoiceA");
    choiceA->setFocus();
    choiceA->selectAll();
    GuiTest::typeText(choiceA, QStringLiteral("بله"));
    prompts.clear();
    click(&w, "CmdItemSave");
    QCOMPARE(prompts.notices, QStringList { QStringLiteral("اطلاعات ذخيره شد") });
    QCOMPARE(itemText(data, 187), QStringLiteral("در جمع دوستان\nمعمولا ساکت هستم."));
    QCOMPARE(itemText(data, 187, "A"), QStringLiteral("بله"));
    // The neighbouring item keeps its seed text, so the save wrote only item 187.
    QCOMPARE(itemText(data, 186), SeedData::itemText(186));
    QVERIFY(prompts.messages.isEmpty());
}

void TestSettings::itemNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number"); // the field afterwards
    QTest::addColumn<int>("item"); // shown; 0: none
    // 0 and 188 are outside the items and letters are no number; the field keeps what was typed
    // and no item is shown.
    QTest::newRow("0") << "0"
                       << "0" << 0;
    QTest::newRow("188") << "188"
                         << "188" << 0;
    QTest::newRow("letters") << "abc"
                             << "abc" << 0;
    // Persian digits stay as typed in the field but load item 12.
    QTest::newRow("Persian digits") << "۱۲"
                                    << "۱۲" << 12;
    // An emptied field is filled back with 1 and item 1 is shown.
    QTest::newRow("emptied") << ""
                             << "1" << 1;
}

void TestSettings::itemNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, number);
    QFETCH(int, item);
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Cmndedit");
    auto *field = child<QLineEdit>(&w, "Text25");
    // The field first holds 7, so the typed value has to replace another item's number.
    field->setText(QStringLiteral("7"));
    field->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        GuiTest::typeText(field, typed);
    QCOMPARE(field->text(), number);
    auto *question = child<QPlainTextEdit>(&w, "TextQuestion");
    QCOMPARE(question->toPlainText(), item ? SeedData::itemText(item) : QString());
    // The text is read-only exactly when no item is shown, and shownItem is 0 then.
    QCOMPARE(question->isReadOnly(), item == 0);
    QCOMPARE(w.findChild<ItemEditor *>()->shownItem(), item);
    // "بعدي" from a text that is no number starts from 0.
    click(&w, "CmdItemNext");
    // Next adds 1 to the leading number of the field; for 188 the field becomes 189, for 0 it
    // becomes 1.
    QCOMPARE(field->text(), QString::number(TextRules::leadingNumber(number) + 1));
}

void TestSettings::itemEditsSettled_data()
{
    QTest::addColumn<QString>("how"); // "next", "cancel", "menu"
    // Stored as an int so the rows can use 0 for "no question expected".
    QTest::addColumn<int>("answer"); // to the question, if one comes
    QTest::addColumn<bool>("written");
    // Moving on or another command asks whether to keep; Cancel drops the edits without asking.
    QTest::newRow("moved on, kept") << "next" << int(QMessageBox::Yes) << true;
    QTest::newRow("moved on, dropped") << "next" << int(QMessageBox::No) << false;
    QTest::newRow("another command, kept") << "menu" << int(QMessageBox::Yes) << true;
    QTest::newRow("cancel drops") << "cancel" << 0 << false;
}

// An edited item is written only by saving or by saying so.
void TestSettings::itemEditsSettled()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, written);
    TestDataFolder data;
    PromptRecorder prompts;
    // An answer is queued only when a question is expected, so an unexpected question has no
    // answer ready.
    if (answer)
        prompts.answers << QMessageBox::StandardButton(answer);
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Cmndedit");
    auto *choiceB = child<QPlainTextEdit>(&w, "TextChoiceB");
    choiceB->setFocus();
    choiceB->selectAll();
    // Replaces choice B of item 1.
    GuiTest::typeText(choiceB, QStringLiteral("گاهي"));
    if (how == QLatin1String("next"))
        click(&w, "CmdItemNext");
    else if (how == QLatin1String("menu"))
        click(&w, "Command1");
    else
        click(&w, "CmdItemCancel");
    // The question count is 1 when an answer was queued and 0 for Cancel.
    QCOMPARE(prompts.messages.size(), answer ? 1 : 0);
    QCOMPARE(itemText(data, 1, "B"), written ? QStringLiteral("گاهي") : SeedData::itemChoices(1)[1]);
    // Record set Adodc7 has no pending edits whichever way the edit was settled.
    QVERIFY(!w.recordSet(QStringLiteral("Adodc7"))->isDirty());
    // After Next the editor shows item 2; otherwise the editor is closed.
    if (how == QLatin1String("next"))
        QCOMPARE(choiceB->toPlainText(), SeedData::itemChoices(2)[1]);
    else
        QVERIFY(!child(&w, "Frame1")->isVisible());
    // Opened again: the item as stored.
    click(&w, "Command9");
    click(&w, "Cmndedit");
    QCOMPARE(choiceB->toPlainText(), itemText(data, 1, "B"));
}

void TestSettings::itemEditorRefusedWrite()
{
    TestDataFolder data;
    // Makes every write to table Qu fail.
    QVERIFY(data.failWrites(QStringLiteral("DBpalor.mdb"), QStringLiteral("Qu")));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Cmndedit");
    auto *question = child<QPlainTextEdit>(&w, "TextQuestion");
    question->setFocus();
    GuiTest::typeText(question, QStringLiteral("x"));
    const QString typed = question->toPlainText();
    click(&w, "CmdItemSave");
    // No success notice; one warning, and the typed text stays in the editor.
    QVERIFY(prompts.notices.isEmpty());
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Warning);
    QCOMPARE(question->toPlainText(), typed);

    // Moving on and keeping the edit fails too: the editor stays on item 1.
    prompts.clear();
    prompts.answers << QMessageBox::Yes;
    // The queued Yes keeps the edit; the question and then the write warning follow, two messages.
    click(&w, "CmdItemNext");
    QCOMPARE(prompts.messages.size(), 2);
    // The editor stays on item 1 with the typed text, and the store keeps the seed text.
    QCOMPARE(child<QLineEdit>(&w, "Text25")->text(), QStringLiteral("1"));
    QCOMPARE(question->toPlainText(), typed);
    QCOMPARE(itemText(data, 1), SeedData::itemText(1));
}

void TestSettings::itemEditorExtraButton()
{
    TestDataFolder data;
    Frm1 w;
    auto *editor = w.findChild<ItemEditor *>();
    // The button is added before the window is shown, with a caption and an object name.
    QPushButton *extra = editor->addButton(QStringLiteral("ديگر"), QStringLiteral("CmdItemOther"));
    showActive(&w);
    click(&w, "Command9");
    click(&w, "Cmndedit");
    QVERIFY(extra->isVisible());
    QCOMPARE(extra->parentWidget(), editor);
    const QRect save = child(editor, "CmdItemSave")->geometry();
    const QRect cancel = child(editor, "CmdItemCancel")->geometry();
    // The new button sits on the same row as Save, its centres level with it.
    QCOMPARE(extra->geometry().center().y(), save.center().y());
    // Right to left: save, the new command, cancel.
    QVERIFY(save.left() > extra->geometry().right() && extra->geometry().left() > cancel.right());
    // The added button lies fully inside the editor.
    QVERIFY(editor->rect().contains(extra->geometry()));
}

// With PALLORA_SCREENSHOT_DIR=<folder> set, saves pictures of the settings
// menu with a logo, the clinic form and the item editor.
void TestSettings::screenshots()
{
    const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    // Without the environment variable the test is skipped before any data is made.
    if (folder.isEmpty())
        QSKIP("PALLORA_SCREENSHOT_DIR not set");
    TestDataFolder data;
    // Fills every clinic field and sets the logo flag so the menu and form look complete.
    QVERIFY(data.exec(QStringLiteral("Theme.skn"),
        QStringLiteral("UPDATE Theme SET Name = 'کلينيک روانشناسي آرامش', Adress = 'تهران، خيابان وليعصر، پلاک ۱۲', "
                       "T1 = 'info@aramesh.ir', T2 = '@aramesh_clinic', T4 = 'aramesh.ir', T6 = '021-88001122', "
                       "Check1 = '1'")));
    // Gives item 12 a long text so the picture shows it wrapped, with all three choices.
    QVERIFY(data.exec(QStringLiteral("DBpalor.mdb"),
        QStringLiteral("UPDATE Qu SET QUS = 'وقتي در جمعي تازه وارد مي شوم، معمولا ترجيح مي دهم ابتدا "
                       "ساکت بمانم و ديگران را بشناسم، و بعد از آن کم کم وارد گفتگو شوم.', A = 'بله', "
                       "B = 'گاهي', C = 'نه' WHERE ID = 12")));
    // A logo drawn here: a green circle with the clinic's initial.
    QImage logo(360, 300, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x2e, 0x8b, 0x57));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(40, 10, 280, 280));
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("Titr"), 90));
        p.drawText(QRect(40, 10, 280, 280), Qt::AlignCenter, QStringLiteral("آ"));
    }
    // Stores the drawn logo in the data folder before the window loads it.
    QVERIFY(ClinicLogo::save(data.path(), logo, nullptr));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    click(&w, "Command9");
    // Each grab is saved to the folder; a failed write fails the test.
    QVERIFY(w.grab().save(folder + QStringLiteral("/settings-menu.png")));
    click(&w, "Command67");
    QVERIFY(w.grab().save(folder + QStringLiteral("/clinic-form.png")));
    click(&w, "CmdClinicCancel");
    click(&w, "Command68");
    QVERIFY(w.grab().save(folder + QStringLiteral("/theme-chooser.png")));
    click(&w, "Cmndedit");
    // Setting the number to 12 loads the long item seeded above before the last picture.
    child<QLineEdit>(&w, "Text25")->setText(QStringLiteral("12"));
    QVERIFY(w.grab().save(folder + QStringLiteral("/item-editor.png")));
}

PALLORA_GUI_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
