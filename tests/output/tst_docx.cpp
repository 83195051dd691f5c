#include "PdfText.h"
#include "output/DocxWriter.h"
#include "output/WordExport.h"
#include "store/Fonts.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <quazip.h>
#include <quazipfile.h>

namespace
{

QImage chart()
{
    QImage img(1412, 1020, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(100, 100, 600, 80, Qt::black);
    p.fillRect(100, 300, 900, 80, Qt::red);
    return img;
}

const QString Summary = QStringLiteral("کدآزمودني: 12    نام: سارا    جنس: زن    سن: 28");
const QString Interpretation = QStringLiteral("نمره آزمودني در عامل گرمي زياد است\r\nپاراگراف دوم تفسير روانشناس");

WordExport::Content content()
{
    WordExport::Content c;
    c.picture = chart();
    c.pictureWidthTwips = 10590;
    c.text = WordExport::text(Summary, Interpretation);
    return c;
}

QMap<QString, QByteArray> unzip(const QString &path)
{
    QMap<QString, QByteArray> parts;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile f(&zip);
        if (f.open(QIODevice::ReadOnly))
            parts.insert(zip.getCurrentFileName(), f.readAll());
    }
    return parts;
}

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestDocx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Fonts::install(); }
    void package();
    void existingDocumentIsKept();
    void failedWriteLeavesNothing();
    void killedExportsLeftoverGoes();
    void pictureFileName_data();
    void pictureFileName();
    void opensInLibreOffice();

private:
    QTemporaryDir m_dir;
};

void TestDocx::package()
{
    const QString path = m_dir.filePath("package.docx");
    WordExport::Content c = content();
    c.text += QStringLiteral("\r\nنويسه\x01 ناپذيرفتني\tو جدول");
    QString error;
    QVERIFY2(WordExport::writeTo(path, c, &error), qPrintable(error));
    const auto parts = unzip(path);
    for (const char *name : { "[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
             "word/fontTable.xml", "word/_rels/document.xml.rels", "word/media/image1.png", "docProps/core.xml" })
        QVERIFY2(parts.contains(name), name);
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        if (!it.key().endsWith(".xml") && !it.key().endsWith(".rels"))
            continue;
        QDomDocument dom;
        QString why;
        QVERIFY2(dom.setContent(it.value(), true, &why), qPrintable(it.key() + ": " + why));
    }
    // The picture as drawn, its relation and its place.
    QImage png;
    QVERIFY(png.loadFromData(parts["word/media/image1.png"], "PNG"));
    QCOMPARE(png.size(), chart().size());
    QCOMPARE(png.pixelColor(400, 340), QColor(Qt::red));
    QVERIFY(parts["word/_rels/document.xml.rels"].contains("Target=\"media/image1.png\""));

    QDomDocument doc;
    QVERIFY(doc.setContent(parts["word/document.xml"], true));
    const QString w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const QDomNodeList ps = doc.elementsByTagNameNS(w, "p");
    QStringList texts;
    for (int i = 0; i < ps.size(); ++i) {
        const QDomElement p = ps.at(i).toElement();
        QVERIFY(!p.elementsByTagNameNS(w, "bidi").isEmpty());
        QCOMPARE(p.elementsByTagNameNS(w, "jc").at(0).toElement().attributeNS(w, "val"), QString("both"));
        QString t;
        const QDomNodeList ts = p.elementsByTagNameNS(w, "t");
        for (int j = 0; j < ts.size(); ++j)
            t += ts.at(j).toElement().text();
        texts << (p.elementsByTagName("pic:pic").isEmpty()
                    && p.elementsByTagNameNS("http://schemas.openxmlformats.org/drawingml/2006/picture", "pic")
                           .isEmpty()
                ? t
                : "<picture>");
    }
    QCOMPARE(texts,
        QStringList({ "", "<picture>", "", Summary, "", "نمره آزمودني در عامل گرمي زياد است",
            "پاراگراف دوم تفسير روانشناس", "نويسه ناپذيرفتنيو جدول" }));
    const QDomElement extent
        = doc.elementsByTagNameNS("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing", "extent")
              .at(0)
              .toElement();
    QCOMPARE(extent.attribute("cx").toLongLong(), qint64(DocxWriter::TextWidth) * 635); // as wide as the text column
    QCOMPARE(extent.attribute("cy").toLongLong(), qint64(double(DocxWriter::TextWidth) * 1020 / 1412) * 635);
}

