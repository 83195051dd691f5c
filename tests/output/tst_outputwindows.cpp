#include "PdfText.h"
#include "output/ChartOutput.h"
#include "output/ReportContent.h"
#include "output/ReportPreview.h"
#include "output/SaveDialog.h"
#include "output/ScoringSheetPrint.h"
#include "profile/ChartWindow.h"
#include "profile/ChartWindows.h"
#include "profile/InterpretationPanel.h"
#include "scoring/FrmkLID.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace
{

QList<ReportPreview *> previews()
{
    QList<ReportPreview *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ReportPreview *>(w); p && p->isVisible())
            out << p;
    return out;
}

void closePreviews()
{
    for (ReportPreview *p : previews())
        p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void click(QWidget *window, const QString &name)
{
    auto *b = window->findChild<QPushButton *>(name);
    QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestOutputWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void chartPrint_data();
    void chartPrint();
    void printFollowsTheSubjectShown();
    void wordExport();
    void wordExportThatCannotBeWritten();
    void wordExportWithTheRealDialog();
    void scoringSheet();
    void savePdfFromThePreview();
    void screenshots();

private:
    void addSubject(const QString &code, const QString &name, const QString &sex, const QString &date, int seed);
    void select(const QString &code);
    ChartWindow *chart(const QString &name) { return qobject_cast<ChartWindow *>(m_charts(name)); }
    QString pdfOf(const ReportPreview *preview);
    void saveInterpretation(ChartWindow *w, const QString &text);

    TestDataFolder *m_folder = nullptr;
    PromptRecorder *m_prompts = nullptr;
    QPointer<FrmkLID> m_scoring;
    std::function<QWidget *(const QString &)> m_charts;
    QTemporaryDir *m_documents = nullptr;
    QStringList m_opened;
    bool m_openerWorks = true;
    QStringList m_proposed; // what the save dialog proposed
    QStringList m_answers; // what it answers, in turn ("" cancels)
    int m_pdfs = 0;
};

void TestOutputWindows::initTestCase()
{
    if (!PdfText::available())
        QSKIP("poppler-utils (pdftotext, pdfimages, pdfinfo) are not installed: apt-get install poppler-utils");
}

void TestOutputWindows::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    QVERIFY(m_folder->exec(Schema::ThemeFile,
        "UPDATE Theme SET Name = 'مرکز مشاوره آرامش', Adress = 'تهران، خيابان بهار، پلاک 12', "
        "T1 = 'info@aramesh.example', T6 = '021-88001122', Check1 = 'True'"));
    m_prompts = new PromptRecorder;
    m_documents = new QTemporaryDir;
    m_opened.clear();
    m_openerWorks = true;
    SaveDialog::forgetLastFolder(); // as after the program's start
    m_proposed.clear();
    m_answers.clear();
    SaveDialog::setChooser([this](QWidget *, const QString &proposed) {
        m_proposed << proposed;
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
    ChartOutput::setDocumentOpener([this](const QString &path) {
        m_opened << path;
        return m_openerWorks;
    });
    addSubject("7", "سارا", "زن", "1403/01/17", 7);
    addSubject("8", "رضا", "مرد", "1402/05/05", 5);
    m_scoring = new FrmkLID;
    m_charts = ChartWindows::factory(m_scoring);
    m_scoring->setChartWindowFactory(m_charts);
    m_scoring->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_scoring));
}

void TestOutputWindows::cleanup()
{
    SaveDialog::setChooser({});
    closePreviews();
    for (const char *n : { "Frm2", "frm3", "Frm4" })
        delete m_charts(QString::fromLatin1(n));
    delete m_scoring;
    delete m_prompts;
    delete m_documents;
    delete m_folder;
}

