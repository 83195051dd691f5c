/*
 * Checks ClinicLogo end to end: load turns a chosen file into a picture or fills an error message,
 * save writes it into a data folder under ClinicLogo::FileName, and read loads it back from that
 * folder. Pictures are made in memory by halves and written in several formats, or as SVG text, so
 * the stored bitmap can be checked for size, colours on each half and a white corner where the
 * source was transparent. Refused inputs are checked for the exact message load gives. A crafted
 * bitmap header stands for a picture too large to decode.
 */
#include "store/ClinicLogo.h"
#include "support/TestDataFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

namespace
{
// A picture with a red left half and a blue right half, partly transparent
// at the top left when the format keeps transparency.
QImage halves(int w, int h)
{
    // ARGB32 keeps an alpha channel, so the transparent corner survives into formats that store
    // it.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::blue);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h, Qt::red);
    // Source mode replaces the pixels with transparent ones; the default mode would blend a
    // transparent colour over them and leave them red.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(0, 0, 4, 4, Qt::transparent);
    return img;
}

// A failed QVERIFY here records the failure and returns from this helper only; the calling test
// goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A bitmap header that claims width x height pixels, with no pixel data.
QByteArray bitmapHeader(int width, int height)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // 24-bit rows with no padding: 20000 x 3 x 20000 = 1,200,000,000 bytes, which still fits in a
    // quint32.
    const quint32 data = quint32(width) * 3 * quint32(height);
    s.writeRawData("BM", 2);
    // File header of 14 bytes: total size, a reserved zero and the pixel offset 54, which is 14
    // plus the 40-byte info header.
    s << quint32(54 + data) << quint32(0) << quint32(54);
    // Info header: one plane, 24 bits per pixel, no compression, the claimed data size, resolution
    // in pixels per metre, no palette. Only these 54 bytes are returned.
    s << quint32(40) << qint32(width) << qint32(height) << quint16(1) << quint16(24) << quint32(0) << data
      << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    return b;
}

// Lets the SVG row be skipped where no SVG reader is installed.
bool hasFormat(const char *format)
{
    return QImageReader::supportedImageFormats().contains(format);
}
} // namespace

class TestClinicLogo : public QObject
{
    Q_OBJECT
private slots:
    void storedAsBitmap_data();
    void storedAsBitmap();
    void refused_data();
    void refused();
    void readByContent();
};

void TestClinicLogo::storedAsBitmap_data()
{
    QTest::addColumn<QByteArray>("format"); // written with this format
    QTest::addColumn<QString>("name"); // under this file name
    // The written size, then the size expected after save; the 4400 x 2200 row becomes 2000 x
    // 1000, keeping its 2:1 shape with the longest side at 2000.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("stored");
    QTest::newRow("png") << QByteArray("png") << "logo.png" << QSize(120, 80) << QSize(120, 80);
    QTest::newRow("jpeg") << QByteArray("jpg") << "logo.jpg" << QSize(120, 80) << QSize(120, 80);
    QTest::newRow("bitmap") << QByteArray("bmp") << "logo.bmp" << QSize(120, 80) << QSize(120, 80);
    // PNG content under a .txt name: load must go by the bytes, not the extension.
    QTest::newRow("png named .txt") << QByteArray("png") << "logo.txt" << QSize(50, 50) << QSize(50, 50);
    QTest::newRow("large jpeg scaled down") << QByteArray("jpg") << "big.jpg" << QSize(4400, 2200) << QSize(2000, 1000);
    // The SVG declares its size in its width and height attributes.
    QTest::newRow("svg 20000 x 20000") << QByteArray("svg") << "huge.svg" << QSize(20000, 20000) << QSize(2000, 2000);
}

