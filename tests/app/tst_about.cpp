/*
 * Tests the About window and its AboutAnimation model. Model tests drive ticks directly and check
 * line order, label tops in twips, colours and the squeezing of the credit sentence. Window tests
 * replace the timers with HandTicks and emit the tick signals by hand, then check the pixel
 * positions. The numbers agree at 15 twips per pixel: 7200 twips is 480 px, a top of 1920 is 128
 * px, and 5685 is 379 px. One test opens the window modally from Frm1 with real timers and closes
 * it with Esc or the exit button.
 */
#include "app/About.h"
#include "app/AboutAnimation.h"
#include "app/Frm1.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Eight credit lines. The model shows four labels at first and then cycles through the eight and
// an empty ninth slot.
const QStringList Lines { QStringLiteral("نام نرم افزار:"), QStringLiteral("دو"), QStringLiteral("سه"),
    QStringLiteral("چهار"), QStringLiteral("پنج"), QStringLiteral("شش"), QStringLiteral("هفت"), QStringLiteral("هشت") };

// Scroll ticks until a label is recycled; returns its new text.
QString nextRecycled(AboutAnimation &a)
{
    for (int tick = 0; tick < 1000; ++tick) {
        const int label = a.scrollTick();
        if (label >= 0)
            return a.text(label);
    }
    return QStringLiteral("<none>");
}
} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void creditsRollInTurn();
    void countedLineEightThenGapThenFirst();
    void labelsRecycledAtTheTop();
    void colourCycle();
    void sentenceSqueezed_data();
    void sentenceSqueezed();
    void windowSteppedByHand();
    void openedFromMainWindowAndLeft_data();
    void openedFromMainWindowAndLeft();
    void screenshot();
};

void TestAbout::creditsRollInTurn()
{
    AboutAnimation a(Lines, QStringLiteral("x"), 7200);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(a.text(i), Lines[i]);
    QCOMPARE(a.nextLine(), 4);
    QStringList seen;
    for (int i = 0; i < 11; ++i)
        seen << nextRecycled(a);
    QCOMPARE(seen,
        QStringList({ Lines[4], Lines[5], Lines[6], Lines[7], QString(), Lines[0], Lines[1], Lines[2], Lines[3],
            Lines[4], Lines[5] }));
}

// The counter reaching 8 brings the eighth line, then the empty ninth slot,
// then the first line again.
void TestAbout::countedLineEightThenGapThenFirst()
{
    AboutAnimation a(Lines, QStringLiteral("x"), 7200);
    a.setNextLine(7);
    QCOMPARE(nextRecycled(a), Lines[7]);
    QCOMPARE(a.nextLine(), 8);
    QCOMPARE(nextRecycled(a), QString());
    QCOMPARE(a.nextLine(), 0);
    QCOMPARE(nextRecycled(a), Lines[0]);
    QCOMPARE(a.nextLine(), 1);
}

// A label whose top is at most 1000 twips moves to the window height less
// 1500; one label per tick; all move up 15 twips per tick.
void TestAbout::labelsRecycledAtTheTop()
{
    AboutAnimation a(Lines, QStringLiteral("x"), 7200);
    QCOMPARE(a.top(0), 1920);
    QCOMPARE(a.top(3), 3840);
    int ticks = 0;
    while (a.scrollTick() < 0)
        ++ticks;
    // 1920 - 15 * 62 = 990 is the first top at most 1000.
    QCOMPARE(ticks, 62);
    QCOMPARE(a.top(0), 5700 - 15);
    QCOMPARE(a.top(1), 2640 - 15 * 63);

    // Two labels at the top together: the second waits for the next tick.
    AboutAnimation b(Lines, QStringLiteral("x"), 7200);
    // 200 ticks let the labels spread out before counting.
    for (int i = 0; i < 200; ++i)
        b.scrollTick();
    int sameTick = 0;
    for (int i = 0; i < 2000; ++i) {
        int atTop = 0;
        for (int l = 0; l < 4; ++l)
            atTop += b.top(l) <= 1000;
        sameTick = qMax(sameTick, atTop);
        b.scrollTick();
    }
    // Only one label is recycled per tick, so a second one reaching the top waits, and at most two
    // are ever at or above 1000 at once.
    QVERIFY(sameTick <= 2);
}

