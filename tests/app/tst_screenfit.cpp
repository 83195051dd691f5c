// Every window on a 1366 × 768 laptop screen (its taskbar taken off), at
// 100 % and at 125 % (run twice by ctest, the second time with
// QT_SCALE_FACTOR=1.25): the program scales itself to the screen, as it does
// at start-up, and every control of every window lies on the screen and
// inside its window.
#include "app/Frm1.h"
#include "app/ItemImportDialog.h"
#include "app/ScreenFit.h"
#include "capture/FrmFile.h"
#include "capture/FrmTest.h"
#include "capture/Frmp.h"
#include "maintenance/FrmUpdate.h"
#include "maintenance/Frmbackup.h"
#include "maintenance/ProgramEnd.h"
#include "maintenance/Progress.h"
#include "maintenance/exitpro.h"
#include "output/ReportPreview.h"
#include "profile/ChartWindows.h"
#include "profile/ProfileWindow.h"
#include "registry/FrmCode.h"
#include "scoring/FrmkLID.h"
#include "store/Schema.h"
#include "store/Twips.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace
{
// What a window manager adds above a window.
constexpr int TitleBar = 30;

// The primary screen's area without taskbars and docks, in device-independent pixels.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Logs the missing name before returning null, so a failing lookup is named in the output.
QPushButton *button(QWidget *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
    if (!b)
        qWarning("no button %s", name);
    return b;
}

// Lists the controls of window that are shown but cut off by their window
// or by the screen.
QStringList outOfReach(QWidget *window)
{
    QStringList out;
    const QRect screen = available();
    // Window rectangle in global coordinates from its client origin. The frame is not included,
    // which is why the screen check adds TitleBar above it.
    const QRect win(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (!screen.contains(win.adjusted(0, -TitleBar, 0, 0)))
        out << QStringLiteral("%1 itself at %2,%3 %4x%5 (screen %6x%7)")
                   .arg(window->objectName())
                   .arg(win.x())
                   .arg(win.y())
                   .arg(win.width())
                   .arg(win.height())
                   .arg(screen.width())
                   .arg(screen.height());
    for (QWidget *c : window->findChildren<QWidget *>()) {
        // Skips hidden controls, separate windows, zero-size controls and any whose parent is not
        // a widget.
        if (!c->isVisible() || c->isWindow() || c->size().isEmpty() || !qobject_cast<QWidget *>(c->parent()))
            continue;
        const QRect r(c->mapToGlobal(QPoint(0, 0)), c->size());
        // Any part lying outside the window makes the intersection differ from the control's own
        // rectangle.
        const QRect inWindow = r.intersected(win);
        // Controls inside scrolled areas are reachable by scrolling.
        bool scrolled = false;
        // Walks up to the window looking for a scroll area's viewport.
        for (QWidget *p = c->parentWidget(); p && p != window; p = p->parentWidget())
            scrolled |= p->objectName() == QLatin1String("qt_scrollarea_viewport");
        if (!scrolled && inWindow != r && !c->inherits("QScrollBar"))
            out << QStringLiteral("%1 (%2) in %3")
                       .arg(c->objectName(), QString::fromLatin1(c->metaObject()->className()), window->objectName());
    }
    return out;
}

void addSubject(TestDataFolder &folder, const QString &code)
{
    QVERIFY(folder.addSubject(code, QStringLiteral("زن")));
    QStringList first, second;
    for (int n = 1; n <= Schema::ItemCount; ++n)
        (n <= 100 ? first : second) << QStringLiteral("\"%1\" = '%2'").arg(n).arg(1 + n % 3);
    QVERIFY(folder.exec(Schema::MainFile,
        QStringLiteral("UPDATE Answer SET %1 WHERE Code = '%2'").arg(first.join(QLatin1Char(',')), code)));
    QVERIFY(folder.exec(Schema::MainFile,
        QStringLiteral("UPDATE Answer2 SET %1 WHERE Code = '%2'").arg(second.join(QLatin1Char(',')), code)));
    QVERIFY(folder.exec(Schema::MainFile,
        QStringLiteral("UPDATE IDE SET FName = 'سارا', LName = 'احمدي نژاد', Tahsil = 'كارشناسي ارشد' "
                       "WHERE Code = '%1'")
            .arg(code)));
}

// Windows are kept on the screen as they show, some a moment after.
#define REACHABLE(window)                                                                                              \
    QTRY_VERIFY2_WITH_TIMEOUT(                                                                                         \
        outOfReach(window).isEmpty(), qPrintable(outOfReach(window).join(QStringLiteral("; "))), 2000)

// First visible ReportPreview among the top-level windows, or null.
ReportPreview *shownPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ReportPreview *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void factorKeepsTheLargestWindowOnScreen_data();
    void factorKeepsTheLargestWindowOnScreen();
    void mainWindowAndPanels();
    void testSession();
    void answerSheet();
    void scoringWindowAndCharts();
    void exitBackupAndUpdateWindows();
    void lookupAndImportWindows();
};

// Each size is the room left in device-independent pixels. For example, 1366 × 768 with a 40 px
// taskbar leaves 1366 × 728; at 125 % that is 1366 / 1.25 ≈ 1093 by 728 / 1.25 ≈ 582. scaled says
// whether the factor must fall below 1.
void TestScreenFit::factorKeepsTheLargestWindowOnScreen_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<bool>("scaled");
    QTest::newRow("1366x768 at 100%") << QSize(1366, 728) << false;
    QTest::newRow("1366x768 at 125%") << QSize(1093, 582) << true;
    QTest::newRow("1920x1080 at 150%") << QSize(1280, 693) << false;
    QTest::newRow("1280x720 at 125%") << QSize(1024, 544) << true;
    QTest::newRow("800x600") << QSize(800, 560) << true;
}

