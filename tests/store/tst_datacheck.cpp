// pallora-cli check over a data folder with one thing wrong at a time.
#include "store/Database.h"
#include "store/Schema.h"
#include "support/CraftedDatabase.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

// Each row damages one thing in a filled data folder, runs the check command on it and expects the
// report to name that one thing.
class TestDataCheck : public QObject
{
    Q_OBJECT
private slots:
    void findsWhatIsWrong_data();
    void findsWhatIsWrong();
    void missingFolderIsNotMade();
};

void TestDataCheck::findsWhatIsWrong_data()
{
    // The damage kind picks the branch in findsWhatIsWrong; an empty kind leaves the folder as
    // made.
    QTest::addColumn<QString>("damage");
    // The path, relative to the data folder, that the report line must start with, followed by ":
    // "; empty means the line starts with the words.
    QTest::addColumn<QString>("file");
    // Text the command's output must contain.
    QTest::addColumn<QString>("words");
    // The only row expected to end with exit code 0.
    QTest::newRow("sound") << ""
                           << ""
                           << "سالم";
    QTest::newRow("an item row gone") << "item"
                                      << "DBpalor.mdb"
                                      << "Qu";
    QTest::newRow("an item text emptied") << "itemtext"
                                          << "DBpalor.mdb"
                                          << "Qu";
    QTest::newRow("clinic row gone") << "theme"
                                     << "Theme.skn"
                                     << "Theme";
    QTest::newRow("a paragraph gone") << "tafsir"
                                      << "ThemeB.skn"
                                      << "Tafsir";
    QTest::newRow("a page in the middle damaged") << "page"
                                                  << "DBpalor.mdb"
                                                  << "آسيب";
    QTest::newRow("file missing") << "missing"
                                  << "Logo.skn"
                                  << "نيست";
    // skin.txt is rewritten to hold 77, and the report must quote that number.
    QTest::newRow("theme number") << "skintxt"
                                  << "skin/skin.txt"
                                  << "77";
    QTest::newRow("theme file") << "skinfile"
                                << "skin/7.skn"
                                << "رنگ";
    // Only what this program makes is sound.
    for (const auto &[kind, words] :
        { std::pair { "trigger", "تريگر" }, std::pair { "ignoretrigger", "تريگر" }, std::pair { "view", "view" },
            std::pair { "extraindex", "ix_extra" }, std::pair { "changedindex", "ix_IDE_FName" },
            std::pair { "type", "INTEGER" }, std::pair { "check", "قيد" }, std::pair { "generated", "generated" },
            std::pair { "strict", "STRICT" }, std::pair { "pagesize", "8192" }, std::pair { "newer", "جديدتر" },
            std::pair { "damagedindex", "آسيب" }, std::pair { "walpending", "-wal" } })
        QTest::addRow("crafted: %s", kind)
            << QStringLiteral("crafted:") + QLatin1String(kind) << "DBpalor.mdb" << QString::fromUtf8(words);
    // A TafSave row with code 9999 is added; the report must name 9999.
    QTest::newRow("a saved note without its subject") << "orphan"
                                                      << "ThemeB.skn"
                                                      << "9999";
    QTest::newRow("a data file others can read") << "readable"
                                                 << "DBpalor.mdb"
                                                 << "chmod 600";
    QTest::newRow("a backup others can read") << "readablebackup"
                                              << "Back/old.mdbB"
                                              << "chmod 600";
    // No file is given, so the report line must start with these words.
    QTest::newRow("a restore left unfinished") << "pending"
                                               << ""
                                               << "بازيابي اطلاعات نيمه کاره";
}