void TestAbout::colourCycle()
{
    AboutAnimation a(Lines, QStringLiteral("x"), 7200);
    // A fixed seed makes the label3 colours the same on every run.
    QRandomGenerator random(7);
    QList<QColor> cycle;
    for (int i = 0; i < 10; ++i) {
        a.colourTick(random);
        cycle << a.label1Colour();
    }
    // label1 cycles through eight colours, so the ninth and tenth ticks repeat the first two.
    const QList<QColor> expected { Qt::black, QColor(0x008000), QColor(0x800000), QColor(0x808000), QColor(0x808080),
        QColor(0x00ff00), QColor(0xff0000), QColor(0xffff00), Qt::black, QColor(0x008000) };
    QCOMPARE(cycle, expected);
    QSet<QRgb> label3;
    for (int i = 0; i < 20; ++i) {
        a.colourTick(random);
        label3.insert(a.label3Colour().rgb());
    }
    // label3 draws from the generator, so 20 ticks should give many distinct colours.
    QVERIFY(label3.size() > 10);
}

void TestAbout::sentenceSqueezed_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::newRow("ours") << About::creditSentence();
    QTest::newRow("one word") << "Pallora";
    QTest::newRow("Persian") << "آزمون شخصيت";
}

// Blanks go first, one per tick, then the points become blanks; then
// nothing changes.
void TestAbout::sentenceSqueezed()
{
    QFETCH(QString, sentence);
    AboutAnimation a(Lines, sentence, 7200);
    const QString start = a.sentence();
    QCOMPARE(start, AboutAnimation::spacedOut(sentence));
    // spacedOut turns each original blank into a point and puts at least two blanks per other
    // character.
    QCOMPARE(start.count(QLatin1Char('.')), sentence.count(QLatin1Char(' ')));
    QVERIFY(start.count(QLatin1Char(' ')) >= 2 * (sentence.size() - sentence.count(QLatin1Char(' '))));
    const int blanks = start.count(QLatin1Char(' '));
    const int points = start.count(QLatin1Char('.'));
    int ticks = 0;
    while (a.squeezeTick()) {
        ++ticks;
        // Guards against a squeezeTick that never reports the end.
        QVERIFY(ticks < 10000);
        if (ticks <= blanks)
            QCOMPARE(a.sentence().count(QLatin1Char(' ')), blanks - ticks);
    }
    QCOMPARE(a.sentence(), sentence);
    // One tick per blank, one to switch to the points, one per point.
    QCOMPARE(ticks, blanks + 1 + points);
    // Once finished, further ticks leave the sentence as it is.
    a.squeezeTick();
    QCOMPARE(a.sentence(), sentence);
}

// Its start() only counts calls, so no real timer runs and the test emits the tick signals itself.
class HandTicks : public AboutTicks
{
public:
    using AboutTicks::AboutTicks;
    int started = 0;
    void start() override { ++started; }
};