void TestOutputWindows::addSubject(
    const QString &code, const QString &name, const QString &sex, const QString &date, int seed)
{
    QVERIFY(m_folder->addSubject(code, sex));
    QVERIFY(m_folder->exec(Schema::MainFile,
        QStringLiteral("UPDATE IDE SET FName = '%2', Taahol = 'متأهل', Tahsil = 'ديپلم', Date = '%3' WHERE Code = '%1'")
            .arg(code, name, date)));
    for (const QString &table : { Schema::Answer, Schema::Answer2 }) {
        QStringList sets;
        for (int n = 1; n <= Schema::ItemCount; ++n)
            if (Schema::itemPlace(n).table == table)
                sets << QStringLiteral("\"%1\" = '%2'").arg(n).arg(1 + (n * seed) % 3);
        QVERIFY(m_folder->exec(
            Schema::MainFile, QStringLiteral("UPDATE %1 SET %2 WHERE Code = '%3'").arg(table, sets.join(','), code)));
    }
}

void TestOutputWindows::select(const QString &code)
{
    m_prompts->inputs.enqueue(code);
    click(m_scoring, "Command5");
}

QString TestOutputWindows::pdfOf(const ReportPreview *preview)
{
    const QString path = m_documents->filePath(QStringLiteral("preview%1.pdf").arg(++m_pdfs));
    QString error;
    if (!preview->book().writePdf(path, &error))
        qWarning() << error;
    return path;
}

void TestOutputWindows::saveInterpretation(ChartWindow *w, const QString &text)
{
    click(w, "CmdTaf");
    auto *editor = w->findChild<QPlainTextEdit *>("Txttaf1");
    QVERIFY(editor && editor->isVisible());
    editor->clear();
    editor->setFocus();
    GuiTest::typeText(editor, text);
    click(w, "CmdSave");
    QCOMPARE(m_prompts->lastNotice(), QStringLiteral("ذخيره شد"));
}

void TestOutputWindows::chartPrint_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::newRow("bar profile") << "Command1"
                                 << "Frm2";
    QTest::newRow("line profile") << "Command9"
                                  << "frm3";
    QTest::newRow("paired chart") << "Command10"
                                  << "Frm4";
}

void TestOutputWindows::chartPrint()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    const bool paired = window == "Frm4";
    select("7");
    if (paired)
        m_prompts->inputs << "7"
                          << "8";
    click(m_scoring, command);
    ChartWindow *w = chart(window);
    QVERIFY(w && w->isVisible());
    if (!paired) {
        saveInterpretation(w, "تفسير ذخيره شده سارا");
        GuiTest::typeText(w->findChild<QPlainTextEdit *>("Txttaf1"), " متن ذخيره نشده");
        click(w, "Cmdexit2");
    }
    const QImage before = w->grab().toImage();

    click(w, "Cmdprint");
    QTRY_COMPARE(previews().size(), 1);
    ReportPreview *preview = previews().first();
    QCOMPARE(preview->windowTitle(), QStringLiteral("پرينت"));
    QVERIFY(!preview->isModal());
    // The chart window is as it was, and goes on working while the preview is open.
    QCOMPARE(w->grab().toImage(), before);
    QVERIFY(w->findChild<QPushButton *>("Cmdprint")->isVisible());
    QVERIFY(!QGuiApplication::overrideCursor());

    const QString pdf = pdfOf(preview);
    QCOMPARE(PdfText::pageCount(pdf), 1);
    QCOMPARE(PdfText::imageCount(pdf), 0); // the logo flag is on, but there is no logo file
    const QString text = PdfText::squeezed(PdfText::text(pdf)).remove(':');
    auto has = [&](const QString &s) { return text.contains(PdfText::squeezed(s).remove(':')); };
    QVERIFY(has("مرکز مشاوره آرامش"));
    QVERIFY(has("تهران، خيابان بهار، پلاک 12"));
    QVERIFY(has("info@aramesh.example"));
    QVERIFY(has("نمرات تراز شده"));
    for (const QString &line : w->summaryText().split('\n'))
        for (const QString &pair : line.split("    "))
            QVERIFY2(has(pair), qPrintable(pair));
    // The paired chart's date is the second subject's, as the scoring window holds it.
    QVERIFY(has(paired ? "1402/05/05" : "1403/01/17"));
    QCOMPARE(has("تفسير ذخيره شده سارا"), !paired);
    QVERIFY(!has("متن ذخيره نشده"));

    // Printed again after closing the preview: the same page.
    preview->close();
    QTRY_VERIFY(previews().isEmpty());
    click(w, "Cmdprint");
    QTRY_COMPARE(previews().size(), 1);
    QCOMPARE(PdfText::text(pdfOf(previews().first())), PdfText::text(pdf));
}

