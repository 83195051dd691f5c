// The program's faces draw the Arabic yeh and kaf of the stored texts the
// Persian way, without touching a single stored character.
#include "store/Fonts.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace
{
QImage draw(const QString &text, const QFont &font)
{
    QImage img(400, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, text);
    return img;
}
} // namespace

class TestFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void persianForms_data();
    void persianForms();
};

void TestFonts::initTestCase()
{
    Fonts::install();
    QCOMPARE(QFontInfo(Fonts::nazanin(12, false)).family(), QStringLiteral("Pallora Nazli"));
    QCOMPARE(QFontInfo(Fonts::nazanin(12, true)).family(), QStringLiteral("Pallora Nazli"));
    QVERIFY(QFontInfo(Fonts::nazanin(12, true)).bold());
    QCOMPARE(QFontInfo(Fonts::titr(14)).family(), QStringLiteral("Pallora Titr"));
}

// Each text as stored (Arabic yeh U+064A, kaf U+0643) is drawn exactly as its
// Persian spelling (U+06CC, U+06A9) would be.
void TestFonts::persianForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("persian");
    QTest::addColumn<QFont>("font");
    const QList<QPair<QString, QFont>> faces { { QStringLiteral("Nazli"), Fonts::nazanin(14, false) },
        { QStringLiteral("Nazli bold"), Fonts::nazanin(14, true) }, { QStringLiteral("Titr"), Fonts::titr(14) } };
    for (const auto &face : faces) {
        QTest::addRow("final yeh, %s", qPrintable(face.first))
            << QStringLiteral("آزمودني") << QStringLiteral("آزمودنی") << face.second;
        QTest::addRow("yeh in every form, %s", qPrintable(face.first))
            << QStringLiteral("ي بيني") << QStringLiteral("ی بینی") << face.second;
        QTest::addRow("kaf in every form, %s", qPrintable(face.first))
            << QStringLiteral("ك كمك") << QStringLiteral("ک کمک") << face.second;
        QTest::addRow("a caption, %s", qPrintable(face.first))
            << QStringLiteral("براي كليد گذاري") << QStringLiteral("برای کلید گذاری") << face.second;
    }
}

void TestFonts::persianForms()
{
    QFETCH(QString, stored);
    QFETCH(QString, persian);
    QFETCH(QFont, font);
    QVERIFY(stored != persian);
    QCOMPARE(draw(stored, font), draw(persian, font));
    // A text with other letters is drawn differently: the comparison sees glyphs.
    QVERIFY(draw(stored, font) != draw(stored + QStringLiteral("ا"), font));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
