/*
 * Checks FieldBinder, which ties a widget to one column of a RecordSet: the widget shows the
 * current row's value, follows the row when a filter or refresh changes it, and puts edits
 * straight into the row, which update later stores. Each test works on a fresh TestDataFolder and
 * checks stored values through scalar queries.
 */
#include "app/FieldBinder.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/TestDataFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

class TestFieldBinder : public QObject
{
    Q_OBJECT
private slots:
    void controlsFollowTheCurrentRow();
    void editsChangeTheCurrentRow();
    void rebindingToAnotherColumn();
};

void TestFieldBinder::controlsFollowTheCurrentRow()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("1", QStringLiteral("مرد")));
    QVERIFY(folder.addSubject("2", QStringLiteral("زن")));
    // refresh loads the rows; the first subject added, code 1, becomes the current row the
    // controls show when bound.
    RecordSet ide(Schema::MainFile, Schema::IDE);
    ide.refresh();
    FieldBinder binder;
    QLineEdit code;
    QComboBox jens;
    jens.addItems({ QStringLiteral("مرد"), QStringLiteral("زن") });
    QLabel group;
    binder.bind(&code, &ide, "Code");
    binder.bind(&jens, &ide, "Jens");
    binder.bind(&group, &ide, "group");
    QCOMPARE(code.text(), QStringLiteral("1"));
    QCOMPARE(jens.currentText(), QStringLiteral("مرد"));
    QCOMPARE(group.text(), QStringLiteral("A"));

    QVERIFY(ide.setFilter("code", "2"));
    QCOMPARE(code.text(), QStringLiteral("2"));
    QCOMPARE(jens.currentText(), QStringLiteral("زن"));

    // A filter with no match still succeeds; every bound control is cleared, and the combo box
    // goes to index -1 instead of keeping its item.
    QVERIFY(ide.setFilter("code", "9")); // no match: blank controls
    QVERIFY(code.text().isEmpty());
    QCOMPARE(jens.currentIndex(), -1);
    QVERIFY(group.text().isEmpty());
}

void TestFieldBinder::editsChangeTheCurrentRow()
{
    TestDataFolder folder;
    RecordSet theme(Schema::ThemeFile, Schema::Theme);
    theme.refresh();
    FieldBinder binder;
    QLineEdit name;
    QCheckBox logo;
    QPlainTextEdit address;
    binder.bind(&name, &theme, "Name");
    binder.bind(&logo, &theme, "Check1");
    binder.bind(&address, &theme, "Adress");
    // Check1 starts unset in the folder's theme row, so the bound check box starts unchecked.
    QVERIFY(!logo.isChecked());

    // The row takes the typed text at once, before update, as the value comparison that follows
    // shows.
    GuiTest::typeText(&name, QStringLiteral("کلينيک «آرامش»"));
    logo.setChecked(true);
    address.setPlainText(QStringLiteral("تهران\nخيابان 'يک'"));
    QCOMPARE(theme.value("Name"), QStringLiteral("کلينيک «آرامش»"));
    QVERIFY(theme.update());
    // The checked box is stored as 1; the quotes, guillemets and the newline reach the file
    // unchanged.
    QCOMPARE(folder.scalar(Schema::ThemeFile, "SELECT Name || '|' || Check1 || '|' || Adress FROM Theme"),
        QStringLiteral("کلينيک «آرامش»|1|تهران\nخيابان 'يک'"));

    // Re-reading throws away an edit not yet written and shows the file again.
    name.setText(QStringLiteral("ديگر"));
    theme.refresh();
    QCOMPARE(name.text(), QStringLiteral("کلينيک «آرامش»"));
}

void TestFieldBinder::rebindingToAnotherColumn()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("7"));
    QVERIFY(folder.exec(Schema::MainFile, "UPDATE Answer SET \"5\"='3', \"6\"='1' WHERE Code='7'"));
    RecordSet answer(Schema::MainFile, Schema::Answer);
    QVERIFY(answer.setFilter("Code", "7"));
    FieldBinder binder;
    QLineEdit item;
    binder.bind(&item, &answer, "5");
    QCOMPARE(item.text(), QStringLiteral("3"));
    // Binding the same widget again moves it to the new column: it shows column 6 and its edits go
    // only to 6, leaving 5 at 3.
    binder.bind(&item, &answer, "6");
    QCOMPARE(item.text(), QStringLiteral("1"));
    item.setText("2");
    QCOMPARE(answer.value("6"), QStringLiteral("2"));
    QCOMPARE(answer.value("5"), QStringLiteral("3"));
}

PALLORA_GUI_TEST_MAIN(TestFieldBinder)
#include "tst_fieldbinder.moc"