void TestScreenFit::factorKeepsTheLargestWindowOnScreen()
{
    QFETCH(QSize, available);
    QFETCH(bool, scaled);
    const double f = ScreenFit::factor(available);
    QCOMPARE(f < 1.0, scaled);
    const QSize need = ScreenFit::neededRoom();
    // The 0.01 allowance absorbs floating-point rounding in the product.
    QVERIFY(need.width() * f <= available.width() + 0.01);
    QVERIFY(need.height() * f <= available.height() + 0.01);
    // Proportional: one of the two sides fills the room when scaled.
    if (scaled)
        QVERIFY(qAbs(need.width() * f - available.width()) < 1 || qAbs(need.height() * f - available.height()) < 1);
}

void TestScreenFit::mainWindowAndPanels()
{
    TestDataFolder folder;
    PromptRecorder prompts;
    Frm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    REACHABLE(&w);
    // Each command shows a different panel of the main window, and each one is checked after its
    // click.
    for (const char *command : { "Command1", "Command9", "Command68", "Command67", "Cmndedit" }) {
        button(&w, command)->click();
        REACHABLE(&w);
    }
    // The about window opens modally over the main window.
    QStringList about { QStringLiteral("not shown") };
    GuiTest::whenDialogShows([&about](QDialog *d) {
        about = outOfReach(d);
        d->close();
    });
    button(&w, "about1")->click();
    QVERIFY2(about.isEmpty(), qPrintable(about.join(QStringLiteral("; "))));
}

void TestScreenFit::testSession()
{
    TestDataFolder folder;
    addSubject(folder, QStringLiteral("12"));
    PromptRecorder prompts;
    prompts.inputs << QStringLiteral("12");
    QPointer<FrmTest> t = new FrmTest;
    // The session reads the subject code from the queued input.
    QVERIFY(t->StartTestSession());
    REACHABLE(t);
    button(t, "Command1")->click(); // the instructions and practice items
    REACHABLE(t);
    button(t, "Command3")->click(); // the items
    REACHABLE(t);
    delete t;
}

void TestScreenFit::answerSheet()
{
    TestDataFolder folder;
    addSubject(folder, QStringLiteral("12"));
    PromptRecorder prompts;
    Frmp sheet;
    sheet.show();
    auto *code = sheet.findChild<QLineEdit *>(QStringLiteral("Text4"));
    code->setText(QStringLiteral("12"));
    // Return on the code field loads the subject, and the sheet shows its first of four pages.
    QTest::keyClick(code, Qt::Key_Return);
    for (int page = 1; page <= 4; ++page) {
        QCOMPARE(sheet.shownPage(), page);
        REACHABLE(&sheet);
        sheet.nextPage();
    }
}

