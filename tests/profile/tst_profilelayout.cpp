/*
 * Checks the twip coordinates ProfileLayout computes for bar, line and paired charts, the header
 * lines SubjectSummary builds, and how ProfileRenderer paints a ProfileSheet. Tests call drawBars,
 * drawLine or drawPaired with sten strings and read rectangles and segments back; a layout keeps
 * earlier ends between draws, which nonNumbersKeepPreviousEnds relies on. Renderer tests fill a
 * ProfileSheet, draw its layout first, then render at 15 twips per pixel and sample pixel colours.
 */
#include "profile/ChartGeometry.h"
#include "profile/ProfileLayout.h"
#include "profile/ProfileRenderer.h"
#include "profile/SubjectSummary.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

class TestProfileLayout : public QObject
{
    Q_OBJECT
private slots:
    void barEnds_data();
    void barEnds();
    void lineProfile_data();
    void lineProfile();
    void secondOrder_data();
    void secondOrder();
    void pairedSecondOrder_data();
    void pairedSecondOrder();
    void nonNumbersKeepPreviousEnds();
    void pairedProfilesLieApart();
    void summaryLines();
    void rendererDrawsBarsWhereTheLayoutSays();
    void rendererScalesToAnyDevice();
};

// n copies of v: 16 first-order stens by default, 5 for second-order scores.
static QStringList all(const QString &v, int n = 16)
{
    return QStringList(QVector<QString>(n, v).toList());
}

// A bar's right end is 1005 + 617 × sten, e.g. 5 gives 1005 + 3085 = 4090; blanks are trimmed and
// Persian digits parsed.
void TestProfileLayout::barEnds_data()
{
    QTest::addColumn<QString>("sten");
    QTest::addColumn<double>("end");
    QTest::newRow("10 ends at the grid's right border") << "10" << 7175.0;
    QTest::newRow("1") << "1" << 1622.0;
    QTest::newRow("5") << "5" << 4090.0;
    QTest::newRow("blanks around") << " 7 " << 5324.0;
    QTest::newRow("persian digits") << "۳" << 2856.0;
}

void TestProfileLayout::barEnds()
{
    QFETCH(QString, sten);
    QFETCH(double, end);
    ProfileLayout l;
    l.drawBars(all(sten));
    for (int k : { 0, 2, 15 })
        QCOMPARE(l.barRect(k).right(), end);
    QCOMPARE(l.barRect(1).left(), 990.0); // B starts a little further left
    // Width is measured from 1005 even for B: 7175 − 1005 = 6170 at sten 10.
    QCOMPARE(l.barWidth(1), end - 1005);
}

// The line's x is 2550 + 617 × sten: 1 gives 3167, 10 gives 8720.
void TestProfileLayout::lineProfile_data()
{
    QTest::addColumn<QString>("sten");
    QTest::addColumn<double>("x");
    QTest::newRow("all 10: vertical at 8720") << "10" << 8720.0;
    QTest::newRow("all 1: vertical at 3167") << "1" << 3167.0;
    QTest::newRow("all 5") << "5" << 5635.0;
}

void TestProfileLayout::lineProfile()
{
    QFETCH(QString, sten);
    QFETCH(double, x);
    ProfileLayout l;
    l.drawLine(all(sten), all("5", 5));
    const auto &segs = l.profile();
    // Sixteen factors are joined by 15 segments running from y 2070 to y 6250.
    QCOMPARE(segs.size(), 15);
    for (const auto &s : segs) {
        QCOMPARE(s.x1, x);
        QCOMPARE(s.x2, x);
    }
    QCOMPARE(segs.first().y1, 2070);
    QCOMPARE(segs.last().y2, 6250);
}

// Second-order x is 3705 + 400 × score from score 1 up (1 gives 4105, 5.5 gives 5905, 10 gives
// 7705); below 1 or not a number goes to the border at 3870.
void TestProfileLayout::secondOrder_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<double>("x");
    QTest::newRow("0 at the left border") << "0" << 3870.0;
    QTest::newRow("negative") << "-1" << 3870.0;
    QTest::newRow("0.5 still below the floor") << "0.5" << 3870.0;
    QTest::newRow("empty") << "" << 3870.0;
    QTest::newRow("text") << "abc" << 3870.0;
    QTest::newRow("1") << "1" << 4105.0;
    QTest::newRow("10") << "10" << 7705.0;
    QTest::newRow("decimal") << "5.5" << 5905.0;
}

