/*
 * Tests Frm1, the main window, through child widgets found by object name: the menu's layout,
 * which commands need a registered subject, the help line shown while hovering the menu, the title
 * and contact text built from the Theme settings row, leaving through the exit window, handing
 * over to another window, and the links that depend on vendor.ini. Every test builds its own
 * TestDataFolder before the window, since the window reads its files when constructed. Link tests
 * pass Frm1 an opener that collects URLs instead of opening them, and several tests install a
 * PromptRecorder and check that no prompt appeared.
 */
#include "app/Frm1.h"
#include "store/RecordSet.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace
{
// The tooltip every link control carries while vendor.ini gives no address.
const QString NotConfigured = QStringLiteral("نشاني سايت فروشنده در تنظيمات برنامه (فايل vendor.ini) ثبت نشده است");

// A missing control only logs a warning and returns null, so a test can QVERIFY the result itself.
template <typename T = QWidget> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

void hover(QWidget *w)
{
    // Sent straight to the widget, so its hover handling runs without moving the real pointer.
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w, &e);
}

// The exit windows shown (the main window shows one when it is left).
QList<QWidget *> exitWindows()
{
    // The exit window is a separate top-level window, so it is found by its exitpro name among all
    // visible top-level widgets.
    QList<QWidget *> found;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("exitpro") && top->isVisible())
            found << top;
    return found;
}

void closeExitWindows()
{
    // Deleted rather than hidden, so they stop counting in later calls of exitWindows.
    for (QWidget *w : exitWindows())
        delete w;
}

// Waits for exposure and then for activation, since several checks depend on the window being the
// active one.
void showActive(QWidget *w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndMenu();
    void commandsNeedASubject_data();
    void commandsNeedASubject();
    void hoverHelp();
    void hoverHelpWithRealPointer();
    void titleFollowsClinicName();
    void contactBlockOnActivation();
    void leavingShowsTheExitWindow_data();
    void leavingShowsTheExitWindow();
    void handoverDoesNotEnd();
    void settingsPanel();
    void linksNeedConfiguration();
    void linksOpenVendorAddresses();
    void logoReadByContent_data();
    void logoReadByContent();
    void screenshots();
};

void TestMainWindow::layoutAndMenu()
{
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    // Checked before show, so size and position are the ones the constructor sets.
    QCOMPARE(w.windowTitle(), QStringLiteral("Pallora"));
    QCOMPARE(w.size(), QSize(728, 536));
    QCOMPARE(w.pos(), QPoint(156, 51));
    QCOMPARE(child<QLineEdit>(&w, "Text3")->text(), QStringLiteral("2"));
    QCOMPARE(child<QLabel>(&w, "SkinLabel9")->text(), QStringLiteral("Pallora 3.3"));
    QCOMPARE(child<QLabel>(&w, "Label9")->text(), QStringLiteral("ورژن نرم افزار شما"));

    QWidget *menu = child(&w, "Frame7");
    QCOMPARE(menu->geometry(), QRect(576, 48, 149, 452));
    const QList<QPair<const char *, QString>> order { { "Command1", QStringLiteral("ثبت نام آزمودني") },
        { "Command2", QStringLiteral("اجراي تست") }, { "Command3", QStringLiteral("کليد گذاري") },
        { "Command4", QStringLiteral("نمايش کد آزمودني") }, { "Command5", QStringLiteral("فايل آزمودني") },
        { "Command11", QStringLiteral("پاسخنامه") }, { "Command9", QStringLiteral("تنظيمات") },
        { "about1", QStringLiteral("درباره ما") }, { "Cmdupdate", QStringLiteral("بروزرساني") },
        { "Command6", QStringLiteral("خروج") } };
    int lastBottom = 0;
    // Walks the menu top to bottom: each button must sit in Frame7, use bold B Nazanin, start
    // below the previous button's bottom and measure 119×37, except the exit button at 105×45.
    for (const auto &item : order) {
        auto *b = child<QPushButton>(&w, item.first);
        QVERIFY(b);
        QCOMPARE(b->parentWidget(), menu);
        QCOMPARE(b->text(), item.second);
        QCOMPARE(b->font().family(), QStringLiteral("B Nazanin"));
        QVERIFY(b->font().bold());
        QVERIFY2(b->geometry().top() > lastBottom, item.first);
        lastBottom = b->geometry().bottom();
        const bool exit = item.second == QStringLiteral("خروج");
        QCOMPARE(b->size(), exit ? QSize(105, 45) : QSize(119, 37));
    }
    // The last button must end inside the panel's height.
    QVERIFY(lastBottom < menu->height());

    // isHidden proves each panel was hidden explicitly, not only because the window itself is not
    // shown yet.
    for (const char *panel : { "Frame10", "Frame8", "Frame9", "Frame6", "Frame1", "Frame2" })
        QVERIFY2(!child(&w, panel)->isVisible() && child(&w, panel)->isHidden(), panel);
    QVERIFY(child(&w, "SkinLabel2")->isHidden());
    QVERIFY(prompts.messages.isEmpty());
}