// Whatever the chosen picture, the stored file is a bitmap of the picture,
// transparent parts white, no side above the limit.
void TestClinicLogo::storedAsBitmap()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QSize, stored);
    TestDataFolder data;
    const QString file = data.file(name);
    // The viewBox of 2 x 2 units maps the two one-unit rectangles onto the left and right halves
    // at any declared size.
    if (format == "svg") {
        if (!hasFormat("svg"))
            QSKIP("no SVG image plugin (libqt6svg6)");
        writeFile(file,
            QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2' viewBox='0 0 2 2'>"
                           "<rect width='1' height='2' fill='red'/><rect x='1' width='1' height='2' fill='blue'/>"
                           "</svg>")
                .arg(size.width())
                .arg(size.height())
                .toUtf8());
    } else {
        QImageWriter writer(file, format);
        QVERIFY2(writer.write(halves(size.width(), size.height())), qPrintable(writer.errorString()));
    }

    QString error;
    const QImage picture = ClinicLogo::load(file, &error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    // save takes the folder; the file it makes is looked up under ClinicLogo::FileName.
    QVERIFY(ClinicLogo::save(data.path(), picture, &error));

    QFile logo(data.file(ClinicLogo::FileName));
    QVERIFY(logo.open(QIODevice::ReadOnly));
    // "BM" is the bitmap signature, so the stored file is a bitmap whatever the source format.
    QCOMPARE(logo.read(2), QByteArray("BM"));
    logo.close();
    const QImage back = ClinicLogo::read(data.path());
    QCOMPARE(back.size(), stored);
    // A tolerance of 40 per channel allows for JPEG loss and for scaling.
    auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
    };
    // Samples at mid-height, a quarter and three quarters across: for 120 x 80 that is (30, 40)
    // and (90, 40).
    const int y = stored.height() / 2;
    QVERIFY(near(back.pixel(stored.width() / 4, y), Qt::red));
    QVERIFY(near(back.pixel(stored.width() * 3 / 4, y), Qt::blue));
    // Only the PNG rows keep the transparent 4 x 4 corner; pixel (1, 1) lies inside it and must
    // come back white.
    if (format == "png")
        QCOMPARE(QColor(back.pixel(1, 1)), QColor(Qt::white));
}

void TestClinicLogo::refused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // The text, empty and PDF rows all expect this same message; the two later rows expect a
    // second one.
    const QString notPicture = QStringLiteral("فايل انتخاب شده تصوير نيست يا قالب آن شناخته نمي شود");
    QTest::newRow("text file") << QByteArray("clinic address\r\n") << notPicture;
    QTest::newRow("empty file") << QByteArray() << notPicture;
    QTest::newRow("pdf") << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n") << notPicture;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    halves(64, 64).save(&buffer, "png");
    // 40 bytes keep the 8-byte signature and the 25-byte IHDR chunk, so the size can be read but
    // no pixel data follows.
    QTest::newRow("png cut after its header")
        << png.left(40) << QStringLiteral("تصوير انتخاب شده خوانده نشد (فايل خراب است يا تصوير بسيار بزرگ است)");
    // Its size is known only by decoding it: refused without allocating it.
    QTest::newRow("bitmap of 20000 x 20000") << bitmapHeader(
        20000, 20000) << QStringLiteral("تصوير انتخاب شده خوانده نشد (فايل خراب است يا تصوير بسيار بزرگ است)");
}

void TestClinicLogo::refused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TestDataFolder data;
    // Every content is named chosen.jpg, so the extension cannot be what decides.
    const QString file = data.file(QStringLiteral("chosen.jpg"));
    writeFile(file, content);
    QString error;
    QVERIFY(ClinicLogo::load(file, &error).isNull());
    QCOMPARE(error, message);
    // For a file that does not exist only a non-empty message is required, not a given text.
    QVERIFY(ClinicLogo::load(data.file(QStringLiteral("missing.png")), &error).isNull());
    QVERIFY(!error.isEmpty());
}

// The stored file is read by its content, whatever format it holds.
void TestClinicLogo::readByContent()
{
    TestDataFolder data;
    // A folder with no stored logo reads as a null image.
    QVERIFY(ClinicLogo::read(data.path()).isNull());
    const QString path = data.file(ClinicLogo::FileName);
    // Each format overwrites the same stored file, and read still finds its 20 x 10 size.
    for (const char *format : { "png", "jpg", "bmp" }) {
        QVERIFY(halves(20, 10).save(path, format));
        QCOMPARE(ClinicLogo::read(data.path()).size(), QSize(20, 10));
    }
    // Starting with the bitmap signature is not enough: bytes that do not decode give a null
    // image.
    writeFile(path, "BM not a picture");
    QVERIFY(ClinicLogo::read(data.path()).isNull());
}

QTEST_MAIN(TestClinicLogo)
#include "tst_cliniclogo.moc"
