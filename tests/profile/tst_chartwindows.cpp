/*
 * Drives the chart windows Frm2, frm3 and Frm4 through their named child widgets, the way the
 * scoring window does, and checks what they draw and what they keep in the TafSave table. Most
 * tests fill a window by object name through put and fillProfile, under a FakeScoring parent that
 * holds only a code box and a date box; two tests use the real FrmkLID with ChartWindows::factory
 * instead. The interpretation tests press the panel's buttons and read the saved comment back with
 * SQL, while PromptRecorder collects the notices and messages and supplies queued answers and
 * inputs. Each test builds its own TestDataFolder, so stored rows never carry over between tests.
 * Drawing is checked both through ProfileLayout coordinates and by reading pixels of grabbed
 * pictures.
 */
#include "profile/ChartGeometry.h"
#include "profile/ChartWindows.h"
#include "profile/Frm2.h"
#include "profile/Frm4.h"
#include "profile/InterpretationGenerator.h"
#include "profile/InterpretationPanel.h"
#include "profile/ProfileRenderer.h"
#include "profile/RecordSetTafsirSource.h"
#include "profile/SubjectSummary.h"
#include "profile/frm3.h"
#include "scoring/FrmkLID.h"
#include "scoring/Unanswered.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace
{

// Stands in for the scoring window: its code and date boxes.
struct FakeScoring {
    // The window is the parent of the chart windows under test. The date box comes filled, and
    // fillProfile sets the code box before each fill.
    QWidget window;
    QLineEdit *code = new QLineEdit(&window);
    QLineEdit *date = new QLineEdit(&window);
    FakeScoring()
    {
        // These are the scoring window's own box names; refilledByTheScoringWindowAsAPerson reads
        // Text3(0) from FrmkLID itself.
        code->setObjectName("Text3(0)");
        date->setObjectName("Text3(23)");
        date->setText("1403/01/17");
    }
};

void put(QWidget *window, const QString &name, const QString &text)
{
    // The check fails when no child has that name. Labels and line edits both take the text; any
    // other widget type fails the check too.
    QWidget *w = window->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(text);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else
        QFAIL(qPrintable(name + " is not a label or a text box"));
}

QStringList fields(const QString &code)
{
    // The ten fields of a subject differ only in the code, so two fills with different codes
    // differ in the code alone.
    return { code, "سارا", "احمدي", "زن", "28", "متأهل", "کارشناسي", "1403/01/17", "10:15", "C" };
}

// What the scoring window pushes into Frm2 or frm3.
void fillProfile(QWidget *w, FakeScoring &scoring, const QString &code, const QStringList &stens,
    const QString &title = QStringLiteral("نمودار با هنجار ايراني"),
    const QStringList &second = { "6", "3", "8", "5", "2" })
{
    // The fake's code box is set before the labels, so it names the subject being filled.
    scoring.code->setText(code);
    const QStringList f = fields(code);
    // Lbl8(0) to Lbl8(9) take the ten fields, Lbl8(10) takes the chart title and Text2(0) to
    // Text2(15) take the stens. value() gives an empty string for a sten the list lacks.
    for (int i = 0; i < 10; ++i)
        put(w, QStringLiteral("Lbl8(%1)").arg(i), f[i]);
    put(w, "Lbl8(10)", title);
    for (int k = 0; k < 16; ++k)
        put(w, QStringLiteral("Text2(%1)").arg(k), stens.value(k));
    // Only frm3 has the five second-order labels LblA to LblE.
    if (qobject_cast<frm3 *>(w)) {
        const QStringList names { "LblA", "LblB", "LblC", "LblD", "LblE" };
        for (int i = 0; i < 5; ++i)
            put(w, names[i], second[i]);
    }
}

// The sixteen stens run from 1 to 10. Stens[2] is "8" and Stens[9] is "10", which the bar widths
// below are checked against.
const QStringList Stens { "2", "5", "8", "4", "7", "3", "9", "6", "1", "10", "5", "4", "6", "7", "3", "8" };

// A missing button is logged by name before null is returned.
QPushButton *button(QWidget *w, const QString &name)
{
    auto *b = w->findChild<QPushButton *>(name);
    if (!b)
        qWarning() << "no button" << name;
    return b;
}

QString comment(const TestDataFolder &folder, const QString &code)
{
    // This reads the TafSave comment of one code from ThemeBFile.
    return folder.scalar(Schema::ThemeBFile, QStringLiteral("SELECT Comment FROM TafSave WHERE Code = '%1'").arg(code));
}

QString rows(const TestDataFolder &folder, const QString &code)
{
    // The count comes back as text, so the tests compare it with "0" or "1".
    return folder.scalar(
        Schema::ThemeBFile, QStringLiteral("SELECT COUNT(*) FROM TafSave WHERE Code = '%1'").arg(code));
}

ProfileWindow *makeProfile(const QString &kind, FakeScoring &scoring)
{
    // The result is null when the name is unknown or the created widget is not a ProfileWindow.
    return qobject_cast<ProfileWindow *>(ChartWindows::create(kind, &scoring.window));
}

} // namespace

class TestChartWindows : public QObject
{
    Q_OBJECT
private slots:
    void namesTheScoringWindowFills_data();
    void namesTheScoringWindowFills();
    void factoryKeepsTheOpenWindow();
    void barProfileDrawsOnEveryShowing();
    void lineProfileDrawsProfileAndSecondOrder();
    void interpretationSaveCloseReopen_data();
    void interpretationSaveCloseReopen();
    void savedRowCreation_data();
    void savedRowCreation();
    void failedSaveIsNotAnnounced();
    void reusedWindowFollowsTheNewSubject();
    void refilledWindowKeepsTextWithItsSubject_data();
    void refilledWindowKeepsTextWithItsSubject();
    void leavingWithUnsavedInterpretation_data();
    void leavingWithUnsavedInterpretation();
    void refilledByTheScoringWindowAsAPerson();
    void pairedChart();
    void unansweredItemsReachTheChart_data();
    void unansweredItemsReachTheChart();
    void screenshots();
};