void TestProfileLayout::secondOrder()
{
    QFETCH(QString, score);
    QFETCH(double, x);
    ProfileLayout l;
    l.drawLine(all("5"), { "3", "3", score, "3", "3" });
    QCOMPARE(l.secondOrder()[1].x2, x); // B-C ends at C
    QCOMPARE(l.secondOrder()[2].x1, x); // C-D starts at C
    // Segment 0 starts at score 3: 3705 + 1200 = 4905.
    QCOMPARE(l.secondOrder()[0].x1, 4905.0);
}

// Paired second-order x is 4050 + 400 × score (1 gives 4450, 10 gives 8050); below 1 or not a
// number goes to 4275.
void TestProfileLayout::pairedSecondOrder_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<double>("x");
    QTest::newRow("0 moved to the border") << "0" << 4275.0;
    QTest::newRow("negative") << "-3" << 4275.0;
    QTest::newRow("1") << "1" << 4450.0;
    QTest::newRow("10") << "10" << 8050.0;
    QTest::newRow("never a number") << "x" << 4275.0;
}

void TestProfileLayout::pairedSecondOrder()
{
    QFETCH(QString, score);
    QFETCH(double, x);
    ProfileLayout l;
    const QStringList s { score, score, score, score, score };
    l.drawPaired(all("5"), s, all("5"), s);
    for (int subject : { 0, 1 })
        for (const auto &seg : l.secondOrder(subject)) {
            QCOMPARE(seg.x1, x);
            QCOMPARE(seg.x2, x);
        }
}

void TestProfileLayout::nonNumbersKeepPreviousEnds()
{
    ProfileLayout l;
    // Never drawn: nothing to show, and no crash.
    l.drawBars(all(""));
    QVERIFY(l.barRect(0).isNull());
    l.drawLine(all("x"), all("", 5));
    QVERIFY(!l.profile()[0].isPlaced());

    QStringList stens = all("4");
    l.drawBars(stens);
    l.drawLine(stens, all("4", 5));
    stens[3] = "abc";
    stens[4] = "";
    stens[5] = "8";
    l.drawBars(stens);
    l.drawLine(stens, { "", "4", "4", "4", "4" });
    // 617 twips per sten, so the kept sten 4 is 2468 wide.
    QCOMPARE(l.barWidth(3), 4 * 617.0); // kept
    QCOMPARE(l.barWidth(4), 4 * 617.0);
    QCOMPARE(l.barWidth(5), 8 * 617.0);
    QCOMPARE(l.profile()[2].x2, ProfileLayout::lineX(4)); // E kept
    QCOMPARE(l.profile()[4].x2, ProfileLayout::lineX(8)); // G drawn
    // Unlike first-order stens, a non-number second-order score in a single profile goes to the
    // border, not its previous place.
    QCOMPARE(l.secondOrder()[0].x1, 3870.0); // second order: to the border

    ProfileLayout p;
    p.drawPaired(all("4"), all("4", 5), all("6"), all("6", 5));
    // In a paired layout non-numbers keep both subjects' previous ends, second order included.
    p.drawPaired(all("?"), all("?", 5), all("?"), all("?", 5));
    QCOMPARE(p.profile(0)[7].x1, ProfileLayout::pairedX(4));
    QCOMPARE(p.profile(1)[7].x1, ProfileLayout::pairedX(6));
    QCOMPARE(p.secondOrder(1)[3].x2, ProfileLayout::pairedSecondOrderX(6));
}

// Paired x is 2820 + 617 × sten (1 gives 3437, 10 gives 8990); the second subject shares every x
// and sits 45 twips lower on the first segment, 30 on the rest.
void TestProfileLayout::pairedProfilesLieApart()
{
    ProfileLayout l;
    QStringList stens { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "3", "5", "7", "2", "4", "6" };
    l.drawPaired(stens, all("5", 5), stens, all("5", 5));
    QCOMPARE(l.profile(0)[0].x1, 3437.0); // p(1)
    QCOMPARE(l.profile(0)[8].x2, 9 * 617.0 + 2820 + 617); // p(10)
    for (int k = 0; k < 15; ++k) {
        QCOMPARE(l.profile(1)[k].x1, l.profile(0)[k].x1);
        QCOMPARE(l.profile(1)[k].x2, l.profile(0)[k].x2);
        const int below = k == 0 ? 45 : 30;
        QCOMPARE(l.profile(1)[k].y1 - l.profile(0)[k].y1, below);
        QCOMPARE(l.profile(1)[k].y2 - l.profile(0)[k].y2, below);
    }
}