void TestMainWindow::commandsNeedASubject_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("stored"); // "", "ide" (IDE row only), "full"
    QTest::addColumn<bool>("acts");
    // Each of these four commands does nothing with an empty database and acts once a full subject
    // exists.
    for (const char *c : { "Command2", "Command3", "Command4", "Command11" }) {
        QTest::addRow("%s, empty database", c) << c << "" << false;
        QTest::addRow("%s, subject", c) << c << "full" << true;
    }
    // The test session and scoring need an IDE row; the code lookup and the
    // answer sheet an Answer2 row.
    QTest::addRow("Command2, IDE row only") << "Command2"
                                            << "ide" << true;
    QTest::addRow("Command4, IDE row only") << "Command4"
                                            << "ide" << false;
    QTest::addRow("Command11, IDE row only") << "Command11"
                                             << "ide" << false;
    // The fifth command acts even with nothing stored.
    QTest::addRow("Command5 always") << "Command5"
                                     << "" << true;
}

// A command whose precondition fails does nothing at all: even a begun
// registration stays open.  One that runs hides the work panels first.
void TestMainWindow::commandsNeedASubject()
{
    QFETCH(QString, command);
    QFETCH(QString, stored);
    QFETCH(bool, acts);
    TestDataFolder data;
    // full adds a complete subject; ide inserts only an IDE row with code 1 into the main
    // database.
    if (stored == QLatin1String("full"))
        QVERIFY(data.addSubject(QStringLiteral("1")));
    else if (stored == QLatin1String("ide"))
        QVERIFY(data.exec(QStringLiteral("DBpalor.mdb"), QStringLiteral("INSERT INTO IDE (Code) VALUES ('1')")));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    // A registration is begun first so Frame10 is open; whether it closes shows whether the
    // command acted.
    child<QPushButton>(&w, "Command1")->click();
    QVERIFY(child(&w, "Frame10")->isVisible());

    // A command that acts opens its window: a modal one is closed at once,
    // the test session's code question is cancelled.
    QTimer::singleShot(0, [] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
    });
    child<QPushButton>(&w, command.toLatin1().constData())->click();
    QCOMPARE(child(&w, "Frame10")->isVisible(), !acts);
    // Begun registration disables Command1; a command that acts closes Frame10 and enables
    // Command1 again.
    QCOMPARE(child<QPushButton>(&w, "Command1")->isEnabled(), acts);
    if (!acts) {
        QVERIFY(w.isVisible());
        // Refused command stays silent: no notice, no question, no input prompt.
        QVERIFY(prompts.notices.isEmpty() && prompts.messages.isEmpty() && prompts.inputTitles.isEmpty());
    }
    // The scoring window and the code lookup hand the main window back.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != &w && top->isVisible()
            && (top->objectName() == QLatin1String("FrmkLID") || top->objectName() == QLatin1String("FrmCode")))
            top->close();
    // QTRY gives the main window time to come back after the closed window's handling runs.
    QTRY_VERIFY(w.isVisible());
}