// The chart window reused for another subject prints that subject; a chart
// left open while the scoring window moved on still prints its own subject.
void TestOutputWindows::printFollowsTheSubjectShown()
{
    select("7");
    click(m_scoring, "Command1");
    ChartWindow *w = chart("Frm2");
    saveInterpretation(w, "تفسير سارا");
    select("8");
    click(m_scoring, "Command1");
    QCOMPARE(chart("Frm2"), w);
    saveInterpretation(w, "تفسير رضا");

    select("7"); // the chart still shows subject 8
    click(w, "Cmdprint");
    QTRY_COMPARE(previews().size(), 1);
    const ProfileReport &r = ChartOutput::profileReport(w);
    QCOMPARE(r.testDate, QStringLiteral("1402/05/05"));
    QCOMPARE(r.interpretation, QStringLiteral("تفسير رضا"));
    const QString text = PdfText::squeezed(PdfText::text(pdfOf(previews().first())));
    QVERIFY(text.contains(PdfText::squeezed("تفسير رضا")));
    QVERIFY(!text.contains(PdfText::squeezed("تفسير سارا")));
    QVERIFY(text.contains("1402/05/05"));
}

// "خروجي Word ": the save dialog opens in the documents folder the first
// time and where the last document went after that, with a name carrying
// the subject's code; the document holds what the window shows; nothing is
// left in the data folder.
void TestOutputWindows::wordExport()
{
    select("7");
    click(m_scoring, "Command8");
    ChartWindow *w = chart("frm3");
    saveInterpretation(w, "تفسير سارا براي سند");
    click(w, "Cmdexit2");
    const QString folder = m_documents->filePath("clients/sara");
    QDir().mkpath(folder);
    const QImage before = w->grab().toImage();
    m_prompts->clear();

    m_answers << folder + "/sara.docx";
    click(w, "Cmdword");
    QCOMPARE(m_proposed, QStringList { QDir(WordExport::documentsFolder()).filePath("pallora16IR-7.docx") });
    const QString path = folder + "/sara.docx";
    QCOMPARE(m_opened, QStringList { path });
    QCOMPARE(m_prompts->messages.size(), 1);
    const auto &m = m_prompts->messages.first();
    QCOMPARE(m.title, QStringLiteral("پيام"));
    QCOMPARE(m.icon, QMessageBox::Information);
    QVERIFY(m.text.startsWith(": فايل شما\n"));
    QVERIFY(m.text.contains(QDir::toNativeSeparators(path)));
    QVERIFY(m.text.endsWith("\n\n. ساخته شد"));
    QCOMPARE(m.text.count('\n'), 3);
    QCOMPARE(w->grab().toImage(), before);
    QVERIFY(!QGuiApplication::overrideCursor());
    // No picture file is left beside the data.
    QCOMPARE(QDir(m_folder->path()).entryList({ "*.bmp" }, QDir::Files), QStringList());

    // The document holds the summary line, the chart's title with its norm
    // set, the unanswered items and the saved interpretation.
    const WordExport::Content c = ChartOutput::documentContent(w);
    QCOMPARE(c.summary, w->summaryText());
    QCOMPARE(c.title, QStringLiteral("نمودار با هنجار ايراني"));
    QCOMPARE(c.notes, QStringList { QStringLiteral("سوالهاي بي پاسخ: 0 از 187") });
    QCOMPARE(c.interpretation, QStringLiteral("تفسير سارا براي سند"));
    QCOMPARE(c.testDate, QStringLiteral("1403/01/17"));
    QCOMPARE(c.clinic.name, QStringLiteral("مرکز مشاوره آرامش"));

    // Cancelled: nothing written, nothing said.
    m_prompts->clear();
    m_opened.clear();
    click(w, "Cmdword");
    QCOMPARE(m_proposed.last(), folder + "/pallora16IR-7.docx"); // where the last one went
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_prompts->messages.isEmpty());

    // No program to open it: written all the same, and the user is told where.
    m_openerWorks = false;
    m_answers << folder + "/second";
    click(w, "Cmdword");
    QVERIFY(QFile::exists(folder + "/second.docx")); // the suffix is added
    QVERIFY(m_prompts->messages.first().text.contains("پيدا نشد"));

    // The paired chart: both codes in the name, the picture and the notes.
    m_prompts->inputs << "7"
                      << "8";
    click(m_scoring, "Command10");
    m_prompts->clear();
    m_openerWorks = true;
    m_answers << folder + "/pair.docx";
    click(chart("Frm4"), "Cmdword");
    QCOMPARE(m_proposed.last(), folder + "/pallora16IR-7-8.docx");
    QCOMPARE(m_prompts->messages.first().text.count('\n'), 4);
    const WordExport::Content paired = ChartOutput::documentContent(chart("Frm4"));
    QVERIFY(paired.summary.isEmpty() && paired.interpretation.isEmpty());
    QCOMPARE(paired.title, QStringLiteral("نمودار زوجي با هنجار ايراني"));
    QCOMPARE(paired.notes.size(), 2);
    QVERIFY(QFile::exists(folder + "/pair.docx"));
    QCOMPARE(QDir(m_folder->path()).entryList({ "*.bmp" }, QDir::Files), QStringList());
}

