/*
 * Tests importing the question texts (column QUS) and choices A, B and C of the Qu table from a
 * CSV or workbook. ItemTextImport::prepare reads a file into a Plan holding the parsed items, the
 * problems found and the ids whose stored text would change; acceptable() reports whether it may
 * be used, and apply writes it as one transaction. The dialog and main-window tests drive
 * ItemImportDialog and the item editor through real clicks, answering the file dialog and message
 * boxes with GuiTest::whenShown. init gives every test function a fresh TestDataFolder, while
 * written files share one temporary directory.
 */
#include "app/Frm1.h"
#include "app/ItemImportDialog.h"
#include "app/ItemTextImport.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringConverter>
#include <QTemporaryDir>

namespace
{
// A CSV of every item: "id,QUS,A,B,C" and rows "n,سوال n,الف n,ب n,ج n";
// edit(n, cells) may change a row (an empty list drops it).
QByteArray csv(const std::function<void(int, QStringList &)> &edit = {}, const QString &header = "id,QUS,A,B,C")
{
    QStringList lines { header };
    for (int n = 1; n <= Schema::ItemCount; ++n) {
        QStringList cells { QString::number(n), QStringLiteral("سوال %1").arg(n), QStringLiteral("الف %1").arg(n),
            QStringLiteral("ب %1").arg(n), QStringLiteral("ج %1").arg(n) };
        if (edit)
            edit(n, cells);
        // A cleared list drops the row entirely instead of writing an empty line.
        if (!cells.isEmpty())
            lines << cells.join(',');
    }
    // Ends with a newline so the last row is terminated like the others.
    return lines.join('\n').toUtf8() + '\n';
}

// A missing child aborts the whole run through qFatal, so callers use the result without checking
// it.
template <class T = QWidget> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

} // namespace

class TestItemImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void plans_data();
    void plans();
    void quotedFieldsKeepTheirText();
    void workbook();
    void importIsOneTransaction();
    void dialogDrivenAsAPerson();
    void fromTheItemEditor();
    void screenshots();

private:
    QString write(const QByteArray &content, const QString &name = QStringLiteral("items.csv"));
    QString stored(int id, const QString &column = QStringLiteral("QUS")) const;

    // Created in init and deleted in cleanup, so every test function starts from an untouched data
    // folder.
    TestDataFolder *m_folder = nullptr;
    // Lives as long as the test object; write overwrites a file of the same name in place between
    // calls.
    QTemporaryDir m_dir;
};

void TestItemImport::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
}

void TestItemImport::cleanup()
{
    delete m_folder;
}

QString TestItemImport::write(const QByteArray &content, const QString &name)
{
    const QString p = m_dir.filePath(name);
    QFile f(p);
    // The byte count is checked too, so prepare never sees a partly written file.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(p));
    return p;
}

QString TestItemImport::stored(int id, const QString &column) const
{
    // Reads one column of one Qu row as text; the column is quoted as an SQL identifier, so
    // single-letter names such as A work.
    return m_folder->scalar(
        Schema::MainFile, QStringLiteral("SELECT \"%1\" FROM Qu WHERE ID = %2").arg(column).arg(id));
}