void TestChartWindows::namesTheScoringWindowFills_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("boxes");
    QStringList lbl8, text2, text2All, frm3Labels, frm4Labels;
    // Every window has Lbl8(0) to Lbl8(10). Frm4 also has Lbl8(11) to Lbl8(18) and the paired
    // second-order labels LblA(0) to LblE(1).
    for (int i = 0; i <= 10; ++i)
        lbl8 << QStringLiteral("Lbl8(%1)").arg(i);
    for (int k = 0; k < 16; ++k)
        text2 << QStringLiteral("Text2(%1)").arg(k);
    for (int k = 0; k < 32; ++k)
        text2All << QStringLiteral("Text2(%1)").arg(k);
    frm3Labels = lbl8 + QStringList { "LblA", "LblB", "LblC", "LblD", "LblE" };
    frm4Labels = lbl8;
    for (int i = 11; i <= 18; ++i)
        frm4Labels << QStringLiteral("Lbl8(%1)").arg(i);
    for (const char *c : { "A", "B", "C", "D", "E" })
        frm4Labels << QStringLiteral("Lbl%1(0)").arg(c) << QStringLiteral("Lbl%1(1)").arg(c);
    // Frm2's Text2 names are checked as labels, since it has no text boxes. frm3 has them as line
    // edits, and Frm4 has 32 of them, one set per subject.
    QTest::newRow("Frm2") << "Frm2" << (lbl8 + text2) << QStringList();
    QTest::newRow("frm3") << "frm3" << frm3Labels << text2;
    QTest::newRow("Frm4") << "Frm4" << frm4Labels << text2All;
}

void TestChartWindows::namesTheScoringWindowFills()
{
    QFETCH(QString, window);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, boxes);
    TestDataFolder folder;
    FakeScoring scoring;
    // The window is created but not shown; only its children and names are checked.
    std::unique_ptr<QWidget> w(ChartWindows::create(window, &scoring.window));
    QVERIFY(w);
    QCOMPARE(w->objectName(), window);
    for (const QString &n : labels)
        QVERIFY2(w->findChildren<QLabel *>(n).size() == 1, qPrintable(n));
    for (const QString &n : boxes)
        QVERIFY2(w->findChildren<QLineEdit *>(n).size() == 1, qPrintable(n));
    QVERIFY(w->findChild<QPlainTextEdit *>("Txtid"));
    // An unknown name gives no window at all.
    QVERIFY(!ChartWindows::create("Frm5", &scoring.window));
}

void TestChartWindows::factoryKeepsTheOpenWindow()
{
    TestDataFolder folder;
    FakeScoring scoring;
    // The factory hands back the same open window for a name until that window goes away.
    const auto chart = ChartWindows::factory(&scoring.window);
    QPointer<QWidget> bar = chart("Frm2");
    QVERIFY(qobject_cast<Frm2 *>(bar));
    // A second call with the same name gives the same object, not a new window.
    QCOMPARE(chart("Frm2"), bar.data());
    QVERIFY(qobject_cast<frm3 *>(chart("frm3")));
    QVERIFY(!chart("Frm9"));
    bar->show();
    // Closing the shown window deletes it, so the QPointer turns null and the next call builds a
    // new window.
    bar->close();
    QTRY_VERIFY(bar.isNull());
    QPointer<QWidget> again = chart("Frm2");
    QVERIFY(again);
    QCOMPARE(chart("Frm2"), again.data());
    // Both windows are deleted by hand; frm3 is reached through one last factory call, which
    // returns the open window.
    delete again;
    delete chart("frm3");
}

void TestChartWindows::barProfileDrawsOnEveryShowing()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("12"));
    FakeScoring scoring;
    // A QPointer lets the test see the window delete itself after Esc.
    QPointer<Frm2> w = new Frm2(&scoring.window);
    fillProfile(w, scoring, "12", Stens);
    w->show();
    // Each bar is 617 per sten. Stens[2] is "8", giving a width of 4936, and Stens[9] is "10",
    // giving 6170.
    QCOMPARE(w->sheet().layout.barWidth(2), 8 * 617.0);
    QCOMPARE(w->sheet().layout.barWidth(9), 10 * 617.0);
    QCOMPARE(w->sheet().title, QStringLiteral("نمودار با هنجار ايراني"));
    QCOMPARE(w->summaryText(), SubjectSummary::profileLine(fields("12")));
    QVERIFY(!w->summaryText().contains("1403/01/17")); // no date or time in the line

    // Filled again while open (foreign norms), with one value that is not a
    // number: redrawn at once, the stray value keeps its bar.
    QStringList foreign = Stens;
    // Factor 2 changes from 8 to 3 and factor 5 is emptied. Stens[5] was already "3", so its width
    // of 3 * 617 is the bar it kept.
    foreign[2] = "3";
    foreign[5] = "";
    fillProfile(w, scoring, "12", foreign, QStringLiteral("نمودار با هنجار خارجي"));
    w->show();
    QCOMPARE(w->sheet().layout.barWidth(2), 3 * 617.0);
    // Showing the window again must redraw it from the new values and the new title.
    QCOMPARE(w->sheet().layout.barWidth(5), 3 * 617.0);
    QCOMPARE(w->sheet().title, QStringLiteral("نمودار با هنجار خارجي"));
    QCOMPARE(w->sheet().fields, fields("12"));

    // Closing goes back to the scoring window and unloads the chart.
    scoring.window.hide();
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(scoring.window.isVisible());
    QTRY_VERIFY(w.isNull());
}

