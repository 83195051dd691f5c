/*
 * Checks that ApplyWindowSkin colours a window from the theme number written in skin/skin.txt of a
 * TestDataFolder. Each test writes or removes that file, builds a SampleWindow, applies the skin
 * and compares palette colours with SkinTheme::builtIn of the expected number rather than with
 * literal colours. The number is taken when ApplyWindowSkin runs, so a window already skinned
 * keeps its colours after the file changes. A last test saves pictures of a few themes when a
 * screenshot directory is given.
 */
#include "app/ApplyWindowSkin.h"
#include "store/Fonts.h"
#include "store/SkinTheme.h"
#include "support/GuiTest.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A small window with the kinds of controls the program's windows have.
class SampleWindow : public QWidget
{
public:
    // Only the title label gets an object name beginning with SkinLabel; the plain label gets
    // none, and appliesTheCurrentTheme expects different colours on the two.
    SampleWindow()
    {
        setObjectName("Sample");
        auto *v = new QVBoxLayout(this);
        title = new QLabel(QStringLiteral("کلينيک روانشناسي نمونه"), this);
        title->setObjectName("SkinLabel1");
        title->setAlignment(Qt::AlignCenter);
        title->setFont(Fonts::titr(16));
        v->addWidget(title);
        auto *form = new QFormLayout;
        auto *code = new QLineEdit(QStringLiteral("12"), this);
        form->addRow(QStringLiteral("کد آزمودني"), code);
        form->addRow(QStringLiteral("نام"), new QLineEdit(QStringLiteral("مريم"), this));
        v->addLayout(form);
        auto *ok = new QPushButton(QStringLiteral("ثبت نام آزمودني"), this);
        ok->setFont(Fonts::nazanin(12, true));
        v->addWidget(ok);
        plain = new QLabel(QStringLiteral("برچسب ساده"), this);
        v->addWidget(plain);
        resize(420, 260);
    }
    // Kept so the tests can read the two labels' palettes after skinning; both are children owned
    // by the window.
    QLabel *title;
    QLabel *plain;
};

class TestApplyWindowSkin : public QObject
{
    Q_OBJECT
private slots:
    void appliesTheCurrentTheme_data();
    void appliesTheCurrentTheme();
    void openWindowKeepsItsSkinUntilReopened();
    void screenshots();
};

// Truncate makes a shorter number replace the old one instead of leaving its tail behind. A failed
// open is recorded as a test failure but only returns from this helper.
static void writeSkinTxt(const TestDataFolder &folder, const QByteArray &content)
{
    QFile f(folder.file("skin/skin.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

void TestApplyWindowSkin::appliesTheCurrentTheme_data()
{
    QTest::addColumn<QByteArray>("skinTxt");
    QTest::addColumn<bool>("removeSkinTxt");
    QTest::addColumn<int>("expectedTheme");
    QTest::addColumn<QString>("expectedName");
    // Rows trace the fallback: a valid number gives that theme and name; an empty or missing file
    // gives theme 1 and an empty name; 99, named out of range, keeps the name "99" but gets theme
    // 1's colours.
    QTest::newRow("12") << QByteArray("12\r\n") << false << 12 << "12";
    QTest::newRow("empty skin.txt") << QByteArray() << false << 1 << "";
    QTest::newRow("missing skin.txt") << QByteArray() << true << 1 << "";
    QTest::newRow("out of range") << QByteArray("99\r\n") << false << 1 << "99";
}

void TestApplyWindowSkin::appliesTheCurrentTheme()
{
    QFETCH(QByteArray, skinTxt);
    QFETCH(bool, removeSkinTxt);
    QFETCH(int, expectedTheme);
    QFETCH(QString, expectedName);
    TestDataFolder folder;
    // Removal must succeed, so the folder already holds a skin.txt before this test writes
    // anything.
    if (removeSkinTxt)
        QVERIFY(QFile::remove(folder.file("skin/skin.txt")));
    else
        writeSkinTxt(folder, skinTxt);
    SampleWindow w;
    ApplyWindowSkin(&w);
    w.show();
    // Expected colours come from SkinTheme::builtIn, so the test pins which theme was picked, not
    // particular colour values.
    const SkinTheme t = SkinTheme::builtIn(expectedTheme);
    QCOMPARE(w.palette().color(QPalette::Window), t.window);
    // skinName holds the text read from the file even when it selected no theme, as in the 99 row.
    QCOMPARE(w.property("skinName").toString(), expectedName);
    // Skinned labels take the title colours; plain labels do not.
    QCOMPARE(w.title->palette().color(QPalette::Window), t.title);
    QCOMPARE(w.title->palette().color(QPalette::WindowText), t.titleText);
    QCOMPARE(w.plain->palette().color(QPalette::WindowText), t.windowText);
}

void TestApplyWindowSkin::openWindowKeepsItsSkinUntilReopened()
{
    TestDataFolder folder;
    writeSkinTxt(folder, "5\r\n");
    SampleWindow first;
    ApplyWindowSkin(&first);
    // Rewritten after the first window was skinned; the first window must still show theme 5 while
    // a window skinned afterwards gets theme 30.
    writeSkinTxt(folder, "30\r\n");
    QCOMPARE(first.palette().color(QPalette::Window), SkinTheme::builtIn(5).window);
    SampleWindow second;
    ApplyWindowSkin(&second);
    QCOMPARE(second.palette().color(QPalette::Window), SkinTheme::builtIn(30).window);
}

// Pictures of the sample window under a few themes, for looking at.
void TestApplyWindowSkin::screenshots()
{
    const QString dir = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("PALLORA_SCREENSHOT_DIR not set");
    TestDataFolder folder;
    // Each number is written before a new window is skinned, so every picture shows its own theme.
    for (int n : { 1, 12, 27, 44 }) {
        writeSkinTxt(folder, QByteArray::number(n) + "\r\n");
        SampleWindow w;
        ApplyWindowSkin(&w);
        w.show();
        // grab needs the window exposed, so wait for it before saving skin-<n>.png into the given
        // directory.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.grab().save(QStringLiteral("%1/skin-%2.png").arg(dir).arg(n)));
    }
}

PALLORA_GUI_TEST_MAIN(TestApplyWindowSkin)
#include "tst_applywindowskin.moc"
