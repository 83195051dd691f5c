#include "store/ClinicLogo.h"
#include "store/DurableFile.h"
#include "store/SkinTheme.h"
#include "support/FileSizeLimit.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace
{
QByteArray contentOf(const QString &path)
{
    QFile f(path);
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

class TestDurableFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesWholeFile();
    void abandonedCommitKeepsOldFile();
    void crashBeforeRenameKeepsOldFile_data();
    void crashBeforeRenameKeepsOldFile();
    void publishesOnlyWhereTheNameIsFree_data();
    void publishesOnlyWhereTheNameIsFree();
    void fullDiskIsToldWithTheSystemsReason();
    void readableByTheOwnerOnly();
    void leftoversOfKilledWritersGo();
};

void TestDurableFile::replacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    QVERIFY(DurableFile::save(path, QByteArray(5000, 'a')));
    QVERIFY(DurableFile::save(path, "short"));
    QCOMPARE(contentOf(path), QByteArray("short"));
    QCOMPARE(strays(dir.path(), { QStringLiteral("f.txt") }), QStringList());

    QString error;
    QVERIFY(!DurableFile::save(dir.filePath(QStringLiteral("no/such/folder/f.txt")), "x", &error));
    QVERIFY(!error.isEmpty());
}

// A write stopped between writing and renaming reports a failure, leaves
// the old file as it was and no temporary file behind.
void TestDurableFile::abandonedCommitKeepsOldFile()
{
    TestDataFolder data;
    const QString skinTxt = data.file(QStringLiteral("skin/skin.txt"));
    QVERIFY(SkinTheme::writeCurrent(data.path(), 12));
    QStringList seen;
    DurableFile::setCommitHook([&](const QString &path) {
        seen << path;
        return false;
    });
    QString error;
    const bool written = SkinTheme::writeCurrent(data.path(), 30, &error);
    DurableFile::setCommitHook({});
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(seen, QStringList { QFileInfo(skinTxt).absoluteFilePath() });
    QCOMPARE(contentOf(skinTxt), QByteArray("12\r\n"));
    QCOMPARE(SkinTheme::currentName(data.path()), QStringLiteral("12"));
    QCOMPARE(QDir(data.file(QStringLiteral("skin"))).entryList({ QStringLiteral("skin.txt*") }, QDir::Files),
        QStringList { QStringLiteral("skin.txt") });
}

void TestDurableFile::crashBeforeRenameKeepsOldFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("skin.txt") << "skin";
    QTest::newRow("clinic logo") << "logo";
}

// The writer process is killed at the moment its new content is on disk
// under a temporary name: the file keeps its old content, byte for byte.
void TestDurableFile::crashBeforeRenameKeepsOldFile()
{
    QFETCH(QString, what);
    TestDataFolder data;
    QString target, argument;
    if (what == QLatin1String("skin")) {
        QVERIFY(SkinTheme::writeCurrent(data.path(), 12));
        target = data.file(QStringLiteral("skin/skin.txt"));
        argument = QStringLiteral("30");
    } else {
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
    writer.start(QStringLiteral(CRASH_WRITER), { what, data.path(), argument });
    QVERIFY(writer.waitForFinished(30000));
    const QByteArray out = writer.readAllStandardOutput();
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
        QVERIFY(SkinTheme::writeCurrent(data.path(), 30));
        QCOMPARE(SkinTheme::currentName(data.path()), QStringLiteral("30"));
    } else {
        QVERIFY(ClinicLogo::save(data.path(), QImage(argument), nullptr));
        QCOMPARE(ClinicLogo::read(data.path()).size(), QSize(60, 40));
    }
}

void TestDurableFile::publishesOnlyWhereTheNameIsFree_data()
{
    QTest::addColumn<bool>("takenMeanwhile");
    QTest::newRow("the name is free") << false;
    QTest::newRow("another writer takes the name just before") << true;
}