void TestChartWindows::lineProfileDrawsProfileAndSecondOrder()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("12"));
    FakeScoring scoring;
    std::unique_ptr<frm3> w(new frm3(&scoring.window));
    QStringList stens = Stens;
    // A value that is not a number breaks the line at factor 4.
    stens[4] = "x";
    fillProfile(w.get(), scoring, "12", stens, QStringLiteral("نمودار با هنجار خارجي"), { "0", "1", "10", "", "5" });
    w->show();
    const ProfileLayout &l = w->sheet().layout;
    // Points lie at 617 per sten plus 2550, so the first segment runs from sten 2 at 3784 to sten
    // 5 at 5635.
    QCOMPARE(l.profile()[0].x1, 2 * 617.0 + 2550);
    QCOMPARE(l.profile()[0].x2, 5 * 617.0 + 2550);
    QVERIFY(!l.profile()[3].isPlaced()); // E-F: F was never a number
    // The second-order values are 0, 1, 10, empty and 5. Segment 2 ends, at the empty value, on
    // 3870, the same x as the 0 at the start of segment 0.
    QCOMPARE(l.secondOrder()[0].x1, 3870.0);
    QCOMPARE(l.secondOrder()[0].x2, 4105.0);
    QCOMPARE(l.secondOrder()[1].x2, 7705.0);
    QCOMPARE(l.secondOrder()[2].x2, 3870.0);
    // The LblN2 labels echo the stens as they were filled, the "x" included.
    for (int k = 0; k < 16; ++k)
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LblN2(%1)").arg(k))->text(), stens[k]);
    QCOMPARE(w->summaryText(), SubjectSummary::profileLine(fields("12")));
}

void TestChartWindows::interpretationSaveCloseReopen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("scales");
    // Frm2 generates from the sixteen stens; frm3 adds the five second-order values, twenty-one in
    // all.
    QTest::newRow("Frm2") << "Frm2" << 16;
    QTest::newRow("frm3") << "frm3" << 21;
}

void TestChartWindows::interpretationSaveCloseReopen()
{
    QFETCH(QString, kind);
    QFETCH(int, scales);
    TestDataFolder folder;
    QVERIFY(folder.addSubject("12"));
    // The subject's row exists, without a comment, before the window opens.
    QVERIFY(folder.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code) VALUES ('12')"));
    PromptRecorder prompts;
    FakeScoring scoring;
    QPointer<ProfileWindow> w = makeProfile(kind, scoring);
    fillProfile(w, scoring, "12", Stens);
    w->show();

    auto *panel = w->findChild<InterpretationPanel *>("FramTaf");
    auto *editor = w->findChild<QPlainTextEdit *>("Txttaf1");
    QVERIFY(panel && editor);
    // The panel starts hidden, and CmdTaf shows it.
    QVERIFY(!panel->isVisible());
    button(w, "CmdTaf")->click();
    QVERIFY(panel->isVisible());

    button(w, "CmdTafneu")->click();
    RecordSet tafsir(Schema::ThemeBFile, Schema::Tafsir);
    RecordSetTafsirSource source(&tafsir);
    QStringList values = Stens;
    values << QStringList { "6", "3", "8", "5", "2" };
    // The expected text is built the same way from the same Tafsir rows, with the second-order
    // values only for frm3.
    const QString generated = InterpretationGenerator::generate(values.mid(0, scales), source, scales == 21);
    QCOMPARE(panel->text(), generated);
    // Stens[0] is "2", so the generated text must contain the Down text of Tafsir row 1.
    const QString lowA = folder.scalar(Schema::ThemeBFile, "SELECT Down FROM Tafsir WHERE id='1'");
    QVERIFY(!lowA.isEmpty());
    QVERIFY(editor->toPlainText().contains(lowA));

    // Edited, saved, the panel closed and opened: the editor keeps its text.
    editor->appendPlainText(QStringLiteral("يادداشت روانشناس"));
    const QString edited = panel->text();
    // Saving gives the saved notice and stores exactly the panel's text, appended note included.
    // Txttaf2 then shows the stored copy.
    button(w, "CmdSave")->click();
    QCOMPARE(prompts.lastNotice(), QStringLiteral("ذخيره شد"));
    QCOMPARE(comment(folder, "12"), edited);
    QCOMPARE(w->findChild<QPlainTextEdit *>("Txttaf2")->toPlainText(), editor->toPlainText());
    // Cmdexit2 only hides the panel; the editor keeps its text for the next CmdTaf.
    button(w, "Cmdexit2")->click();
    QVERIFY(!panel->isVisible());
    button(w, "CmdTaf")->click();
    QCOMPARE(panel->text(), edited);

    // Generating again discards the edits; loading brings the saved text back.
    button(w, "CmdTafneu")->click();
    QCOMPARE(panel->text(), generated);
    // CmdTafalt reloads the stored comment over the newly generated text.
    button(w, "CmdTafalt")->click();
    QCOMPARE(panel->text(), edited);

    // Closing discards the editor; a new window loads the saved text.
    button(w, "CmdExit")->click();
    QTRY_VERIFY(w.isNull());
    w = makeProfile(kind, scoring);
    fillProfile(w, scoring, "12", Stens);
    w->show();
    // A new window starts with an empty panel until CmdTafalt loads the stored text.
    QCOMPARE(w->panel()->text(), QString());
    button(w, "CmdTaf")->click();
    button(w, "CmdTafalt")->click();
    QCOMPARE(w->panel()->text(), edited);
    delete w;
}