void TestMainWindow::hoverHelp()
{
    TestDataFolder data;
    Frm1 w;
    showActive(&w);
    // SkinLabel2 is the help line under test.
    auto *line = child<QLabel>(&w, "SkinLabel2");

    // Before the registration button was passed, the line changes unseen.
    hover(child(&w, "Command9"));
    QCOMPARE(
        line->text(), QStringLiteral("با کليک بر روي اين دکمه شمامي توانيد: نام و آدرس کلينيک و ... را وارد کنيد"));
    QVERIFY(!line->isVisible());

    // Hovering the registration button sets its text and makes the line visible from then on.
    hover(child(&w, "Command1"));
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(),
        QStringLiteral(" شما بايد هر آزمودني را ابتدا ثبت نام کرده و سپس روي دکمه اجراي تست "
                       "کليک کرده و کد آزمودني را وارد کنيد"));

    hover(child(&w, "Command4"));
    QCOMPARE(line->text(),
        QStringLiteral(" درصورتيکه کد آزمودني را فراموش کرده ايد با کليک بر روي  اين قسمت مي "
                       "توانيد آن را بدست بياوريد"));
    hover(child(&w, "Command5"));
    QCOMPARE(line->text(), QStringLiteral(" ماشين حساب"));
    // A button without a help text leaves the line as it was.
    hover(child(&w, "Command11"));
    QCOMPARE(line->text(), QStringLiteral(" ماشين حساب"));
    QVERIFY(line->isVisible());

    // The bare menu panel empties it; it stays visible.
    QMouseEvent move(
        QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(child(&w, "Frame7"), &move);
    QCOMPARE(line->text(), QString());
    QVERIFY(line->isVisible());
    hover(child(&w, "Command2"));
    QCOMPARE(line->text(),
        QStringLiteral(" جهت جواب دادن به سؤالها روي اين دکمه کليک کنيد و کد آزمودني مورد نظر را وارد کنيد "));
}

// The pointer as a person moves it: entering each button and moving on it
// (the moves reach the menu panel too) shows that button's text.
void TestMainWindow::hoverHelpWithRealPointer()
{
    TestDataFolder data;
    Frm1 w;
    showActive(&w);
    auto *line = child<QLabel>(&w, "SkinLabel2");
    const QList<QPair<const char *, QString>> buttons {
        { "Command1",
            QStringLiteral(" شما بايد هر آزمودني را ابتدا ثبت نام کرده و سپس روي دکمه اجراي تست "
                           "کليک کرده و کد آزمودني را وارد کنيد") },
        { "Command2",
            QStringLiteral(" جهت جواب دادن به سؤالها روي اين دکمه کليک کنيد و کد آزمودني مورد نظر را وارد کنيد ") },
        { "Command3", QStringLiteral(" جهت کليد گذاري و مشاهده نتيجه تست روي اين دکمه کليک مي کنيد") },
        { "Command4",
            QStringLiteral(" درصورتيکه کد آزمودني را فراموش کرده ايد با کليک بر روي  اين قسمت مي "
                           "توانيد آن را بدست بياوريد") },
        { "Command5", QStringLiteral(" ماشين حساب") },
        { "Command9", QStringLiteral("با کليک بر روي اين دکمه شمامي توانيد: نام و آدرس کلينيک و ... را وارد کنيد") },
    };
    QWidget *menu = child(&w, "Frame7");
    // For every button with a help text, the real pointer visits five points across it and must
    // keep that button's text, then moves to the panel just below it, which must empty the line.
    for (const auto &b : buttons) {
        QWidget *button = child(&w, b.first);
        const QPoint centre = button->rect().center();
        for (int dx : { -20, -5, 0, 7, 20 }) {
            // dx / 4 also shifts the point a little vertically; integer division gives -5, -1, 0,
            // 1 and 5.
            QTest::mouseMove(button, centre + QPoint(dx, dx / 4));
            // QTRY because real pointer moves arrive through the event queue.
            QTRY_COMPARE(line->text(), b.second);
            QVERIFY2(line->isVisible(), b.first);
        }
        // Off the button onto the bare panel (the gap below it).
        QTest::mouseMove(menu, button->geometry().bottomLeft() + QPoint(button->width() / 2, 3));
        QTRY_COMPARE(line->text(), QString());
    }
    // A button without a text keeps what the line said.
    QTest::mouseMove(child(&w, "Command5"));
    QTRY_COMPARE(line->text(), QStringLiteral(" ماشين حساب"));
    // Off-centre and then centre on Command11, so it gets an entry and a move; neither may change
    // the line.
    QTest::mouseMove(child(&w, "Command11"), child(&w, "Command11")->rect().center() + QPoint(0, 5));
    QTest::mouseMove(child(&w, "Command11"));
    QCOMPARE(line->text(), QStringLiteral(" ماشين حساب"));
}