void TestItemImport::plans_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem"); // a problem expected (its beginning), or empty
    QTest::addColumn<int>("changed");
    // All 187 items change: none of the generated texts is stored in a fresh folder.
    QTest::newRow("every item") << csv() << QString() << 187;
    // A byte order mark, CRLF endings and an extra blank line before item 5 must all be accepted.
    QTest::newRow("BOM, CRLF, blank lines")
        << QByteArray("\xef\xbb\xbf") + csv().replace("\n", "\r\n").replace("\r\n5,", "\r\n\r\n5,") << QString() << 187;
    // Columns are found by header name: ID is accepted for id, the note column is ignored, the id
    // column may come last and semicolons separate cells.
    QTest::newRow("semicolons, other order, another column") << csv(
        [](int, QStringList &c) {
            c = QStringList { c[1], c[2], c[3], c[4], "x", c[0] };
        },
        "QUS;A;B;C;note;ID")
                                                                    .replace(',', ';')
                                                             << QString() << 187;
    // Item 15's number in Persian digits must still parse; plans later checks items[14] holds
    // question 15.
    QTest::newRow("Persian digits") << csv([](int n, QStringList &c) {
        if (n == 15)
            c[0] = QStringLiteral("۱۵");
    }) << QString() << 187;
    // Items 7 and 9 to 12 are dropped; the expected problem begins with the count 5, then lists 7
    // and the run 9 to 12 as a range.
    QTest::newRow("missing items") << csv([](int n, QStringList &c) {
        if (n == 7 || (n >= 9 && n <= 12))
            c.clear();
    }) << QStringLiteral("5 سوال در فايل نيست: 7، 9 تا 12")
                                   << 0;
    QTest::newRow("twice") << csv([](int n, QStringList &c) {
        if (n == 4)
            c[0] = "3";
    }) << QStringLiteral("سطر 5: سوال 3 تکراري است (پيش تر در سطر 4)")
                           << 0;
    // Spaces alone count as an empty question.
    QTest::newRow("empty question") << csv([](int n, QStringList &c) {
        if (n == 20)
            c[1] = "  ";
    }) << QStringLiteral("سطر 21: متن سوال 20 خالي است")
                                    << 0;
    QTest::newRow("empty choice") << csv([](int n, QStringList &c) {
        if (n == 30)
            c[3] = "";
    }) << QStringLiteral("سطر 31: گزينه ب سوال 30 خالي است")
                                  << 0;
    // 188 is one past the last item; the problem quotes the bad number, and only its start is
    // compared.
    QTest::newRow("number out of range") << csv([](int n, QStringList &c) {
        if (n == 187)
            c[0] = "188";
    }) << QStringLiteral("سطر 188: «188» شماره سوال")
                                         << 0;
    QTest::newRow("not a number") << csv([](int n, QStringList &c) {
        if (n == 2)
            c[0] = "دو";
    }) << QStringLiteral("سطر 3: «دو» شماره سوال")
                                  << 0;
    // With the header line cut off, the first line is item 1's row, which has no id column; an
    // empty file gives the same problem.
    QTest::newRow("no header") << csv().mid(csv().indexOf('\n') + 1) << QStringLiteral("سطر اول ستون «id» را ندارد")
                               << 0;
    // A cell whose bytes are not valid UTF-8 makes the whole file refused.
    QTest::newRow("not UTF-8") << QByteArray("id,QUS,A,B,C\n1,\xe3\xc7\xd1,a,b,c\n")
                               << QStringLiteral("فايل CSV با کدگذاري UTF-8 نيست") << 0;
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("سطر اول ستون «id» را ندارد") << 0;
}

void TestItemImport::plans()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    QFETCH(int, changed);
    const ItemTextImport::Plan plan = ItemTextImport::prepare(write(content));
    if (problem.isEmpty()) {
        QVERIFY2(plan.acceptable(), qPrintable(plan.problems.join('\n')));
    } else {
        QVERIFY(!plan.acceptable());
        // Matched by prefix, so a message may go on with details after the expected beginning.
        QVERIFY2(std::any_of(plan.problems.cbegin(), plan.problems.cend(),
                     [&](const QString &p) { return p.startsWith(problem); }),
            qPrintable(plan.problems.join('\n')));
        QString error;
        // apply must refuse a refused plan on its own, not rely on callers checking acceptable().
        QVERIFY(!ItemTextImport::apply(plan, &error));
    }
    // Checked in both branches: a refused plan reports no changes.
    QCOMPARE(plan.changed.size(), changed);
    if (changed) {
        QCOMPARE(plan.items.size(), Schema::ItemCount);
        // Index 14 is item 15, the row given in Persian digits in one data row.
        QCOMPARE(plan.items[14].question, QStringLiteral("سوال 15"));
        // Importing the same file again changes nothing.
        QString error;
        QVERIFY2(ItemTextImport::apply(plan, &error), qPrintable(error));
        // Choice C of item 187, the last row, shows the whole file reached the table.
        QCOMPARE(stored(187, "C"), QStringLiteral("ج 187"));
        QVERIFY(ItemTextImport::prepare(write(content)).changed.isEmpty());
    }
}