void TestOutputWindows::wordExportThatCannotBeWritten()
{
    select("7");
    click(m_scoring, "Command1");
    ChartWindow *w = chart("Frm2");
    QFile blocker(m_documents->filePath("Documents")); // a file where the folder should be
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QImage before = w->grab().toImage();
    m_prompts->clear();
    m_answers << m_documents->filePath("Documents/x.docx");
    click(w, "Cmdword");
    QCOMPARE(m_prompts->messages.size(), 1);
    QCOMPARE(m_prompts->messages.first().icon, QMessageBox::Critical);
    QVERIFY(m_prompts->messages.first().text.startsWith("فايل Word ساخته نشد."));
    QVERIFY(m_opened.isEmpty());
    QVERIFY(w->isVisible());
    QCOMPARE(w->grab().toImage(), before);
    QVERIFY(!QGuiApplication::overrideCursor());
    // The window still works: the next export, once the folder can be written, goes through.
    QVERIFY(blocker.remove());
    QVERIFY(QDir().mkpath(m_documents->filePath("Documents")));
    m_answers << m_documents->filePath("Documents/x.docx");
    click(w, "Cmdword");
    QCOMPARE(m_opened.size(), 1);
}

// "خروجي Word " as a person uses it: the real file dialog opens in the
// documents folder with the subject's code in the name; a name typed without
// its suffix whose document exists is asked about; the real message follows.
void TestOutputWindows::wordExportWithTheRealDialog()
{
    select("8");
    click(m_scoring, "Command1");
    ChartWindow *w = chart("Frm2");
    delete m_prompts; // real dialogs and boxes from here on
    m_prompts = nullptr;
    SaveDialog::setChooser({});
    const QString earlier = m_documents->filePath("reza.docx");
    QFile f(earlier);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("edited by hand");
    f.close();

    QString proposed;
    QStringList boxes;
    GuiTest::whenShown<QFileDialog>([&](QFileDialog *d) {
        auto *name = d->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(name);
        proposed = d->directory().filePath(name->text());
        name->setText(m_documents->filePath("reza")); // without ".docx"
        GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
            boxes << box->text();
            GuiTest::whenShown<QMessageBox>([&](QMessageBox *done) {
                boxes << done->text();
                GuiTest::clickButton(done, QMessageBox::Ok);
            });
            GuiTest::clickButton(box, QMessageBox::Yes);
        });
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(w, "Cmdword");
    QCOMPARE(proposed, QDir(WordExport::documentsFolder()).filePath("pallora16IR-8.docx"));
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes[0].contains(QDir::toNativeSeparators(earlier))); // asked before replacing
    QVERIFY(boxes[1].startsWith(": فايل شما"));
    QCOMPARE(m_opened, QStringList { earlier });
    QFile written(earlier);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(2) == "PK"); // the new document
}