// profileLine puts the group (last field) after age and leaves out the date and time fields;
// pairedLine uses a shorter code label and drops the group; pairedText labels the two subjects and
// joins them with CRLF.
void TestProfileLayout::summaryLines()
{
    const QStringList f { "12", "علي", "رضايي", "مرد", "30", "مجرد", "ليسانس", "1403/01/17", "10:00", "B" };
    QCOMPARE(SubjectSummary::profileLine(f),
        QStringLiteral("کدآزمودني: 12    نام: علي     نام خانوادگي: رضايي    جنس: مرد    سن: 30    گروه: B    "
                       "وضعيت تاهل: مجرد    ميزان تحصيلات: ليسانس"));
    const QString p1 = SubjectSummary::pairedLine(f);
    QCOMPARE(p1,
        QStringLiteral("کد: 12    نام: علي    نام خانوادگي: رضايي    جنس: مرد    سن: 30    "
                       "وضعيت تاهل: مجرد    ميزان تحصيلات: ليسانس"));
    QCOMPARE(SubjectSummary::pairedText(p1, "x"), QStringLiteral("آزمودني1: ") + p1 + "\r\nآزمودني2: x");
}

// Pixels of the picture at 15 twips per pixel.
static QColor at(const QImage &img, double xTwips, double yTwips)
{
    // E.g. 3500 twips is 233.3, so pixel 233.
    return img.pixelColor(qRound(xTwips / 15), qRound(yTwips / 15));
}

// The bar picture is 706 × 510 pixels; row centres lie 120 below row tops 2085 and 2340. A at sten
// 5 ends at 4090, so 3500 is inside and 4400 outside; printColours turns A to grey 128 and B to
// grey 192.
void TestProfileLayout::rendererDrawsBarsWhereTheLayoutSays()
{
    ProfileSheet s;
    s.kind = ProfileSheet::Bar;
    s.stens = all("10");
    s.stens[0] = "5";
    s.layout.drawBars(s.stens);
    QImage img = ProfileRenderer::image(s);
    QCOMPARE(img.size(), QSize(706, 510));
    const double rowA = 2085 + 120, rowB = 2340 + 120;
    QCOMPARE(at(img, 3500, rowA), QColor(Qt::black)); // A: black bar up to 4090
    QCOMPARE(at(img, 4400, rowA), QColor(Qt::white)); // nothing past it
    QCOMPARE(at(img, 7000, rowB), QColor(255, 0, 0)); // B: red, full length

    s.printColours = true;
    img = ProfileRenderer::image(s);
    QCOMPARE(at(img, 3500, rowA), QColor(128, 128, 128));
    QCOMPARE(at(img, 7000, rowB), QColor(192, 192, 192));
}

void TestProfileLayout::rendererScalesToAnyDevice()
{
    ProfileSheet s;
    s.kind = ProfileSheet::Line;
    s.stens = all("10");
    s.layout.drawLine(s.stens, all("1", 5));
    // Twice the size: the vertical line at x = 8720 moves with the scale.
    const QImage img = ProfileRenderer::image(s, 2.0);
    // Scale 2 doubles the pixel size for the same twip picture.
    QCOMPARE(img.size(), QSize(1382, 1254));
    // 4000 twips lies inside the profile's 2070 to 6250 range, where the all-10 line stands at
    // 8720.
    const int y = qRound(4000 / 15.0 * 2);
    QCOMPARE(img.pixelColor(qRound(8720 / 15.0 * 2), y), QColor(Qt::black));
    QVERIFY(img.pixelColor(qRound(8500 / 15.0 * 2), y) != QColor(Qt::black));
    // Second order at 1: x = 4105.
    const int y2 = qRound(7300 / 15.0 * 2);
    QCOMPARE(img.pixelColor(qRound(4105 / 15.0 * 2), y2), QColor(Qt::black));

    // A printer-like device of another resolution takes the same picture.
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("chart.pdf"));
    // A 600 dpi PDF device checks that paint scales the same picture; the size check only shows
    // that something was written.
    pdf.setResolution(600);
    ProfileRenderer::paint(&pdf, s);
    QVERIFY(QFileInfo(dir.filePath("chart.pdf")).size() > 1000);
}

// QTEST_MAIN creates the application that QImage painting and QPdfWriter need here.
QTEST_MAIN(TestProfileLayout)
#include "tst_profilelayout.moc"
