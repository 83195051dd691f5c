// One subject from registration to a chart, through the main window's menu:
// each window opens from its command and hands back to the one it came from.
#include "app/Frm1.h"
#include "scoring/FactorScores.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace
{

// Returns the first shown top-level widget with that object name, in topLevelWidgets order, or
// null if none is visible.
QWidget *visibleTopLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Accepts a null window and returns null, so a window that never appeared gives a failed
// comparison instead of a dereference.
template <typename T> T *child(QWidget *w, const char *name)
{
    return w ? w->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

QString controlText(QWidget *w, const char *name)
{
    if (auto *l = child<QLabel>(w, name))
        return l->text();
    if (auto *e = child<QLineEdit>(w, name))
        return e->text();
    return QStringLiteral("<none>");
}

} // namespace

class TestRoadOfASubject : public QObject
{
    Q_OBJECT
private slots:
    void registerTestScoreAndChart();
    void answerSheetOpensOverTheMainWindow();
};

void TestRoadOfASubject::registerTestScoreAndChart()
{
    TestDataFolder folder;
    PromptRecorder prompts;
    // Heap window with WA_DeleteOnClose, watched through QPointer, because it may be deleted while
    // hidden or closed during the road.
    QPointer<Frm1> main = new Frm1;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();

    // Registration: the first code is typed by the user.
    child<QPushButton>(main, "Command1")->click();
    child<QLineEdit>(main, "Text11")->setText("1");
    child<QLineEdit>(main, "Text6")->setText(QStringLiteral("مريم"));
    child<QLineEdit>(main, "Text5")->setText(QStringLiteral("احمدي"));
    child<QComboBox>(main, "Combo2")->setCurrentIndex(1);
    child<QLineEdit>(main, "Text7")->setText("34");
    child<QComboBox>(main, "Combo1")->setCurrentIndex(1);
    child<QComboBox>(main, "Combo3")->setCurrentIndex(0);
    child<QLineEdit>(main, "Text8")->setText(QStringLiteral("ليسانس"));
    child<QPushButton>(main, "Command8")->click();
    // The Answer2 row under code 1 shows that the save created the answer rows.
    QCOMPARE(folder.scalar(Schema::MainFile, "SELECT COUNT(*) FROM Answer2 WHERE Code='1'"), QStringLiteral("1"));

    // The test session takes the main window's place and gives it back.
    prompts.inputs.enqueue("1");
    child<QPushButton>(main, "Command2")->click();
    QWidget *session = visibleTopLevel("FrmTest");
    QVERIFY(session);
    QTRY_VERIFY(!main || !main->isVisible());
    // Every item answered "2" (as if clicked through).
    QStringList sets;
    // Builds one assignment per item. The first 100 go to Answer and the rest to Answer2,
    // following how the answer columns are split between the two tables.
    for (int i = 1; i <= Schema::ItemCount; ++i)
        sets << QStringLiteral("\"%1\"='2'").arg(i);
    QVERIFY(folder.exec(Schema::MainFile, "UPDATE Answer SET " + sets.mid(0, 100).join(',') + " WHERE Code='1'"));
    QVERIFY(folder.exec(Schema::MainFile, "UPDATE Answer2 SET " + sets.mid(100).join(',') + " WHERE Code='1'"));
    session->close();
    QWidget *home = nullptr;
    // Looked up again by name rather than through main, which may no longer point to the shown
    // window.
    QTRY_VERIFY((home = visibleTopLevel("Frm1")));
    QCOMPARE(controlText(home, "Text3"), QStringLiteral("2"));

    // Scoring hides the main window; a chart opens over the scoring window.
    child<QPushButton>(home, "Command3")->click();
    QWidget *scoring = visibleTopLevel("FrmkLID");
    QVERIFY(scoring);
    QVERIFY(!home->isVisible());
    prompts.inputs.enqueue("1");
    child<QPushButton>(scoring, "Command5")->click();
    QCOMPARE(controlText(scoring, "Text3(0)"), QStringLiteral("1"));
    child<QPushButton>(scoring, "Command8")->click();
    QWidget *chart = nullptr;
    QTRY_VERIFY((chart = visibleTopLevel("frm3")));
    QCOMPARE(controlText(chart, "Lbl8(0)"), QStringLiteral("1"));
    QCOMPARE(controlText(chart, "Lbl8(1)"), QStringLiteral("مريم"));
    // Reference scores for all answers 2 and this sex, computed by FactorScores; the chart's 16
    // Text2 boxes must show the iranian values as text.
    const FactorScores expected = FactorScores::compute(QStringList(Schema::ItemCount, "2"), QStringLiteral("زن"));
    for (int k = 0; k < 16; ++k)
        QCOMPARE(
            controlText(chart, qPrintable(QStringLiteral("Text2(%1)").arg(k))), QString::number(expected.iranian[k]));
    QVERIFY(!controlText(chart, "LblA").isEmpty());

    chart->close();
    QTRY_VERIFY(scoring->isVisible());

    // The paired chart of this subject and a second one with all answers "3".
    QVERIFY(folder.addSubject("2", QStringLiteral("مرد")));
    QStringList threes;
    for (int i = 1; i <= Schema::ItemCount; ++i)
        threes << QStringLiteral("\"%1\"='3'").arg(i);
    QVERIFY(folder.exec(Schema::MainFile, "UPDATE Answer SET " + threes.mid(0, 100).join(',') + " WHERE Code='2'"));
    QVERIFY(folder.exec(Schema::MainFile, "UPDATE Answer2 SET " + threes.mid(100).join(',') + " WHERE Code='2'"));
    // The paired chart asks for two codes, answered in order.
    prompts.inputs.enqueue("1");
    prompts.inputs.enqueue("2");
    child<QPushButton>(scoring, "Command10")->click();
    QWidget *paired = nullptr;
    QTRY_VERIFY((paired = visibleTopLevel("Frm4")));
    const FactorScores second = FactorScores::compute(QStringList(Schema::ItemCount, "3"), QStringLiteral("مرد"));
    QCOMPARE(controlText(paired, "Lbl8(0)"), QStringLiteral("1"));
    QCOMPARE(controlText(paired, "Lbl8(17)"), QStringLiteral("2"));
    for (int k = 0; k < 16; ++k) {
        QCOMPARE(
            controlText(paired, qPrintable(QStringLiteral("Text2(%1)").arg(k))), QString::number(expected.iranian[k]));
        // The second subject's factors run backwards through Text2(16) to Text2(31): factor 0 is
        // in Text2(31) and factor 15 in Text2(16).
        QCOMPARE(controlText(paired, qPrintable(QStringLiteral("Text2(%1)").arg(31 - k))),
            QString::number(second.iranian[k]));
    }
    paired->close();
    QTRY_VERIFY(scoring->isVisible());
    scoring->close();
    QTRY_VERIFY(home->isVisible());
    QVERIFY(prompts.messages.isEmpty());
    // The window is deleted here because no close reached it at the end of the road.
    delete visibleTopLevel("Frm1");
}

void TestRoadOfASubject::answerSheetOpensOverTheMainWindow()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("4"));
    PromptRecorder prompts;
    Frm1 main;
    main.show();
    QString opened;
    // Fires inside the modal loop started by the click, so it sees the active modal dialog,
    // records its name and rejects it, which lets click return.
    QTimer::singleShot(0, [&] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = modal->objectName();
            modal->reject();
        }
    });
    child<QPushButton>(&main, "Command11")->click();
    QCOMPARE(opened, QStringLiteral("Frmp"));
    QVERIFY(main.isVisible());
}

PALLORA_GUI_TEST_MAIN(TestRoadOfASubject)
#include "tst_roadofasubject.moc"