void TestDocx::existingDocumentIsKept()
{
    QTemporaryDir folder;
    const QString first = folder.filePath("pallora16IR.docx");
    QFile mine(first);
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("edited by the user");
    mine.close();
    QString error;
    const QString second = WordExport::writeNew(folder.path(), content(), &error);
    QCOMPARE(second, folder.filePath("pallora16IR-2.docx"));
    QCOMPARE(bytes(first), QByteArray("edited by the user"));
    QVERIFY(unzip(second).contains("word/document.xml"));
    const QString third = WordExport::writeNew(folder.path(), content(), &error);
    QCOMPARE(third, folder.filePath("pallora16IR-3.docx"));
    // Nothing else is left in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList({ "pallora16IR-2.docx", "pallora16IR-3.docx", "pallora16IR.docx" }));
    // A folder not there yet is made.
    QCOMPARE(WordExport::writeNew(folder.filePath("new/sub"), content(), &error),
        folder.filePath("new/sub/pallora16IR.docx"));
}

void TestDocx::failedWriteLeavesNothing()
{
    QTemporaryDir folder;
    const QString blocker = folder.filePath("Documents");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly)); // a file where the folder should be
    file.close();
    QString error;
    QVERIFY(WordExport::writeNew(blocker, content(), &error).isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(!WordExport::writeTo(folder.filePath("Documents/x.docx"), content(), &error));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { "Documents" });
    QCOMPARE(QFileInfo(blocker).size(), 0);
}

// An export killed between writing and naming leaves its hidden temporary
// file; the next export into that folder removes it, and nothing else.
void TestDocx::killedExportsLeftoverGoes()
{
    QProcess gone, alive;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForFinished());
    alive.start(QStringLiteral("sleep"), { QStringLiteral("30") });
    QVERIFY(alive.waitForStarted());
    QTemporaryDir folder;
    const QString dead = QStringLiteral(".pallora16IR-%1-0123abcd.part").arg(gone.processId());
    const QStringList kept { QStringLiteral(".pallora16IR-%1-0123abcd.part").arg(alive.processId()),
        QStringLiteral(".report-%1-0123abcd.part").arg(gone.processId()), QStringLiteral("pallora16IR.part") };
    const QStringList all = kept + QStringList { dead };
    for (const QString &name : all) {
        QFile f(folder.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("left");
    }
    QString error;
    QVERIFY2(!WordExport::writeNew(folder.path(), content(), &error).isEmpty(), qPrintable(error));
    QStringList expected = kept;
    expected << QStringLiteral("pallora16IR.docx");
    expected.sort();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    alive.kill();
    alive.waitForFinished();
}

void TestDocx::pictureFileName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::newRow("digits") << "12"
                            << "12.bmp";
    QTest::newRow("Persian digits") << "۱۲"
                                    << "۱۲.bmp";
    QTest::newRow("parent folder") << "../../x"
                                   << "______x.bmp";
    QTest::newRow("only dots") << ".."
                               << "subject__.bmp";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "_etc_passwd.bmp";
    QTest::newRow("drive") << "C:\\x"
                           << "C__x.bmp";
    QTest::newRow("empty") << ""
                           << "subject.bmp";
}

void TestDocx::pictureFileName()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    QCOMPARE(WordExport::pictureFileName(code), file);
    QTemporaryDir folder;
    QString error;
    QVERIFY(WordExport::savePicture(folder.path(), code, chart(), &error));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList { file });
    QImageReader reader(folder.filePath(file));
    QCOMPARE(reader.format(), QByteArray("bmp"));
    QCOMPARE(reader.size(), chart().size());
}

// The document as a word processor shows it: converted to PDF by
// LibreOffice, it holds the summary line, the interpretation and one picture.
void TestDocx::opensInLibreOffice()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed (apt-get install libreoffice-writer-nogui): document not checked");
    if (!PdfText::available())
        QSKIP("poppler-utils are not installed: document not checked");
    const QString docx = m_dir.filePath("lo.docx");
    QString error;
    QVERIFY2(WordExport::writeTo(docx, content(), &error), qPrintable(error));
    QProcess lo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_dir.path()); // a profile of its own
    lo.setProcessEnvironment(env);
    lo.start(soffice, { "--headless", "--norestore", "--convert-to", "pdf", "--outdir", m_dir.path(), docx });
    QVERIFY(lo.waitForFinished(150000));
    const QString pdf = m_dir.filePath("lo.pdf");
    QVERIFY2(QFile::exists(pdf), lo.readAllStandardError().constData());
    QCOMPARE(PdfText::imageCount(pdf), 1);
    const QString text = PdfText::squeezed(PdfText::text(pdf)).remove(':');
    for (const QString &piece : Summary.split("    ") + Interpretation.split("\r\n"))
        QVERIFY2(text.contains(PdfText::squeezed(piece).remove(':')), qPrintable(piece));
}

QTEST_MAIN(TestDocx)
#include "tst_docx.moc"