void TestMainWindow::titleFollowsClinicName()
{
    TestDataFolder data;
    // Set in the Theme.skn settings table before the window is built, so the constructor reads it
    // into the title.
    QVERIFY(data.exec(QStringLiteral("Theme.skn"), QStringLiteral("UPDATE Theme SET Name = 'کلينيک آرامش'")));
    Frm1 w;
    auto *title = child<QLabel>(&w, "SkinLabel1");
    QCOMPARE(title->text(), QStringLiteral("کلينيک آرامش"));
    auto *name = child<QLineEdit>(&w, "ClinicName");
    // setText and typed keys must both update the title at once, without saving.
    name->setText(QStringLiteral("کلينيک"));
    QCOMPARE(title->text(), QStringLiteral("کلينيک"));
    GuiTest::typeText(name, QStringLiteral(" مهر"));
    QCOMPARE(title->text(), QStringLiteral("کلينيک مهر"));
    // A name is shown as typed, never read as markup.
    const QString markup = GuiTest::markupText(data.path());
    name->setText(markup);
    QCOMPARE(title->text(), markup);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Checked only after the window is exposed, so the label has been drawn.
    QVERIFY(!GuiTest::showsMarkupPicture(title));
}

void TestMainWindow::contactBlockOnActivation()
{
    TestDataFolder data;
    // T2, T5 and T6 are empty and T3 is NULL, so only T1 and T4 make up the block.
    QVERIFY(data.exec(QStringLiteral("Theme.skn"),
        QStringLiteral("UPDATE Theme SET T1 = 'info@clinic.ir', T2 = '', T3 = NULL, T4 = "
                       "'clinic.ir', T5 = '', T6 = ''")));
    Frm1 w;
    showActive(&w);
    auto *block = child<QPlainTextEdit>(&w, "Txtmosh");
    // Each kept value is followed by CRLF; the text edit shows the same text with plain newlines.
    QCOMPARE(w.clinicContactBlock(), QStringLiteral("info@clinic.ir\r\nclinic.ir\r\n"));
    QCOMPARE(block->toPlainText(), QStringLiteral("info@clinic.ir\nclinic.ir\n"));

    // Rebuilt from the settings row (edited, not yet saved) on the next activation.
    w.recordSet(QStringLiteral("Adodc1"))->setValue(QStringLiteral("T6"), QStringLiteral("021-5555"));
    // Activating another window and then the main one again is what rebuilds the block; while the
    // main window is inactive the new T6 must not appear.
    QWidget other;
    showActive(&other);
    QTRY_VERIFY(!w.isActiveWindow());
    QVERIFY(block->toPlainText().indexOf(QStringLiteral("021")) < 0);
    showActive(&w);
    // The new T6 value comes last, after T1 and T4.
    QCOMPARE(w.clinicContactBlock(), QStringLiteral("info@clinic.ir\r\nclinic.ir\r\n021-5555\r\n"));
}

void TestMainWindow::leavingShowsTheExitWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("title bar") << "close";
}

// Leaving the main window shows the exit window once, and a registration
// begun in it is thrown away.
void TestMainWindow::leavingShowsTheExitWindow()
{
    QFETCH(QString, how);
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    child<QPushButton>(&w, "Command1")->click();
    // A code typed into the begun registration, which must not reach the IDE table.
    child<QLineEdit>(&w, "Text11")->setText(QStringLiteral("5"));
    if (how == QLatin1String("button"))
        child<QPushButton>(&w, "Command6")->click();
    else if (how == QLatin1String("esc"))
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        w.close();
    // QTRY gives the window time to hide, however it was left.
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(exitWindows().size(), 1);
    QCOMPARE(exitWindows().first()->pos(), QPoint(333, 100));
    // No pending edit and an empty IDE table show the begun registration was discarded, not saved.
    QVERIFY(!w.recordSet(QStringLiteral("Adodc2"))->isDirty());
    QCOMPARE(
        data.scalar(QStringLiteral("DBpalor.mdb"), QStringLiteral("SELECT COUNT(*) FROM IDE")), QStringLiteral("0"));
    // Deleted so they do not count in later tests' exitWindows.
    closeExitWindows();
}