void TestChartWindows::savedRowCreation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("rowsAfterOpening");
    // Frm2 leaves TafSave without a row until its first save, while frm3 inserts the row when it
    // opens.
    QTest::newRow("Frm2 adds the row when it saves") << "Frm2"
                                                     << "0";
    QTest::newRow("frm3 adds the row when it opens") << "frm3"
                                                     << "1";
}

void TestChartWindows::savedRowCreation()
{
    QFETCH(QString, kind);
    QFETCH(QString, rowsAfterOpening);
    TestDataFolder folder;
    QVERIFY(folder.addSubject("40"));
    PromptRecorder prompts;
    FakeScoring scoring;
    // The code box is filled before the window is made, because frm3 adds its row at opening,
    // before fillProfile runs.
    scoring.code->setText("40");
    std::unique_ptr<ProfileWindow> w(makeProfile(kind, scoring));
    QCOMPARE(rows(folder, "40"), rowsAfterOpening);
    fillProfile(w.get(), scoring, "40", Stens);
    w->show();
    w->panel()->setText(QStringLiteral("تفسير آزمودني 40"));
    button(w.get(), "CmdSave")->click();
    QCOMPARE(prompts.lastNotice(), QStringLiteral("ذخيره شد"));
    // Both kinds end with one row after saving, so the save does not add a second row.
    QCOMPARE(rows(folder, "40"), "1");
    QCOMPARE(comment(folder, "40"), QStringLiteral("تفسير آزمودني 40"));
}

void TestChartWindows::failedSaveIsNotAnnounced()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("12"));
    QVERIFY(folder.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('12', 'قبلي')"));
    PromptRecorder prompts;
    FakeScoring scoring;
    std::unique_ptr<ProfileWindow> w(makeProfile("Frm2", scoring));
    fillProfile(w.get(), scoring, "12", Stens);
    w->show();
    // Writes to TafSave fail from here on, after the window has loaded its stored text.
    QVERIFY(folder.failWrites(Schema::ThemeBFile, Schema::TafSave));
    w->panel()->setText(QStringLiteral("جديد"));
    button(w.get(), "CmdSave")->click();
    // A failed write gives no saved notice and exactly one message. The stored comment and Txttaf2
    // keep the old text, and the panel keeps the typed text.
    QVERIFY(!prompts.notices.contains(QStringLiteral("ذخيره شد")));
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].title, QStringLiteral("پيام"));
    QCOMPARE(prompts.messages[0].text, QStringLiteral("تفسير ذخيره نشد"));
    QCOMPARE(comment(folder, "12"), QStringLiteral("قبلي"));
    QCOMPARE(w->findChild<QPlainTextEdit *>("Txttaf2")->toPlainText(), QStringLiteral("قبلي"));
    QCOMPARE(w->panel()->text(), QStringLiteral("جديد")); // the user's text is not lost
}

void TestChartWindows::reusedWindowFollowsTheNewSubject()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("7"));
    QVERIFY(folder.addSubject("8"));
    QVERIFY(folder.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('7', 'هفت')"));
    QVERIFY(folder.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('8', 'هشت')"));
    PromptRecorder prompts;
    FakeScoring scoring;
    // Each round opens a fresh window of one kind against the same two rows.
    for (const QString kind : { "Frm2", "frm3" }) {
        // The previous round saved its own text for subject 8, so the stored comment is put back
        // first.
        QVERIFY(folder.exec(Schema::ThemeBFile, "UPDATE TafSave SET Comment = 'هشت' WHERE Code = '8'"));
        QPointer<ProfileWindow> w = makeProfile(kind, scoring);
        fillProfile(w, scoring, "7", Stens);
        w->show();
        button(w, "CmdTaf")->click();
        button(w, "CmdTafalt")->click();
        QCOMPARE(w->panel()->text(), QStringLiteral("هفت"));

        // The scoring window selects subject 8 and fills the same window.
        fillProfile(w, scoring, "8", Stens);
        w->show();
        // The window binds to the new code and shows 8's stored text in Txttaf2.
        QCOMPARE(w->boundCode(), QStringLiteral("8"));
        QCOMPARE(w->findChild<QPlainTextEdit *>("Txttaf2")->toPlainText(), QStringLiteral("هشت"));
        w->panel()->setText(QStringLiteral("هشت ") + kind);
        button(w, "CmdSave")->click();
        QCOMPARE(comment(folder, "8"), QStringLiteral("هشت ") + kind);
        // A save made after the switch leaves subject 7's comment untouched.
        QCOMPARE(comment(folder, "7"), QStringLiteral("هفت"));
        delete w;
    }
}

// The panel shows subject 7's edited text when the scoring window fills the
// same window for subject 8: the text is saved for 7 or dropped, at the
// user's word, and never reaches 8's row.
void TestChartWindows::refilledWindowKeepsTextWithItsSubject_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    for (const char *kind : { "Frm2", "frm3" }) {
        QTest::addRow("%s, yes", kind) << kind << true << int(QMessageBox::Yes);
        QTest::addRow("%s, no", kind) << kind << true << int(QMessageBox::No);
        QTest::addRow("%s, nothing edited", kind) << kind << false << int(QMessageBox::NoButton);
    }
}