void TestDataCheck::findsWhatIsWrong()
{
    QFETCH(QString, damage);
    QFETCH(QString, file);
    QFETCH(QString, words);
    TestDataFolder data;
    // The crafted index cell is found among few subjects.
    QVERIFY(data.addSubjects(damage == "crafted:damagedindex" ? 50 : 3000));
    // mid(8) strips the 8 characters of "crafted:", leaving the kind passed to
    // CraftedDatabase::apply.
    if (damage.startsWith("crafted:")) {
        // Connections are closed before the file is changed outside the Database class.
        Database::closeAll();
        QString error;
        QVERIFY2(CraftedDatabase::apply(data.file(file), damage.mid(8), &error), qPrintable(error));
    } else if (damage == "orphan") {
        QVERIFY(data.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('9999', 'left behind')"));
    } else if (damage == "readable" || damage == "readablebackup") {
        if (damage == "readablebackup") {
            QVERIFY(QDir(data.path()).mkpath("Back"));
            // The backup is made as a copy of the main file, and only then has its permissions
            // widened.
            QVERIFY(QFile::copy(data.file(Schema::MainFile), data.file(file)));
        }
        // Adds read for others to the bits the file already has.
        QVERIFY(QFile::setPermissions(data.file(file), QFile::permissions(data.file(file)) | QFile::ReadOther));
    } else if (damage == "pending") {
        // A restore decided by a program still running (this test).
        const QString staging = data.file(QStringLiteral(".restore-%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(QDir().mkpath(staging));
        QFile plan(staging + "/plan");
        QVERIFY(plan.open(QIODevice::WriteOnly));
        // A plan file inside the staging folder, which the check must report as an unfinished
        // restore.
        plan.write("pallora swap 1\nreplace ThemeB.skn\n");
    } else if (damage == "item") {
        // A single row of Qu goes, the one with ID 100.
        QVERIFY(data.exec(Schema::MainFile, "DELETE FROM Qu WHERE ID = 100"));
    } else if (damage == "itemtext") {
        // Two spaces count as an emptied text, not as a filled one.
        QVERIFY(data.exec(Schema::MainFile, "UPDATE Qu SET QUS = '  ' WHERE ID = 5"));
    } else if (damage == "theme") {
        // Every row of Theme goes.
        QVERIFY(data.exec(Schema::ThemeFile, "DELETE FROM Theme"));
    } else if (damage == "tafsir") {
        QVERIFY(data.exec(Schema::ThemeBFile, "DELETE FROM Tafsir WHERE id = '21'"));
    } else if (damage == "missing") {
        Database::closeAll();
        QVERIFY(QFile::remove(data.file(file)));
    } else if (damage == "skintxt" || damage == "skinfile") {
        QFile f(data.file(file));
        // Truncate drops the old content, so only the new bytes remain.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damage == "skintxt" ? "77\r\n" : "window=not a colour\n");
    } else if (damage == "page") {
        // A page of the subjects' index in the middle of the file, overwritten.
        Database::closeAll();
        // Page size, page count and the index's root page are read before the file is opened as
        // raw bytes.
        const int pageSize = data.scalar(file, "PRAGMA page_size").toInt();
        const int pages = data.scalar(file, "PRAGMA page_count").toInt();
        const int root = data.scalar(file, "SELECT rootpage FROM sqlite_master WHERE name = 'ix_IDE_FName'").toInt();
        // The root must be neither the first page nor the last, so the damage is in the middle of
        // the file.
        QVERIFY(root > 1 && root < pages);
        QFile f(data.file(file));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page root starts at (root - 1) x pageSize; with 4096 and
        // root 5 the write starts at 16392, 8 bytes into the page.
        QVERIFY(f.seek(qint64(root - 1) * pageSize + 8));
        // pageSize - 16 bytes leave the first and last 8 bytes of the page as they were.
        f.write(QByteArray(pageSize - 16, '\x5a'));
    }
    Database::closeAll();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "fa_IR.UTF-8"); // in Persian, as the program says it
    p.setProcessEnvironment(env);
    // PALLORA_CLI is a macro holding the path of the command-line program.
    p.start(QStringLiteral(PALLORA_CLI), { "check", "--data-dir", data.path() });
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Any damage must end with exit code 1.
    QCOMPARE(p.exitCode(), damage.isEmpty() ? 0 : 1);
    QVERIFY2(out.contains(words), qPrintable(out));
    if (!damage.isEmpty()) {
        QVERIFY2(out.startsWith(file.isEmpty() ? words : file + QStringLiteral(": ")), qPrintable(out));
        QCOMPARE(out.count(QLatin1Char('\n')), 1); // that one thing only
    }
}

void TestDataCheck::missingFolderIsNotMade()
{
    // "typo" is a folder that does not exist under the test folder.
    TestDataFolder data(false);
    const QString folder = data.file("typo");
    QProcess p;
    p.start(QStringLiteral(PALLORA_CLI), { "check", "--data-dir", folder });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    // check must fail on the missing folder and must not create it.
    QVERIFY(!QFileInfo::exists(folder));
}

QTEST_GUILESS_MAIN(TestDataCheck)
#include "tst_datacheck.moc"
