// The code lookup with few and with many subjects: opening the window (the
// grid and the name pickers fill), picking a group, typing a last name, and
// deleting a subject across both files.  The costs must not grow with the
// number of subjects.
// Run: QT_QPA_PLATFORM=offscreen build/bench/registry/bench_frmcode
#include "registry/FrmCode.h"
#include "registry/SubjectListModel.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class BenchFrmCode : public QObject
{
    Q_OBJECT
private slots:
    void openWindow_data() { subjects(); }
    void openWindow();
    void pickGroup_data() { subjects(); }
    void pickGroup();
    void typeLastName_data() { subjects(); }
    void typeLastName();
    void typeLastNameOtherLetters_data() { subjects(); }
    void typeLastNameOtherLetters();
    void deleteSubject_data() { subjects(); }
    void deleteSubject();

private:
    static void subjects()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("100 subjects") << 100;
        QTest::newRow("100000 subjects") << 100000;
    }
    // Subjects 1..count with 3,000 first names, 20,000 last names and the
    // seven groups.
    static bool fill(TestDataFolder &folder, int count)
    {
        return folder.addSubjects(count)
            && folder.exec(QStringLiteral("DBpalor.mdb"),
                QStringLiteral("UPDATE IDE SET FName = 'نام' || (rowid % 3000), LName = 'خانواده' || (rowid % 20000), "
                               "\"Group\" = char(65 + rowid % 7)"))
            && folder.exec(QStringLiteral("ThemeB.skn"),
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO TafSave (Code, Comment) SELECT i, 'تفسير' FROM n")
                    .arg(count));
    }
};

void BenchFrmCode::openWindow()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(fill(folder, count));
    QBENCHMARK
    {
        FrmCode w;
        w.show();
        QApplication::processEvents();
    }
}

void BenchFrmCode::pickGroup()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(fill(folder, count));
    FrmCode w;
    w.show();
    auto *group = w.findChild<QComboBox *>("Combo3");
    int i = 0;
    QBENCHMARK
    {
        group->setCurrentIndex(++i % 7);
        QApplication::processEvents();
    }
    QVERIFY(w.subjectList()->rowCount() > 0);
}

void BenchFrmCode::typeLastName()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(fill(folder, count));
    FrmCode w;
    w.show();
    auto *last = w.findChild<QComboBox *>("DataCombo1");
    int i = 0;
    QBENCHMARK
    {
        // One keystroke: the list narrows and the completions are looked up.
        last->setEditText(QStringLiteral("خانواده%1").arg(++i % 97 + 1));
        QApplication::processEvents();
    }
    QVERIFY(w.subjectList()->rowCount() > 0);
}

// The last names stored with the Arabic yeh (کريمي…), typed with the
// Persian one and an Arabic kaf (كریمی…): every spelling is looked up.
void BenchFrmCode::typeLastNameOtherLetters()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(fill(folder, count));
    QVERIFY(folder.exec(
        QStringLiteral("DBpalor.mdb"), QStringLiteral("UPDATE IDE SET LName = 'کريمي' || (rowid % 20000)")));
    FrmCode w;
    w.show();
    auto *last = w.findChild<QComboBox *>("DataCombo1");
    int i = 0;
    QBENCHMARK
    {
        last->setEditText(QStringLiteral("كریمی%1").arg(++i % 97 + 1));
        QApplication::processEvents();
    }
    QVERIFY(w.subjectList()->rowCount() > 0);
}

void BenchFrmCode::deleteSubject()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(fill(folder, count));
    PromptRecorder prompts;
    FrmCode w;
    w.show();
    auto *code = w.findChild<QLineEdit *>("Text3");
    int next = 0;
    QBENCHMARK
    {
        prompts.answers.enqueue(QMessageBox::Yes);
        code->setText(QString::number(++next));
        w.DeleteSubject();
    }
    // Every round deleted a subject (none ran out of subjects).
    QCOMPARE(prompts.notices.count(QStringLiteral("حذف با موفقيت انجام گرفت")), prompts.notices.size());
}

PALLORA_GUI_TEST_MAIN(BenchFrmCode)
#include "bench_frmcode.moc"