void TestChartWindows::refilledWindowKeepsTextWithItsSubject()
{
    QFETCH(QString, kind);
    QFETCH(bool, edited);
    QFETCH(int, answer);
    TestDataFolder folder;
    QVERIFY(folder.addSubject("7"));
    QVERIFY(folder.addSubject("8"));
    QVERIFY(folder.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('7', 'هفت')"));
    QVERIFY(folder.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('8', 'هشت')"));
    PromptRecorder prompts;
    FakeScoring scoring;
    std::unique_ptr<ProfileWindow> w(makeProfile(kind, scoring));
    fillProfile(w.get(), scoring, "7", Stens);
    w->show();
    button(w.get(), "CmdTaf")->click();
    button(w.get(), "CmdTafalt")->click();
    // Only edited rows change the loaded text, and only changed text may raise the question below.
    if (edited)
        w->panel()->editor()->appendPlainText(QStringLiteral("ويرايش براي هفت"));
    const QString text7 = w->panel()->text();

    // The answer is queued before the refill, because the question comes during it. When nothing
    // was edited, no question may come at all.
    if (answer != QMessageBox::NoButton)
        prompts.answers.enqueue(QMessageBox::StandardButton(answer));
    fillProfile(w.get(), scoring, "8", Stens);
    w->show();
    // The question, when asked, names subject 7 so the user knows whose text it is.
    QCOMPARE(prompts.messages.size(), edited ? 1 : 0);
    if (edited)
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("7")));
    // Only Yes writes 7's edited text, while No drops it. In every case 8's row keeps its own
    // text.
    QCOMPARE(comment(folder, "7"), answer == QMessageBox::Yes ? text7 : QStringLiteral("هفت"));
    QCOMPARE(w->panel()->text(), QStringLiteral("هشت")); // the new subject's saved text
    QCOMPARE(comment(folder, "8"), QStringLiteral("هشت"));

    // Saving after the switch writes the panel's text, which is 8's stored text, back to 8
    // unchanged.
    button(w.get(), "CmdSave")->click();
    QCOMPARE(prompts.lastNotice(), QStringLiteral("ذخيره شد"));
    QCOMPARE(comment(folder, "8"), QStringLiteral("هشت"));
    QCOMPARE(comment(folder, "7"), answer == QMessageBox::Yes ? text7 : QStringLiteral("هفت"));
}

// Esc in the editor is the editor's; leaving the window with unsaved text
// asks first, and leaving without changes closes at once.
void TestChartWindows::leavingWithUnsavedInterpretation_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("stored");
    // Yes saves the typed text and closes, No closes without saving, and Cancel keeps the window
    // open with the text unsaved. The close box and Esc on the window ask in the same way.
    QTest::newRow("exit button, yes") << "CmdExit" << int(QMessageBox::Yes) << true << "تازه";
    QTest::newRow("exit button, no") << "CmdExit" << int(QMessageBox::No) << true << "قبلي";
    QTest::newRow("exit button, cancel") << "CmdExit" << int(QMessageBox::Cancel) << false << "قبلي";
    QTest::newRow("close box, yes") << "close" << int(QMessageBox::Yes) << true << "تازه";
    QTest::newRow("close box, cancel") << "close" << int(QMessageBox::Cancel) << false << "قبلي";
    QTest::newRow("Esc on the window, no") << "esc" << int(QMessageBox::No) << true << "قبلي";
}

void TestChartWindows::leavingWithUnsavedInterpretation()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(QString, stored);
    TestDataFolder folder;
    QVERIFY(folder.addSubject("12"));
    QVERIFY(folder.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('12', 'قبلي')"));
    PromptRecorder prompts;
    FakeScoring scoring;
    QPointer<ProfileWindow> w = makeProfile("frm3", scoring);
    fillProfile(w, scoring, "12", Stens);
    w->show();
    w->activateWindow();
    // The test waits until the window is active, so that Esc on the window reaches it.
    QTRY_VERIFY(w->isActiveWindow());
    // leave uses the way of leaving chosen by the data row, and runs twice below.
    auto leave = [&] {
        if (how == QLatin1String("close"))
            w->close();
        else if (how == QLatin1String("esc"))
            QTest::keyClick(w.data(), Qt::Key_Escape);
        else
            button(w, how)->click();
    };

    // Typed into the editor, Esc there keeps the window and the text.
    button(w, "CmdTaf")->click();
    QPlainTextEdit *editor = w->panel()->editor();
    editor->setFocus();
    // Typed keys go to the focused widget, so the test waits for the editor to take focus.
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    GuiTest::typeText(editor, QStringLiteral("تازه"));
    // Esc in the editor must neither close the window nor ask anything.
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->panel()->text(), QStringLiteral("تازه"));
    QVERIFY(prompts.messages.isEmpty());

    button(w, "Cmdexit2")->click(); // the panel hides; its text stays unsaved
    // One answer is queued for the one question that leaving must ask.
    prompts.answers.enqueue(QMessageBox::StandardButton(answer));
    leave();
    QCOMPARE(prompts.messages.size(), 1);
    // The question uses the Question icon in every row.
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Question);
    if (closes)
        QTRY_VERIFY(w.isNull());
    else
        QVERIFY(w->isVisible());
    // The stored comment shows whether the answer saved anything.
    QCOMPARE(comment(folder, "12"), stored);
    if (!closes) {
        QCOMPARE(w->panel()->text(), QStringLiteral("تازه"));
        // Saved, the window closes without a question.
        button(w, "CmdTaf")->click();
        button(w, "CmdSave")->click();
        prompts.messages.clear();
        leave();
        QTRY_VERIFY(w.isNull());
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(comment(folder, "12"), QStringLiteral("تازه"));
    }
    // For rows that closed, w is already null here, and deleting a null pointer does nothing.
    delete w;
}