// The charts open over the scoring window and leave its commands in view.
void TestScreenFit::scoringWindowAndCharts()
{
    TestDataFolder folder;
    addSubject(folder, QStringLiteral("7"));
    addSubject(folder, QStringLiteral("8"));
    PromptRecorder prompts;
    QWidget main;
    // Parented to a plain widget standing in for the main window the scoring window hides and
    // returns to.
    QPointer<FrmkLID> scoring = new FrmkLID(&main);
    scoring->setChartWindowFactory(ChartWindows::factory(scoring));
    scoring->show();
    prompts.inputs << QStringLiteral("7");
    button(scoring, "Command5")->click();
    REACHABLE(scoring);

    const QList<QPair<const char *, const char *>> charts { { "Command1", "Frm2" }, { "Command8", "frm3" },
        { "Command10", "Frm4" } };
    for (const auto &c : charts) {
        // The paired chart asks for two subject codes.
        if (QLatin1String(c.second) == QLatin1String("Frm4"))
            prompts.inputs << QStringLiteral("7") << QStringLiteral("8");
        button(scoring, c.first)->click();
        QWidget *chart = nullptr;
        // Keeps the last visible match if more than one window has the name.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(c.second) && top->isVisible())
                chart = top;
        QVERIFY2(chart, c.second);
        REACHABLE(chart);
        // A profile chart has a second view behind CmdTaf that must fit too; Cmdexit2 leaves it
        // before printing.
        if (auto *profile = qobject_cast<ProfileWindow *>(chart)) {
            button(profile, "CmdTaf")->click();
            REACHABLE(chart);
            button(profile, "Cmdexit2")->click();
        }
        // The print preview of the chart.
        button(chart, "Cmdprint")->click();
        ReportPreview *preview = nullptr;
        QTRY_VERIFY((preview = shownPreview()));
        REACHABLE(preview);
        preview->close();
        // The scoring window's commands are not under the chart.
        const QRect chartFrame = chart->frameGeometry().adjusted(0, -TitleBar, 0, 0);
        for (const char *command : { "Command5", "Command1", "Command7", "Command8", "Command9", "Command10" }) {
            QPushButton *b = button(scoring, command);
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            QVERIFY2(!chartFrame.intersects(r), qPrintable(QStringLiteral("%1 under %2").arg(command, c.second)));
        }
        chart->close();
    }
    delete scoring;
}

// The windows of leaving the program and of the update, where they open.
void TestScreenFit::exitBackupAndUpdateWindows()
{
    TestDataFolder folder;
    PromptRecorder prompts;
    // The program-end handler is replaced by a no-op while these windows show and cleared
    // afterwards.
    ProgramEnd::setHandler([] {});
    exitpro exit([] {});
    // Twips::rect takes its position in twips, the unit the form layouts use.
    exit.move(Twips::rect(5000, 1500, 0, 0).topLeft());
    Frmbackup backup;
    // The extra parentheses keep this from parsing as a function declaration.
    FrmUpdate update((VendorLinks()));
    Progress download { VendorLinks(), ReleaseInfo::VersionFile() };
    for (QWidget *w : std::initializer_list<QWidget *> { &exit, &backup, &update, &download }) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        REACHABLE(w);
        w->hide();
    }
    ProgramEnd::setHandler({});
}

void TestScreenFit::lookupAndImportWindows()
{
    TestDataFolder folder;
    addSubject(folder, QStringLiteral("12"));
    PromptRecorder prompts;
    QPointer<FrmCode> lookup = new FrmCode;
    lookup->show();
    QVERIFY(QTest::qWaitForWindowExposed(lookup));
    REACHABLE(lookup);
    delete lookup;

    FrmFile file;
    // The chooser returns an empty name, so no file dialog opens during the test.
    file.setFileChooser([](QWidget *, FrmFile::FileDialog) { return QString(); });
    file.show();
    QVERIFY(QTest::qWaitForWindowExposed(&file));
    prompts.inputs << QStringLiteral("12");
    button(&file, "Command1")->click();
    REACHABLE(&file);
    file.hide();

    ItemImportDialog items;
    items.show();
    QVERIFY(QTest::qWaitForWindowExposed(&items));
    REACHABLE(&items);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // When relaunchScaled returns true, main returns success at once, before any test is set up.
    if (ScreenFit::relaunchScaled(argv))
        return 0;
    GuiTest::setUp(app);
    TestScreenFit tc;
    // Gives QFINDTESTDATA this source file's directory to search.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_screenfit.moc"