void TestMainWindow::handoverDoesNotEnd()
{
    TestDataFolder data;
    QVERIFY(data.addSubject(QStringLiteral("1")));
    // Heap-allocated with WA_DeleteOnClose, so the QPointer becomes null once handOverTo has
    // closed the window.
    auto *w = new Frm1;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Frm1> guard(w);
    showActive(w);
    QWidget next;
    w->handOverTo(&next);
    QVERIFY(next.isVisible());
    // Unlike closing, handing over deletes the main window without showing the exit window.
    QTRY_VERIFY(guard.isNull());
    QVERIFY(exitWindows().isEmpty());

    // The window that took over brings back a fresh main window.
    Frm1 again;
    // A new main window starts from the same state as the first, Text3 included.
    QCOMPARE(child<QLineEdit>(&again, "Text3")->text(), QStringLiteral("2"));
    showActive(&again);
    again.close();
    // Closing this one normally shows the exit window exactly once.
    QCOMPARE(exitWindows().size(), 1);
    closeExitWindows();
}

void TestMainWindow::settingsPanel()
{
    TestDataFolder data;
    Frm1 w;
    showActive(&w);
    child<QPushButton>(&w, "Command1")->click();
    // Opening settings during a registration closes Frame10 and enables Command1 again.
    child<QPushButton>(&w, "Command9")->click();
    QWidget *settings = child(&w, "Frame8");
    QVERIFY(settings->isVisible());
    QCOMPARE(settings->geometry(), QRect(216, 264, 359, 220));
    QVERIFY(!child(&w, "Frame10")->isVisible());
    QVERIFY(child<QPushButton>(&w, "Command1")->isEnabled());
}

void TestMainWindow::linksNeedConfiguration()
{
    TestDataFolder data;
    QList<QUrl> opened;
    // The comma expression appends the URL and returns true, so each link seems opened while only
    // being collected.
    Frm1 w([&](const QUrl &u) { return opened << u, true; });
    // Without vendor.ini all four link controls are disabled with the not-configured tooltip, and
    // clicking two of them opens nothing.
    for (const char *name : { "CmdHelp", "Command14", "Cmandkanal", "Picture1" }) {
        QWidget *c = child(&w, name);
        QVERIFY2(!c->isEnabled(), name);
        QCOMPARE(c->toolTip(), NotConfigured);
    }
    child<QPushButton>(&w, "CmdHelp")->click();
    child<QToolButton>(&w, "Picture1")->click();
    QVERIFY(opened.isEmpty());
    QCOMPARE(child<QLabel>(&w, "Label13")->text(),
        QStringLiteral("جهت اطلاع از بروزرساني نرم افزارها، در کانال تلگرام ما عضو شويد"));
}