// The same road with the real scoring window and real boxes: the person
// types the codes into the input box, types the interpretation, and answers
// the question about the unsaved text with the mouse.
void TestChartWindows::refilledByTheScoringWindowAsAPerson()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("7"));
    QVERIFY(folder.addSubject("8"));
    // Items 1 to 100 sit in Answer and 101 to 187 in Answer2. Both subjects get '2' for every
    // item, so their answers are complete.
    for (const char *code : { "7", "8" })
        QVERIFY(folder.exec(Schema::MainFile,
            QStringLiteral("UPDATE Answer SET %1 WHERE Code = '%2'")
                .arg(
                    [] {
                        QStringList set;
                        for (int n = 1; n <= 100; ++n)
                            set << QStringLiteral("\"%1\" = '2'").arg(n);
                        return set.join(QLatin1Char(','));
                    }(),
                    QString::fromLatin1(code))));
    for (const char *code : { "7", "8" }) {
        QStringList set;
        for (int n = 101; n <= 187; ++n)
            set << QStringLiteral("\"%1\" = '2'").arg(n);
        QVERIFY(folder.exec(Schema::MainFile,
            QStringLiteral("UPDATE Answer2 SET %1 WHERE Code = '%2'")
                .arg(set.join(QLatin1Char(',')), QLatin1String(code))));
    }
    QVERIFY(folder.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('8', 'هشت')"));

    QWidget main;
    auto *scoring = new FrmkLID(&main);
    // The scoring window's chart buttons open their windows through this factory.
    scoring->setChartWindowFactory(ChartWindows::factory(scoring));
    scoring->show();
    auto choose = [&](const QString &code) {
        // The handler runs on the next dialog: it types the code into whatever has focus and
        // presses Return.
        GuiTest::whenDialogShows([code](QDialog *box) {
            GuiTest::typeText(QApplication::focusWidget(), code);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        scoring->findChild<QPushButton *>("Command5")->click();
        // The pick is done once the code box shows the code.
        QTRY_COMPARE(scoring->findChild<QLineEdit *>("Text3(0)")->text(), code);
    };
    choose("7");
    scoring->findChild<QPushButton *>("Command1")->click(); // bar profile, Iranian norms
    QPointer<ProfileWindow> chart;
    // The chart window that Command1 opens becomes the active window, and the test waits for it.
    QTRY_VERIFY((chart = qobject_cast<ProfileWindow *>(QApplication::activeWindow())));
    button(chart, "CmdTaf")->click();
    QPlainTextEdit *editor = chart->panel()->editor();
    // A real mouse click gives the editor focus, the way a person would.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    GuiTest::typeText(editor, QStringLiteral("نوشته براي هفت"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(chart && chart->isVisible());

    // Back in the scoring window, subject 8 fills the same chart window.
    scoring->activateWindow();
    choose("8");
    // Yes is clicked on the question about 7's unsaved text, which comes during the refill.
    GuiTest::whenDialogShows([](QDialog *box) { GuiTest::clickButton(box, QMessageBox::Yes); });
    scoring->findChild<QPushButton *>("Command1")->click();
    // The same chart window now belongs to 8. 7's typed text was saved, and the panel shows 8's
    // stored text.
    QTRY_COMPARE(chart->boundCode(), QStringLiteral("8"));
    QCOMPARE(comment(folder, "7"), QStringLiteral("نوشته براي هفت"));
    QCOMPARE(chart->panel()->text(), QStringLiteral("هشت"));

    // A notice follows the save; it is answered by its own timer.
    button(chart, "CmdSave")->click();
    // Saving writes 8's text back unchanged and leaves 7's row alone.
    QCOMPARE(comment(folder, "8"), QStringLiteral("هشت"));
    QCOMPARE(comment(folder, "7"), QStringLiteral("نوشته براي هفت"));
    delete chart;
    delete scoring;
}

void TestChartWindows::pairedChart()
{
    TestDataFolder folder;
    FakeScoring scoring;
    QPointer<Frm4> w = new Frm4(&scoring.window);
    // Subject 2 has only seven fields.
    const QStringList f1 = fields("1"), f2 { "2", "رضا", "کريمي", "مرد", "31", "متأهل", "ديپلم" };
    for (int i = 0; i < 10; ++i)
        put(w, QStringLiteral("Lbl8(%1)").arg(i), f1[i]);
    // Subject 2's fields go from Lbl8(17) down to Lbl8(11): the code into Lbl8(17) and the seventh
    // field into Lbl8(11).
    const QList<int> subject2 { 17, 16, 15, 14, 13, 12, 11 };
    for (int i = 0; i < 7; ++i)
        put(w, QStringLiteral("Lbl8(%1)").arg(subject2[i]), f2[i]);
    // Subject 2's stens are Stens reversed and filled from Text2(31) downward, so Text2(31) holds
    // stens2[0], which is Stens[15], "8".
    QStringList stens2 = Stens;
    std::reverse(stens2.begin(), stens2.end());
    for (int k = 0; k < 16; ++k) {
        put(w, QStringLiteral("Text2(%1)").arg(k), Stens[k]);
        put(w, QStringLiteral("Text2(%1)").arg(31 - k), stens2[k]);
    }
    const QStringList letters { "A", "B", "C", "D", "E" };
    // The second-order values are 0, 2, 4, 6 and 8 for subject 1, and 10, 9, 8, 7 and 6 for
    // subject 2.
    for (int i = 0; i < 5; ++i) {
        put(w, QStringLiteral("Lbl%1(0)").arg(letters[i]), QString::number(i * 2));
        put(w, QStringLiteral("Lbl%1(1)").arg(letters[i]), QString::number(10 - i));
    }
    w->show();

    const ProfileLayout &l = w->sheet().layout;
    // The scale is the same 617 per sten, but it starts at 2820. Subject 2's A is 8 * 617 + 2820,
    // and its Q4, from Text2(16), is Stens[0], which is 2.
    QCOMPARE(l.profile(0)[0].x1, 2 * 617.0 + 2820); // subject 1, A
    QCOMPARE(l.profile(1)[0].x1, 8 * 617.0 + 2820); // subject 2, A = Text2(31)
    QCOMPARE(l.profile(1)[14].x2, 2 * 617.0 + 2820); // subject 2, Q4 = Text2(16)
    QCOMPARE(l.secondOrder(0)[0].x1, 4275.0); // 0 moved to the border
    QCOMPARE(l.secondOrder(1)[0].x1, 8050.0);
    // Each subject gets its own summary line, in Lbl8(10) and Lbl8(18). The window's summary joins
    // them with "\n" where pairedText uses "\r\n".
    const QString line1 = SubjectSummary::pairedLine(f1);
    const QString line2 = SubjectSummary::pairedLine(f2);
    QCOMPARE(w->findChild<QLabel *>("Lbl8(10)")->text(), line1);
    QCOMPARE(w->findChild<QLabel *>("Lbl8(18)")->text(), line2);
    // The window's summary text must equal pairedText's result with each "\r\n" turned into "\n".
    QCOMPARE(w->summaryText(), SubjectSummary::pairedText(line1, line2).replace("\r\n", "\n"));
    QCOMPARE(w->findChild<QLabel *>("LblN2(9)")->text(), Stens[9]);

    // Read without colour: subject 1's line solid, subject 2's dashed, in the
    // chart and in the key that names both (on paper, where their summary
    // lines are left out, too).
    const ProfileSheet paper = w->pictureSheet(ChartWindow::ForPrint);
    QCOMPARE(paper.fields2.mid(0, 3), f2.mid(0, 3));
    // In greyscale the two lines can only be told apart by their stroke, not by their colour.
    const QImage grey = w->picture(ChartWindow::ForPrint).convertToFormat(QImage::Format_Grayscale8);
    // Picture y is measured from the content top, so design y values are shifted by it before
    // dividing.
    const double top = ProfileRenderer::contentRect(paper).top();
    // Light and dark pieces met along a line of the picture (twips).
    auto pieces = [&](double x1, double x2, double y) {
        int changes = 0;
        bool dark = false;
        for (int x = qRound(x1 / 15); x <= qRound(x2 / 15); ++x) {
            const bool d = qGray(grey.pixel(x, qRound((y - top) / 15))) < 200;
            changes += x > qRound(x1 / 15) && d != dark;
            dark = d;
        }
        return changes;
    };
    using namespace ChartGeometry;
    const double keyX1 = PairedKeySampleRight - 700, keyX2 = PairedKeySampleRight - 20;
    // Subject 1's key sample must be one solid stroke with no switch, while subject 2's must be
    // dashed, with at least four switches.
    QCOMPARE(pieces(keyX1, keyX2, PairedKeyTop + PairedKeyRow / 2), 0); // subject 1: one solid stroke
    QVERIFY(pieces(keyX1, keyX2, PairedKeyTop + PairedKeyRow * 1.5) >= 4); // subject 2: dashes
    // Subject 2's line is dashed along its length (H to I: 10 to 1, a long
    // segment clear of subject 1's).
    const ProfileLayout::Segment &s2 = l.profile(1)[6];
    int changes = 0;
    bool dark = false;
    // Only 10% to 90% of the segment is sampled, keeping clear of its ends, where it meets other
    // lines.
    for (double t = 0.1; t <= 0.9; t += 0.01) {
        const double x = s2.x1 + t * (s2.x2 - s2.x1), y = s2.y1 + t * (s2.y2 - s2.y1);
        const bool d = qGray(grey.pixel(qRound(x / 15), qRound((y - top) / 15))) < 200;
        changes += t > 0.1 && d != dark;
        dark = d;
    }
    QVERIFY2(changes >= 4, qPrintable(QString::number(changes)));

    scoring.window.hide();
    // Command6 closes Frm4 and brings the hidden scoring window back.
    button(w, "Command6")->click();
    QVERIFY(scoring.window.isVisible());
    QTRY_VERIFY(w.isNull());
}

// The scoring window hands the chart windows the count of unanswered
// items; past the limit the chart says the profile may not be valid and the
// generator writes only that.
void TestChartWindows::unansweredItemsReachTheChart_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("unanswered");
    QTest::newRow("bar profile, 12 unanswered") << "Command1" << 12;
    QTest::newRow("bar profile, every item unanswered") << "Command7" << 187;
    QTest::newRow("line profile, 13 unanswered") << "Command8" << 13;
}

void TestChartWindows::unansweredItemsReachTheChart()
{
    QFETCH(QString, command);
    QFETCH(int, unanswered);
    TestDataFolder folder;
    QVERIFY(folder.addSubject("7"));
    // Items 1 up to the count stay empty and the rest get '2', so exactly that many items are
    // unanswered.
    QVERIFY(folder.setAnswers("7", [unanswered](int n) { return n <= unanswered ? QString() : QStringLiteral("2"); }));
    PromptRecorder prompts;
    QWidget main;
    auto *scoring = new FrmkLID(&main);
    scoring->setChartWindowFactory(ChartWindows::factory(scoring));
    scoring->show();
    // The code for the input box that Command5 opens is queued beforehand.
    prompts.inputs << "7";
    scoring->findChild<QPushButton *>("Command5")->click();
    scoring->findChild<QPushButton *>(command)->click();
    QPointer<ProfileWindow> chart;
    // The guard clears the panel before deleting, so closing asks nothing. It runs even when a
    // check fails first.
    const auto closeAll = qScopeGuard([&] {
        if (chart)
            chart->panel()->setText(QString()); // nothing to ask about on closing
        delete chart;
        delete scoring;
    });
    // The window opened by the chosen command becomes active, and the test waits for it.
    QTRY_VERIFY((chart = qobject_cast<ProfileWindow *>(QApplication::activeWindow())));
    QCOMPARE(chart->sheet().unanswered, unanswered);
    const bool tooMany = unanswered > Unanswered::Limit;
    // There is exactly one caveat when the count is over Unanswered::Limit, and none at or below
    // it.
    QCOMPARE(chart->sheet().caveats().size(), tooMany ? 1 : 0);
    // On screen, the caveat in red under the chart's (maroon) title, above
    // the grid.
    const QImage shown = chart->grab().toImage();
    int red = 0;
    // Pixel rows 60 to 96, from 900 to 1460 twips, are scanned for strong red: red of 150 or more
    // with green and blue under 60.
    for (int y = 900 / 15; y < 1460 / 15; ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            red += c.red() >= 150 && c.green() < 60 && c.blue() < 60;
        }
    // More than 30 such pixels means the caveat was drawn.
    QCOMPARE(red > 30, tooMany);
    // Generating a new interpretation shows what the generator makes of this count.
    button(chart, "CmdTaf")->click();
    button(chart, "CmdTafneu")->click();
    const QString text = chart->panel()->text();
    // Within the limit the text opens with the generator's warning; past it, the whole text is the
    // caveat for that count.
    QCOMPARE(text.startsWith(InterpretationGenerator::warning()), !tooMany);
    if (tooMany)
        QCOMPARE(text.trimmed(), Unanswered::caveat(unanswered));
}

// Pictures of the three windows; written to PALLORA_SCREENSHOT_DIR when set.
void TestChartWindows::screenshots()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("12"));
    FakeScoring scoring;
    // Files are written only when the variable is set, but the size check always runs.
    const QString dir = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    auto save = [&](QWidget *w, const QString &name) {
        const QImage img = w->grab().toImage();
        // The grabbed image must have the window's own size.
        QCOMPARE(img.size(), w->size());
        if (!dir.isEmpty())
            QVERIFY(img.save(dir + "/" + name + ".png"));
    };

    std::unique_ptr<ProfileWindow> bar(makeProfile("Frm2", scoring));
    fillProfile(bar.get(), scoring, "12", Stens);
    // LblNo holds the unanswered count the chart reads. It is set back to 2 after the caveat
    // picture, so the window is as it was before.
    put(bar.get(), "LblNo", "2");
    bar->show();
    save(bar.get(), "Frm2");
    // A protocol with too many unanswered items says so on the chart.
    put(bar.get(), "LblNo", "20");
    // drawChart redraws at once, without showing the window again.
    bar->drawChart();
    save(bar.get(), "Frm2-caveat");
    put(bar.get(), "LblNo", "2");
    bar->drawChart();

    std::unique_ptr<ProfileWindow> line(makeProfile("frm3", scoring));
    fillProfile(line.get(), scoring, "12", Stens);
    line->show();
    save(line.get(), "frm3");
    button(line.get(), "CmdTaf")->click();
    button(line.get(), "CmdTafneu")->click();
    save(line.get(), "frm3-interpretation");

    std::unique_ptr<Frm4> paired(new Frm4(&scoring.window));
    const QStringList f1 = fields("12"), f2 { "15", "رضا", "کريمي", "مرد", "31", "متأهل", "ديپلم" };
    for (int i = 0; i < 10; ++i)
        put(paired.get(), QStringLiteral("Lbl8(%1)").arg(i), f1[i]);
    for (int i = 0; i < 7; ++i)
        put(paired.get(), QStringLiteral("Lbl8(%1)").arg(17 - i), f2[i]);
    const QStringList other { "6", "4", "7", "5", "3", "8", "4", "7", "6", "2", "7", "5", "9", "4", "6", "5" };
    for (int k = 0; k < 16; ++k) {
        put(paired.get(), QStringLiteral("Text2(%1)").arg(k), Stens[k]);
        put(paired.get(), QStringLiteral("Text2(%1)").arg(31 - k), other[k]);
    }
    const QStringList letters { "A", "B", "C", "D", "E" };
    const QStringList s1 { "6", "3", "8", "5", "2" }, s2 { "4", "7", "5", "3", "6" };
    for (int i = 0; i < 5; ++i) {
        put(paired.get(), QStringLiteral("Lbl%1(0)").arg(letters[i]), s1[i]);
        put(paired.get(), QStringLiteral("Lbl%1(1)").arg(letters[i]), s2[i]);
    }
    // These are the unanswered counts for the paired chart's two subjects.
    put(paired.get(), "LblNo(0)", "0");
    put(paired.get(), "LblNo(1)", "3");
    paired->show();
    save(paired.get(), "Frm4");
    if (!dir.isEmpty()) {
        // The print and document pictures are saved only when a folder is given.
        QVERIFY(bar->picture(ChartWindow::ForPrint).save(dir + "/Frm2-print.png"));
        QVERIFY(paired->picture(ChartWindow::ForDocument).save(dir + "/Frm4-document.png"));
    }
}

PALLORA_GUI_TEST_MAIN(TestChartWindows)
#include "tst_chartwindows.moc"