void TestOutputWindows::scoringSheet()
{
    select("8");
    // The window's texts as shown: the command line's sheet of the same subject.
    SubjectRecord s;
    QString error;
    QVERIFY(SubjectRecord::load("8", &s, &error));
    QCOMPARE(ScoringSheetPrint::fromWindow(m_scoring).raw, ReportContent::scoringSheet(s, ClinicDetails::load()).raw);
    const ScoringSheet expected = ReportContent::scoringSheet(s, ClinicDetails::load());

    // A raw score typed over and a name edited but not saved print as shown.
    auto *raw = m_scoring->findChild<QLineEdit *>("TextQ4");
    raw->selectAll();
    raw->setFocus();
    GuiTest::typeText(raw, "44");
    auto *name = m_scoring->findChild<QLineEdit *>("Text3(17)");
    name->selectAll();
    name->setFocus();
    GuiTest::typeText(name, "رضا علي");
    click(m_scoring, "Command6");
    QTRY_COMPARE(previews().size(), 1);
    QCOMPARE(previews().first()->windowTitle(), QStringLiteral("پرينت"));
    const ScoringSheet shown = ScoringSheetPrint::fromWindow(m_scoring);
    QCOMPARE(shown.raw.mid(0, 15), expected.raw.mid(0, 15));
    QCOMPARE(shown.raw[15], QStringLiteral("44"));
    QCOMPARE(shown.iranian, expected.iranian);
    QCOMPARE(shown.foreign, expected.foreign);
    QCOMPARE(shown.secondOrder, expected.secondOrder);
    QCOMPARE(shown.firstName, QStringLiteral("رضا علي"));
    QCOMPARE(shown.clinicName, expected.clinicName);
    QCOMPARE(shown.address, expected.address);
    QCOMPARE(shown.unanswered, 0); // the scoring window's count, printed with the scores
    const QString text = PdfText::squeezed(PdfText::text(pdfOf(previews().first())));
    QVERIFY(text.contains(PdfText::squeezed("رضا علي")));
    QVERIFY(text.contains("44"));
    QVERIFY(text.contains(PdfText::squeezed("مرکز مشاوره آرامش")));
    // Printing twice shows the same sheet twice; nothing is stored.
    click(m_scoring, "Command6");
    QTRY_COMPARE(previews().size(), 2);
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT FName FROM IDE WHERE Code = '8'"), QStringLiteral("رضا"));
}