void TestItemImport::quotedFieldsKeepTheirText()
{
    const QByteArray content = csv([](int n, QStringList &c) {
        if (n == 1)
            c[1] = QStringLiteral("\"سوال، با \"\"نقل قول\"\"\nو دو سطر\"");
        if (n == 2)
            c[2] = QStringLiteral("  الف با فاصله  ");
    });
    const ItemTextImport::Plan plan = ItemTextImport::prepare(write(content));
    QVERIFY2(plan.acceptable(), qPrintable(plan.problems.join('\n')));
    QCOMPARE(plan.items[0].question, QStringLiteral("سوال، با \"نقل قول\"\nو دو سطر"));
    QCOMPARE(plan.items[1].a, QStringLiteral("الف با فاصله"));
    // Only the items that differ change: the rest already hold these texts.
    QString error;
    // Storing the unedited file first makes every item equal except the two edited ones, so
    // changed holds exactly 1 and 2.
    QVERIFY(ItemTextImport::apply(ItemTextImport::prepare(write(csv())), &error));
    const ItemTextImport::Plan again = ItemTextImport::prepare(write(content));
    QCOMPARE(again.changed, (QList<int> { 1, 2 }));
}

void TestItemImport::workbook()
{
    // The workbook path comes from a build-time macro; its rows all differ from the fresh folder's
    // texts.
    const ItemTextImport::Plan plan = ItemTextImport::prepare(QStringLiteral(PALLORA_WORKBOOKS "/items.xlsx"));
    QVERIFY2(plan.acceptable(), qPrintable(plan.problems.join('\n')));
    QCOMPARE(plan.changed.size(), Schema::ItemCount);
    QString error;
    QVERIFY(ItemTextImport::apply(plan, &error));
    QCOMPARE(stored(100), QStringLiteral("متن سوال 100"));
    QCOMPARE(stored(100, "A"), QStringLiteral("الف 100"));
    // An answer workbook is no item file.
    const ItemTextImport::Plan answers = ItemTextImport::prepare(QStringLiteral(PALLORA_WORKBOOKS "/openpyxl.xlsx"));
    QVERIFY(!answers.acceptable());
}