void TestAbout::windowSteppedByHand()
{
    auto *ticks = new HandTicks;
    About about(nullptr, ticks);
    QCOMPARE(ticks->started, 1);
    QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(about.size(), QSize(562, 480));
    QCOMPARE(about.windowTitle(), QStringLiteral("about"));
    auto *label1 = about.findChild<QLabel *>(QStringLiteral("Label1"));
    auto *text1 = about.findChild<QLineEdit *>(QStringLiteral("Text1"));
    QCOMPARE(label1->text(), QStringLiteral("نام نرم افزار:"));
    QCOMPARE(label1->y(), 128);
    QVERIFY(text1->isReadOnly());
    QCOMPARE(text1->text(), AboutAnimation::spacedOut(About::creditSentence()));

    for (int i = 0; i < 10; ++i)
        emit ticks->scrollTick();
    // Ten scroll ticks of 15 twips each move the label up 10 px.
    QCOMPARE(label1->y(), 128 - 10);
    for (int i = 0; i < 53; ++i)
        emit ticks->scrollTick();
    QCOMPARE(label1->text(), About::creditLines()[4]);
    // After 63 ticks in all, Label1 is recycled to 5700 - 15 = 5685 twips, which is 379 px, and it
    // shows the fifth credit line.
    QCOMPARE(label1->y(), 379);
    QCOMPARE(label1->x(), (about.width() - label1->width()) / 2);

    emit ticks->colourTick();
    emit ticks->colourTick();
    // Two colour ticks reach the second colour of the cycle, 0x008000.
    QVERIFY(label1->styleSheet().contains(QStringLiteral("#008000")));
    // 500 ticks are more than enough to squeeze the whole sentence.
    for (int i = 0; i < 500; ++i)
        emit ticks->squeezeTick();
    QCOMPARE(text1->text(), About::creditSentence());
    QVERIFY(!text1->text().contains(QLatin1Char('.')) && !text1->text().contains(QStringLiteral("  ")));
}

void TestAbout::openedFromMainWindowAndLeft_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("Esc") << true;
    QTest::newRow("exit button") << false;
}

// "درباره ما" opens the window modally over the main window, with its
// timers running; it closes with Esc or "خروج" and the main window goes on.
void TestAbout::openedFromMainWindowAndLeft()
{
    QFETCH(bool, byEsc);
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QString squeezed;
    int labelMoved = 0;
    // The About window runs modally, so the next click blocks. This queued call runs inside that
    // modal loop, inspects the window and closes it. A QVERIFY failing in here only leaves the
    // lambda, so labelMoved and squeezed carry the results out for the checks after the click.
    QTimer::singleShot(0, [&] {
        auto *about = qobject_cast<About *>(QApplication::activeModalWidget());
        QVERIFY(about);
        auto *label = about->findChild<QLabel *>(QStringLiteral("Label2"));
        const int top = label->y();
        // QTRY_ spins the event loop, which lets the real timers move the label.
        QTRY_VERIFY(label->y() < top - 2); // the timers run
        labelMoved = top - label->y();
        QTRY_COMPARE(about->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), About::creditSentence());
        squeezed = about->findChild<QLineEdit *>(QStringLiteral("Text1"))->text();
        if (byEsc)
            QTest::keyClick(about, Qt::Key_Escape);
        else
            about->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
    w.findChild<QPushButton *>(QStringLiteral("about1"))->click();
    QVERIFY(labelMoved > 2);
    QCOMPARE(squeezed, About::creditSentence());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w.isVisible());
    QVERIFY(!w.findChild<QWidget *>(QStringLiteral("Frame10"))->isVisible());
    // After closing, no About window is left among the main window's children.
    QVERIFY(w.findChildren<About *>().isEmpty());
}

void TestAbout::screenshot()
{
    const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    // Runs only when a folder for screenshots is given.
    if (folder.isEmpty())
        QSKIP("PALLORA_SCREENSHOT_DIR not set");
    auto *ticks = new HandTicks;
    About about(nullptr, ticks);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // Ticks are stepped by hand to a fixed state, so the picture is the same on every run.
    for (int i = 0; i < 40; ++i)
        emit ticks->scrollTick();
    for (int i = 0; i < 5; ++i)
        emit ticks->colourTick();
    for (int i = 0; i < 500; ++i)
        emit ticks->squeezeTick();
    QVERIFY(about.grab().save(folder + QStringLiteral("/about.png")));
}

PALLORA_GUI_TEST_MAIN(TestAbout)
#include "tst_about.moc"