// "Only if free" never copies over a file that took the name meanwhile: the
// other writer's file keeps its content and its inode (a reader of it never
// sees it truncated), and nothing of this write is left.
void TestDurableFile::publishesOnlyWhereTheNameIsFree()
{
    QFETCH(bool, takenMeanwhile);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DBpalor.mdb"));
    ino_t otherInode = 0;
    DurableFile::setCommitHook([&](const QString &target) {
        if (takenMeanwhile) {
            QFile other(target);
            if (other.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                other.write("the other start's complete file");
            other.close();
            struct stat st;
            ::stat(QFile::encodeName(target).constData(), &st);
            otherInode = st.st_ino;
        }
        return true;
    });
    DurableFile file(path, DurableFile::Publish::OnlyIfFree);
    QString error;
    QVERIFY(file.open(&error));
    QCOMPARE(file.write(QByteArray(9000, 'n')), 9000);
    const bool committed = file.commit(&error);
    DurableFile::setCommitHook({});
    QCOMPARE(committed, !takenMeanwhile);
    QCOMPARE(file.nameTaken(), takenMeanwhile);
    if (takenMeanwhile) {
        QCOMPARE(contentOf(path), QByteArray("the other start's complete file"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_ino, otherInode);
        QVERIFY2(error.contains(QLatin1String("exists")), qPrintable(error));
        file.discard();
    } else {
        QCOMPARE(contentOf(path), QByteArray(9000, 'n'));
    }
    QCOMPARE(strays(dir.path(), { QStringLiteral("DBpalor.mdb") }), QStringList());
}

// A write the disk cannot take fails with the system's reason for it (not
// "Unknown error", which a short write used to give), the earlier file stays
// and no temporary file is left.
void TestDurableFile::fullDiskIsToldWithTheSystemsReason()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.mdbB"));
    QVERIFY(DurableFile::save(path, "earlier"));
    QString error;
    {
        FileSizeLimit limit(10000);
        DurableFile file(path);
        QVERIFY(file.open(&error));
        const QByteArray piece(4048, 'x');
        qint64 written = 0;
        for (int i = 0; i < 5 && written >= 0; ++i)
            written = file.write(piece);
        QCOMPARE(written, qint64(-1));
        error = file.errorString();
    }
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(contentOf(path), QByteArray("earlier"));
    QCOMPARE(strays(dir.path(), { QStringLiteral("b.mdbB") }), QStringList());
}

// New files and folders are the owner's alone; a file replaced keeps the
// permissions it had.
void TestDurableFile::readableByTheOwnerOnly()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data/Back"));
    QVERIFY(DurableFile::makeFolder(folder));
    QVERIFY(DurableFile::makeFolder(folder)); // already there
    const auto owner = QFile::ReadOwner | QFile::WriteOwner;
    const auto ownerAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QString &made : { dir.filePath(QStringLiteral("data")), folder })
        QCOMPARE(QFile::permissions(made) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), ownerAll);
    const QString fresh = QDir(folder).filePath(QStringLiteral("new.mdbB"));
    QVERIFY(DurableFile::save(fresh, "x"));
    QCOMPARE(QFile::permissions(fresh) & ~(QFile::ReadUser | QFile::WriteUser), owner);
    const QString shared = QDir(folder).filePath(QStringLiteral("shared.pdf"));
    QVERIFY(DurableFile::save(shared, "x"));
    const auto wider = owner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(shared, wider));
    QVERIFY(DurableFile::save(shared, "y"));
    QCOMPARE(QFile::permissions(shared) & ~(QFile::ReadUser | QFile::WriteUser), wider);
    // A plain file where a folder should go.
    QString error;
    QVERIFY(!DurableFile::makeFolder(QDir(fresh).filePath(QStringLiteral("sub")), &error));
    QVERIFY(!error.isEmpty());
}

// Temporary files of a writer that was killed (its process gone), the
// database engine's journal of one included, go with the next write of that
// kind of file there; those of a writer still running and other names stay.
void TestDurableFile::leftoversOfKilledWritersGo()
{
    QProcess gone, alive;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForFinished());
    alive.start(QStringLiteral("sleep"), { QStringLiteral("30") });
    QVERIFY(alive.waitForStarted());
    const QString dead = QString::number(gone.processId()), live = QString::number(alive.processId());
    QTemporaryDir dir;
    const QStringList leftovers { QStringLiteral("Theme.skn.%1-a1b2c3.part").arg(dead),
        QStringLiteral("ThemeB.skn.%1-a1b2c3.part-journal").arg(dead) };
    const QStringList kept { QStringLiteral("Logo.skn.%1-a1b2c3.part").arg(live),
        QStringLiteral("DBpalor.mdb.%1-a1b2c3.part").arg(dead), QStringLiteral("Theme.skn.part") };
    for (const QString &name : leftovers + kept) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("left");
    }
    QVERIFY(DurableFile::save(dir.filePath(QStringLiteral("ThemeB.skn")), "new"));
    QStringList expected = kept;
    expected << QStringLiteral("ThemeB.skn");
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
    alive.kill();
    alive.waitForFinished();
}

QTEST_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