void TestItemImport::importIsOneTransaction()
{
    const QString before = stored(1);
    // The trigger aborts the update of item 150; apply must fail with a message naming 150, and
    // item 1 must keep its old text, so nothing of the import remains.
    QVERIFY(m_folder->exec(Schema::MainFile,
        "CREATE TRIGGER refuse150 BEFORE UPDATE ON Qu WHEN NEW.ID = 150 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    QString error;
    QVERIFY(!ItemTextImport::apply(ItemTextImport::prepare(write(csv())), &error));
    QVERIFY(error.contains(QStringLiteral("150")));
    QCOMPARE(stored(1), before);
    // A missing item row is added.
    QVERIFY(m_folder->exec(Schema::MainFile, "DROP TRIGGER refuse150"));
    QVERIFY(m_folder->exec(Schema::MainFile, "DELETE FROM Qu WHERE ID = 60"));
    QVERIFY(ItemTextImport::apply(ItemTextImport::prepare(write(csv())), &error));
    // Row 60 was deleted beforehand, so this checks the import inserts it.
    QCOMPARE(stored(60), QStringLiteral("سوال 60"));
}

// With the real file dialog and boxes: a refused file first, then a good one.
void TestItemImport::dialogDrivenAsAPerson()
{
    // A file missing item 9 is loaded first and a good one second in the same dialog, which must
    // replace the old problems.
    const QString bad = write(csv([](int n, QStringList &c) {
        if (n == 9)
            c.clear();
    }),
        QStringLiteral("bad.csv"));
    const QString good = write(csv(), QStringLiteral("good.csv"));
    ItemImportDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *import = child<QPushButton>(&dialog, "CmdImport");
    auto *details = child<QListWidget>(&dialog, "LstDetails");
    // The handler is armed before Choose is clicked, so it is waiting when the file dialog opens;
    // it types the path into the name field and presses Return.
    auto pick = [&](const QString &file) {
        GuiTest::whenShown<QFileDialog>([file](QFileDialog *fd) {
            // fileNameEdit is the name field of Qt's widget-based file dialog.
            auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setFocus();
            name->setText(file); // pasted
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(child<QPushButton>(&dialog, "CmdChoose"), Qt::LeftButton);
    };
    pick(bad);
    // The refused file leaves Import disabled and shows one detail line, the missing-items
    // problem.
    QVERIFY(!import->isEnabled());
    QCOMPARE(details->count(), 1);
    QVERIFY(details->item(0)->text().contains(QStringLiteral("سوال در فايل نيست: 9")));

    pick(good);
    QVERIFY(import->isEnabled());
    // Every item changed, so the preview counts 187 of 187 and lists one detail line per item.
    QCOMPARE(child<QLabel>(&dialog, "LblPreview")->text(), QStringLiteral("متن 187 سوال از 187 سوال تغيير مي کند:"));
    QCOMPARE(details->count(), Schema::ItemCount);
    QString notice;
    // The success notice is answered with Return after its text is kept.
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        notice = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(import, Qt::LeftButton);
    QCOMPARE(notice, QStringLiteral("متن 187 سوال وارد شد"));
    // A successful import sets imported() and hides the dialog.
    QVERIFY(dialog.imported());
    QVERIFY(!dialog.isVisible());
    QCOMPARE(stored(187), QStringLiteral("سوال 187"));
}

// The item editor's "ورود از فايل": the edits of the item shown are settled
// first, and the editor shows the imported text afterwards.
void TestItemImport::fromTheItemEditor()
{
    const QString good = write(csv(), QStringLiteral("good.csv"));
    // Collects the prompts shown and answers questions from its answers queue.
    PromptRecorder prompts;
    Frm1 main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Command9 opens the settings, whose Cmndedit button shows the item editor with TextQuestion.
    child<QPushButton>(&main, "Command9")->click();
    child<QPushButton>(&main, "Cmndedit")->click();
    auto *question = child<QPlainTextEdit>(&main, "TextQuestion");
    QTRY_VERIFY(question->isVisible());
    question->setFocus();
    GuiTest::typeText(question, QStringLiteral(" تغيير"));
    prompts.answers.enqueue(QMessageBox::No); // the typed change is dropped

    // The import dialog's steps run in this handler: choose the good file, then import, while the
    // editor's button click is still waiting.
    GuiTest::whenShown<QDialog>([good](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("FrmItemImport"));
        GuiTest::whenShown<QFileDialog>([good](QFileDialog *fd) {
            auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(good);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(child<QPushButton>(dialog, "CmdChoose"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(dialog, "CmdImport"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&main, "CmdItemImport"), Qt::LeftButton);
    // Exactly one question was asked, and the only notice is the import's success message.
    QCOMPARE(prompts.messages.size(), 1); // the question about the typed change
    QCOMPARE(prompts.notices, QStringList { QStringLiteral("متن 187 سوال وارد شد") });
    // The editor shows item 1's imported text, and the typed addition is gone from screen and
    // table.
    QCOMPARE(question->toPlainText(), QStringLiteral("سوال 1"));
    QCOMPARE(stored(1), QStringLiteral("سوال 1"));
}

// With PALLORA_SCREENSHOT_DIR=<folder> set, saves pictures of the dialog
// with a refused file and with a good one.
void TestItemImport::screenshots()
{
    const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("PALLORA_SCREENSHOT_DIR not set");
    ItemImportDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // load fills the dialog without the file dialog; this file lacks items 9 and 40 and has an
    // empty choice B for item 12.
    dialog.load(write(csv([](int n, QStringList &c) {
        if (n == 9 || n == 40)
            c.clear();
        else if (n == 12)
            c[3].clear();
    }),
        QStringLiteral("bad.csv")));
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/item-import-refused.png")));
    dialog.load(write(csv(), QStringLiteral("good.csv")));
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/item-import.png")));
}

PALLORA_GUI_TEST_MAIN(TestItemImport)
#include "tst_itemimport.moc"
