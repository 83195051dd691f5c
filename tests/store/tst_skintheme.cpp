/*
 * Tests SkinTheme. The built-in themes must differ in their window, panel and title colours, and
 * each text colour must reach a contrast of at least 4.5 against its background. A theme must
 * survive toText and parse, and an incomplete text must be rejected. currentName must read the
 * first field of skin/skin.txt. load must fall back to built-in theme 1 for bad names or a missing
 * file. The data-driven tests each work in a TestDataFolder of their own.
 */
#include "store/SkinTheme.h"
#include "support/TestDataFolder.h"

#include <QFile>
#include <QSet>
#include <QtTest>

class TestSkinTheme : public QObject
{
    Q_OBJECT
private slots:
    void themesAreDistinctAndReadable();
    void roundTripsThroughText();
    void currentName_data();
    void currentName();
    void loadFallsBackToDefault_data();
    void loadFallsBackToDefault();
};

void TestSkinTheme::themesAreDistinctAndReadable()
{
    QSet<QString> seen;
    // QColor::name() gives a fixed-length "#rrggbb", so the concatenated key is unambiguous. Two
    // themes that share these three colours count as duplicates even if their other colours
    // differ.
    for (int n = 1; n <= SkinTheme::Count; ++n) {
        const SkinTheme t = SkinTheme::builtIn(n);
        const QString key = t.window.name() + t.panel.name() + t.title.name();
        // The failure message carries only the theme number.
        QVERIFY2(!seen.contains(key), qPrintable(QString::number(n)));
        seen.insert(key);
        // Each pair is background first, text second.
        const QList<QPair<QColor, QColor>> pairs { { t.window, t.windowText }, { t.panel, t.panelText },
            { t.button, t.buttonText }, { t.base, t.baseText }, { t.title, t.titleText },
            { t.highlight, t.highlightText } };
        // The message puts the text colour first, as "theme n: <text> on <background>".
        for (const auto &p : pairs)
            QVERIFY2(SkinTheme::contrast(p.first, p.second) >= 4.5,
                qPrintable(QStringLiteral("theme %1: %2 on %3").arg(n).arg(p.second.name(), p.first.name())));
    }
}

void TestSkinTheme::roundTripsThroughText()
{
    // Only the name, title and highlightText fields are compared after the round trip.
    const SkinTheme t = SkinTheme::builtIn(30);
    SkinTheme back;
    QVERIFY(SkinTheme::parse(t.toText(), &back));
    QCOMPARE(back.name, t.name);
    QCOMPARE(back.title, t.title);
    QCOMPARE(back.highlightText, t.highlightText);
    // A text that sets only Window must make parse fail.
    QVERIFY(!SkinTheme::parse(QStringLiteral("[Skin]\nWindow=#ffffff\n"), &back));
}

void TestSkinTheme::currentName_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    // The rows expect line ends to be dropped, blanks and quotes to be trimmed, and only the part
    // before the first comma of the first line to be kept.
    QTest::newRow("as written") << QByteArray("12\r\n") << "12";
    QTest::newRow("quoted with blanks") << QByteArray(" \"7\" \r\n") << "7";
    QTest::newRow("first field") << QByteArray("5,extra\r\n9\r\n") << "5";
    QTest::newRow("empty") << QByteArray("") << "";
}

void TestSkinTheme::currentName()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    TestDataFolder folder;
    QFile f(folder.file("skin/skin.txt"));
    // Truncate replaces whatever skin.txt the folder already held.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    // currentName takes the folder root, not the skin subfolder.
    QCOMPARE(SkinTheme::currentName(folder.path()), name);
}

void TestSkinTheme::loadFallsBackToDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<int>("expected");
    // 12 and 48 load their own theme, while 49, 0, an empty name and a path-like name give theme
    // 1.
    QTest::newRow("12") << "12" << false << 12;
    QTest::newRow("48") << "48" << false << 48;
    QTest::newRow("empty") << "" << false << 1;
    QTest::newRow("0") << "0" << false << 1;
    QTest::newRow("49") << "49" << false << 1;
    QTest::newRow("path outside") << "../../etc/passwd" << false << 1;
    // The remove must succeed, so the folder has to hold skin/12.skn.
    QTest::newRow("missing file") << "12" << true << 1;
}

void TestSkinTheme::loadFallsBackToDefault()
{
    QFETCH(QString, name);
    QFETCH(bool, removeFile);
    QFETCH(int, expected);
    TestDataFolder folder;
    if (removeFile)
        QVERIFY(QFile::remove(folder.file("skin/" + name + ".skn")));
    // Only the window colour is compared.
    QCOMPARE(SkinTheme::load(folder.path(), name).window, SkinTheme::builtIn(expected).window);
}

QTEST_GUILESS_MAIN(TestSkinTheme)
#include "tst_skintheme.moc"