// "ذخيره PDF" of the preview as a person uses it: the file dialog, the
// question about a file the added suffix would replace, the notice, and the
// message about a file that cannot be written, all real.
void TestOutputWindows::savePdfFromThePreview()
{
    select("8");
    click(m_scoring, "Command6");
    QTRY_COMPARE(previews().size(), 1);
    ReportPreview *preview = previews().first();
    QAction *save = preview->findChild<QAction *>("SavePdf");
    QVERIFY(save);
    delete m_prompts; // real dialogs from here on
    m_prompts = nullptr;
    SaveDialog::setChooser({});

    const QString folder = m_documents->path();
    const QString earlier = folder + "/report.pdf";
    QFile f(earlier);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("an earlier report");
    f.close();
    auto earlierKept = [&] {
        QFile kept(earlier);
        return kept.open(QIODevice::ReadOnly) && kept.readAll() == "an earlier report";
    };
    // The name typed without its suffix: the dialog has nothing to ask about.
    // What each dialog proposed first: its folder and name.
    QStringList proposed;
    auto typeName = [&](const QString &path) {
        GuiTest::whenShown<QFileDialog>([path, &proposed](QFileDialog *d) {
            auto *name = d->findChild<QLineEdit *>("fileNameEdit");
            QVERIFY(name);
            proposed << d->directory().filePath(name->text());
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
    };
    QStringList boxes;
    auto answer = [&](QMessageBox::StandardButton button) {
        GuiTest::whenShown<QMessageBox>([&boxes, button](QMessageBox *box) {
            boxes << box->text();
            GuiTest::clickButton(box, button);
        });
    };

    // No: the earlier report stays as it was.
    typeName(folder + "/report");
    answer(QMessageBox::No);
    save->trigger();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].contains(QDir::toNativeSeparators(earlier)));
    QVERIFY(earlierKept());
    // The first dialog after the start: the documents folder, the subject's code.
    QCOMPARE(proposed, QStringList { QDir(WordExport::documentsFolder()).filePath("pallora-sheet-8.pdf") });

    // Yes: replaced by the sheet, and the notice says so.
    boxes.clear();
    typeName(folder + "/report");
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        boxes << box->text();
        answer(QMessageBox::Ok); // the notice that follows
        GuiTest::clickButton(box, QMessageBox::Yes);
    });
    save->trigger();
    QCOMPARE(boxes, QStringList({ boxes.value(0), QStringLiteral("فايل PDF ذخيره شد") }));
    QCOMPARE(proposed.size(), 2);
    QCOMPARE(proposed.last(), proposed.first()); // the first one was not saved
    QCOMPARE(PdfText::pageCount(earlier), 1);
    QVERIFY(PdfText::squeezed(PdfText::text(earlier)).contains(PdfText::squeezed("مرکز مشاوره آرامش")));

    // A folder that is not there: told, nothing written, the preview stays.
    boxes.clear();
    const QString missing = folder + "/missing/sheet.pdf";
    SaveDialog::setChooser([&](QWidget *, const QString &p) {
        proposed << p;
        return missing;
    });
    const auto fileDialogBack = qScopeGuard([] { SaveDialog::setChooser({}); });
    answer(QMessageBox::Ok);
    save->trigger();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].startsWith("فايل PDF ذخيره نشد."));
    QVERIFY(boxes[0].contains(QDir::toNativeSeparators(missing)));
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(preview->isVisible());
    QCOMPARE(proposed.last(), folder + "/pallora-sheet-8.pdf"); // where the last one went
}

// With PALLORA_SCREENSHOT_DIR set: the print preview of every report.
void TestOutputWindows::screenshots()
{
    const QString dir = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("PALLORA_SCREENSHOT_DIR not set");
    QImage logo(300, 200, QImage::Format_RGB32);
    logo.fill(QColor(225, 240, 250));
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(30, 110, 150));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(150, 100), 80, 80);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(150, 100), 40, 40);
    }
    QVERIFY(logo.save(m_folder->file("PalloraLogo.jpg"), "BMP"));
    auto shoot = [&](const QString &name) {
        QTRY_VERIFY(!previews().isEmpty());
        ReportPreview *p = previews().last();
        p->resize(900, 700);
        QTest::qWait(200);
        QVERIFY(p->grab().save(dir + "/" + name + ".png"));
        QString error;
        QVERIFY2(p->book().writePdf(dir + "/" + name + ".pdf", &error), qPrintable(error));
        closePreviews();
    };
    select("7");
    click(m_scoring, "Command6");
    shoot("preview-sheet");
    click(m_scoring, "Command1");
    saveInterpretation(chart("Frm2"), "نمره آزمودني در بيشتر عاملها در ميانه است و نيمرخ او متعادل است.");
    click(chart("Frm2"), "Cmdexit2");
    click(chart("Frm2"), "Cmdprint");
    shoot("preview-Frm2");
    click(m_scoring, "Command8");
    click(chart("frm3"), "Cmdprint");
    shoot("preview-frm3");
    m_prompts->inputs << "7"
                      << "8";
    click(m_scoring, "Command10");
    click(chart("Frm4"), "Cmdprint");
    shoot("preview-Frm4");
}

PALLORA_GUI_TEST_MAIN(TestOutputWindows)
#include "tst_outputwindows.moc"