void TestMainWindow::linksOpenVendorAddresses()
{
    TestDataFolder data;
    QFile ini(data.file(QStringLiteral("vendor.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Gives a site, a shop and a channel written with a leading @.
    ini.write("[vendor]\nsite=https://vendor.example/\nshop=https://shop.vendor.example\nchannel=@pallora_news\n");
    ini.close();
    QList<QUrl> opened;
    Frm1 w([&](const QUrl &u) { return opened << u, true; });
    showActive(&w);
    for (const char *name : { "CmdHelp", "Command14", "Cmandkanal", "Picture1" })
        QVERIFY2(child(&w, name)->isEnabled(), name);
    QCOMPARE(child(&w, "Picture1")->toolTip(), QStringLiteral("جهت ورود به سايت کليک کنيد"));
    QCOMPARE(child(&w, "CmdHelp")->toolTip(), QStringLiteral("براي مشاهده اين قسمت بايد به اينترنت کانکت شويد"));
    // The channel is appended after a space and a left-to-right mark, so the @ handle keeps its
    // direction inside the right-to-left text.
    QVERIFY(child<QLabel>(&w, "Label13")->text().endsWith(QStringLiteral(" \u200E@pallora_news")));

    child<QPushButton>(&w, "CmdHelp")->click();
    child<QPushButton>(&w, "Command14")->click();
    child<QPushButton>(&w, "Cmandkanal")->click();
    child<QToolButton>(&w, "Picture1")->click();
    // Five URLs from four clicks: help and Command14 build pages under the site, the channel
    // becomes a link without its @, and Picture1 opens the site and then the shop.
    const QList<QUrl> expected { QUrl(QStringLiteral("https://vendor.example/discussions.html")),
        QUrl(QStringLiteral("https://vendor.example/Soft/soft-list2.pdf")),
        QUrl(QStringLiteral("https://t.me/pallora_news")), QUrl(QStringLiteral("https://vendor.example/")),
        QUrl(QStringLiteral("https://shop.vendor.example")) };
    QCOMPARE(opened, expected);
}

void TestMainWindow::logoReadByContent_data()
{
    QTest::addColumn<QByteArray>("format"); // empty: not a picture
    QTest::addColumn<bool>("shown");
    // The file name always ends in .jpg, so the bitmap and PNG rows show the logo is read by its
    // content.
    QTest::newRow("bitmap named .jpg") << QByteArray("BMP") << true;
    QTest::newRow("png named .jpg") << QByteArray("PNG") << true;
    QTest::newRow("jpeg") << QByteArray("JPG") << true;
    QTest::newRow("broken file") << QByteArray() << false;
    QTest::newRow("no file") << QByteArray("none") << false;
}

void TestMainWindow::logoReadByContent()
{
    QFETCH(QByteArray, format);
    QFETCH(bool, shown);
    TestDataFolder data;
    const QString path = data.file(QStringLiteral("PalloraLogo.jpg"));
    if (format.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Begins like a bitmap but holds no picture; it must be neither shown nor reported.
        f.write("BM this is no picture at all");
    } else if (format != "none") {
        QImage logo(40, 30, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(path, format.constData()));
    }
    PromptRecorder prompts;
    Frm1 w;
    auto *preview = child<QLabel>(&w, "Picture2");
    QCOMPARE(!preview->pixmap().isNull(), shown);
    QCOMPARE(!child<QLabel>(&w, "Image1")->pixmap().isNull(), shown);
    if (shown) {
        // A shown logo is scaled to fill Picture2's contents rectangle, and a pixel near the
        // corner stays red.
        QCOMPARE(preview->pixmap().size(), preview->contentsRect().size());
        QVERIFY(QColor(preview->pixmap().toImage().pixel(5, 5)).red() > 245);
    }
    // Neither a broken nor a missing logo may raise a prompt.
    QVERIFY(prompts.messages.isEmpty() && prompts.notices.isEmpty());
}

// With PALLORA_SCREENSHOT_DIR=<folder> set, saves pictures of the main window
// and of the registration panel.
void TestMainWindow::screenshots()
{
    const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("PALLORA_SCREENSHOT_DIR not set");
    TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("Theme.skn"), QStringLiteral("UPDATE Theme SET Name = 'کلينيک روانشناسي آرامش'")));
    QVERIFY(data.addSubject(QStringLiteral("11")));
    QFile ini(data.file(QStringLiteral("vendor.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[vendor]\nsite=https://vendor.example/\nchannel=pallora_news\n");
    ini.close();
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    // Hovering the first button makes the help line visible in the picture.
    hover(child(&w, "Command1"));
    QVERIFY(w.grab().save(folder + QStringLiteral("/mainwindow.png")));
    child<QPushButton>(&w, "Command1")->click();
    child<QLineEdit>(&w, "Text6")->setText(QStringLiteral("مريم"));
    child<QLineEdit>(&w, "Text5")->setText(QStringLiteral("احمدي"));
    child<QLineEdit>(&w, "Text7")->setText(QStringLiteral("34"));
    child<QComboBox>(&w, "Combo2")->setCurrentIndex(1);
    child<QComboBox>(&w, "Combo1")->setCurrentIndex(1);
    child<QComboBox>(&w, "Combo3")->setCurrentIndex(0);
    child<QLineEdit>(&w, "Text8")->setText(QStringLiteral("کارشناسي ارشد"));
    QVERIFY(w.grab().save(folder + QStringLiteral("/registration.png")));
}

PALLORA_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
