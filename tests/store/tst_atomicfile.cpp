/*
 * Checks that a file saved through AtomicFile, directly or by SkinTheme and ClinicLogo, is either
 * replaced whole or left exactly as it was. The cases are an overwrite with shorter content, a
 * missing folder, a commit refused by the hook, and a helper process killed between writing the
 * new content and renaming it over the target. The hook set with AtomicFile::setCommitHook
 * receives the target's absolute path just before the swap, and returning false abandons the
 * write. strays lists left-over temporary files.
 */
#include "store/AtomicFile.h"
#include "store/ClinicLogo.h"
#include "store/SkinTheme.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtTest>

namespace
{
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    // A missing file reads as "<missing>", so it fails a byte comparison visibly instead of
    // matching empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Files of a folder other than the expected ones (left-over temporary files).
QStringList strays(const QString &folder, const QStringList &expected)
{
    QStringList out;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        if (!expected.contains(name))
            out << name;
    return out;
}
} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesWholeFile();
    void abandonedCommitKeepsOldFile();
    void crashBeforeRenameKeepsOldFile_data();
    void crashBeforeRenameKeepsOldFile();
};

void TestAtomicFile::replacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    QVERIFY(AtomicFile::write(path, QByteArray(5000, 'a')));
    // The old content is 5000 bytes and the new content 5, so the check below also proves no tail
    // of the longer file is left behind.
    QVERIFY(AtomicFile::write(path, "short"));
    QCOMPARE(contentOf(path), QByteArray("short"));
    QCOMPARE(strays(dir.path(), { QStringLiteral("f.txt") }), QStringList());

    QString error;
    QVERIFY(!AtomicFile::write(dir.filePath(QStringLiteral("no/such/folder/f.txt")), "x", &error));
    QVERIFY(!error.isEmpty());
}

// A write stopped between writing and renaming reports a failure, leaves
// the old file as it was and no temporary file behind.
void TestAtomicFile::abandonedCommitKeepsOldFile()
{
    TestDataFolder data;
    const QString skinTxt = data.file(QStringLiteral("skin/skin.txt"));
    QVERIFY(SkinTheme::writeCurrent(data.path(), 12));
    QStringList seen;
    AtomicFile::setCommitHook([&](const QString &path) {
        seen << path;
        return false;
    });
    QString error;
    const bool written = SkinTheme::writeCurrent(data.path(), 30, &error);
    // The hook is cleared before any check, so a failing QVERIFY cannot leave it refusing the
    // writes of later tests.
    AtomicFile::setCommitHook({});
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(seen, QStringList { QFileInfo(skinTxt).absoluteFilePath() });
    QCOMPARE(contentOf(skinTxt), QByteArray("12\r\n"));
    QCOMPARE(SkinTheme::currentName(data.path()), QStringLiteral("12"));
    // The pattern matches skin.txt and any file whose name begins with it. Only skin.txt itself
    // may remain.
    QCOMPARE(QDir(data.file(QStringLiteral("skin"))).entryList({ QStringLiteral("skin.txt*") }, QDir::Files),
        QStringList { QStringLiteral("skin.txt") });
}

void TestAtomicFile::crashBeforeRenameKeepsOldFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("skin.txt") << "skin";
    QTest::newRow("clinic logo") << "logo";
}

// The writer process is killed at the moment its new content is on disk
// under a temporary name: the file keeps its old content, byte for byte.
void TestAtomicFile::crashBeforeRenameKeepsOldFile()
{
    QFETCH(QString, what);
    TestDataFolder data;
    QString target, argument;
    if (what == QLatin1String("skin")) {
        QVERIFY(SkinTheme::writeCurrent(data.path(), 12));
        target = data.file(QStringLiteral("skin/skin.txt"));
        argument = QStringLiteral("30");
    } else {
        // The old and new logos differ in size and colour, so the read after the crash can tell
        // which one is on disk.
        QImage old(30, 20, QImage::Format_RGB32);
        old.fill(Qt::red);
        QVERIFY(ClinicLogo::save(data.path(), old, nullptr));
        target = data.file(ClinicLogo::FileName);
        QImage next(60, 40, QImage::Format_RGB32);
        next.fill(Qt::blue);
        argument = data.file(QStringLiteral("next.png"));
        QVERIFY(next.save(argument));
    }
    const QByteArray before = contentOf(target);

    QProcess writer;
    // CRASH_WRITER holds the helper program's path. Its arguments are the kind of file, the data
    // folder, and a skin number or a picture path.
    writer.start(QStringLiteral(CRASH_WRITER), { what, data.path(), argument });
    QVERIFY(writer.waitForFinished(30000));
    const QByteArray out = writer.readAllStandardOutput();
    // Output beginning "committing " shows the process died inside the hook, after writing and
    // before renaming, not earlier.
    QVERIFY2(out.startsWith("committing "), out.constData());
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

    QCOMPARE(contentOf(target), before);
    if (what == QLatin1String("skin")) {
        QCOMPARE(SkinTheme::currentName(data.path()), QStringLiteral("12"));
    } else {
        const QImage logo = ClinicLogo::read(data.path());
        QCOMPARE(logo.size(), QSize(30, 20));
        QCOMPARE(QColor(logo.pixel(3, 3)), QColor(Qt::red));
    }
    // The next write goes through and replaces the file.
    if (what == QLatin1String("skin")) {
        // With no hook set, a later write in this process goes through and replaces the file.
        QVERIFY(SkinTheme::writeCurrent(data.path(), 30));
        QCOMPARE(SkinTheme::currentName(data.path()), QStringLiteral("30"));
    } else {
        QVERIFY(ClinicLogo::save(data.path(), QImage(argument), nullptr));
        QCOMPARE(ClinicLogo::read(data.path()).size(), QSize(60, 40));
    }
}

QTEST_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
