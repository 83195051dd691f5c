// pallora-cli as a whole: every command answers its own --help, speaks one
// language per run (Persian under a Persian locale, English otherwise),
// prints paths as they are without direction marks, refuses to overwrite a
// file unless --replace is given, and counts a long run on a terminal only.
#include "store/Schema.h"
#include "support/TestDataFolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Holds one CLI run; status stays -1 when the run timed out or did not exit normally, so it never
// equals an expected status such as 0 or 64.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// locale: "C.UTF-8" (English) or "fa_IR.UTF-8" (Persian).
Run cli(const QStringList &args, const QString &locale = QStringLiteral("C.UTF-8"))
{
    // Runs the built CLI with LC_ALL set to the given locale, which picks the language of its
    // messages, and with PALLORA_DATA removed from the environment it inherits.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.remove("PALLORA_DATA");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PALLORA_CLI), args);
    Run r;
    // After 60 seconds without finishing, the Run goes back with status -1 and empty texts, so the
    // caller's comparisons fail instead of the test hanging.
    if (!p.waitForFinished(60000))
        return r;
    // A crash is reported as -1 rather than as whatever exit code Qt holds for it.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Persian matches any letter of the Arabic block U+0600–U+06FF; Marks matches the left-to-right
// and right-to-left marks, the embeddings and overrides U+202A–U+202E and the isolates
// U+2066–U+2069.
const QRegularExpression Persian(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
const QRegularExpression Marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
// Words of the English messages (paths and option names hold none of them).
const QRegularExpression EnglishWords(
    QStringLiteral("\\b(no|not|the|cannot|exists|missing|usage|unknown|refused|nothing|needs|is|are)\\b"));

// Gives an empty array when the file cannot be opened, so a comparison with expected content fails
// rather than stopping the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY here returns only from this helper: the test is marked failed but its caller
// keeps running.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

} // namespace

// Each test function, and each data row, runs against a fresh data folder and a fresh temporary
// directory made in init and removed in cleanup.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyCommandHasItsHelp_data();
    void everyCommandHasItsHelp();
    void oneLanguagePerRun_data();
    void oneLanguagePerRun();
    void pathsAsTheyAre();
    void existingFileOnlyWithReplace_data();
    void existingFileOnlyWithReplace();
    void countOnATerminalOnly_data();
    void countOnATerminalOnly();

private:
    // Both are owned by the test object and live from init to cleanup.
    TestDataFolder *m_folder = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

void TestCommandLine::init()
{
    // The subject with code "7" is the one the report and docx rows name.
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    QVERIFY(m_folder->addSubject("7", QStringLiteral("زن")));
    m_dir = new QTemporaryDir;
}

void TestCommandLine::cleanup()
{
    // Deleting the QTemporaryDir removes the directory and every output the CLI wrote into it.
    delete m_dir;
    delete m_folder;
}

void TestCommandLine::everyCommandHasItsHelp_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("mentions"); // an option of its own
    QTest::newRow("init") << "init"
                          << "--data-dir";
    QTest::newRow("scores") << "scores"
                            << "--format";
    QTest::newRow("report") << "report"
                            << "--pdf";
    QTest::newRow("docx") << "docx"
                          << "--out";
    QTest::newRow("check") << "check"
                           << "--data-dir";
    QTest::newRow("backup") << "backup"
                            << "--to";
    QTest::newRow("restore") << "restore"
                             << "FILE";
    QTest::newRow("template") << "template"
                              << "OUT.xlsx";
    QTest::newRow("import-xlsx") << "import-xlsx"
                                 << "--code";
    QTest::newRow("import-items") << "import-items"
                                  << "--dry-run";
}

// Help is the command's own, on standard output, exit 0, in either
// language, and touches no data (the folder named does not come to be).
void TestCommandLine::everyCommandHasItsHelp()
{
    QFETCH(QString, command);
    QFETCH(QString, mentions);
    // This path is never created; if it exists after a --help run, the command touched data.
    const QString nowhere = m_dir->filePath("nowhere");
    for (const QString &locale : { QStringLiteral("C.UTF-8"), QStringLiteral("fa_IR.UTF-8") }) {
        const Run r = cli({ command, "--help", "--data-dir", nowhere }, locale);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        // The usage line carries the command's name, so a generic help text would fail here.
        QVERIFY2(r.out.contains("pallora-cli " + command + " [--data-dir DIR]"), qPrintable(r.out));
        QVERIFY(r.out.contains(mentions));
        QVERIFY(r.out.contains("64")); // the exit statuses are told
        // Persian letters must appear exactly when the locale is Persian: none in the English
        // help, some in the Persian one.
        QCOMPARE(r.out.contains(Persian), locale.startsWith("fa"));
        QVERIFY(!QFileInfo::exists(nowhere));
    }
    // A mistake shows the same usage line on standard error, status 64.
    const Run wrong = cli({ command, "--no-such-option", "--data-dir", nowhere });
    // 64 is the status for wrong arguments; the help run above was required to mention it.
    QCOMPARE(wrong.status, 64);
    QVERIFY(wrong.out.isEmpty());
    QVERIFY(wrong.err.contains("usage: pallora-cli " + command));
    QVERIFY(!QFileInfo::exists(nowhere));
}

void TestCommandLine::oneLanguagePerRun_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("english"); // said in an English run
    QTest::addColumn<QString>("persian"); // said in a Persian run
    // %data, %sound and %dir are placeholders that the test replaces with the subject folder, a
    // sound empty folder and the temporary directory.
    QTest::newRow("unknown code") << QStringList { "scores", "--code", "99", "--data-dir", "%data" } << 2
                                  << "no subject with code"
                                  << "آزمودني با کد";
    QTest::newRow("no data folder") << QStringList { "scores", "--data-dir", "%dir/none" } << 1 << "no data folder"
                                    << "پوشه داده ها پيدا نشد";
    QTest::newRow("a damaged data file") << QStringList { "report", "--code", "7", "--kind", "sheet", "--pdf",
        "%dir/r.pdf", "--data-dir", "%data" }
                                         << 1 << "cannot be used"
                                         << "قابل استفاده نيست";
    QTest::newRow("check finds it") << QStringList { "check", "--data-dir", "%data" } << 1 << "the file is"
                                    << "فايل";
    QTest::newRow("check, all sound") << QStringList { "check", "--data-dir", "%sound" } << 0 << "is sound"
                                      << "سالم است";
    QTest::newRow("item file refused") << QStringList { "import-items", "%dir/items.csv", "--data-dir", "%sound" } << 3
                                       << "items are missing"
                                       << "سوال در فايل نيست";
    QTest::newRow("wrong arguments") << QStringList { "report", "--code", "7", "--kind", "pie", "--pdf", "x" } << 64
                                     << "--kind must be one of"
                                     << "--kind يکي از";
    QTest::newRow("unknown command") << QStringList { "print" } << 64 << "unknown command print"
                                     << "فرمان ناشناخته print";
}

// Every message of a run in one language: an English run says nothing in
// Persian letters, a Persian run no English sentence.
void TestCommandLine::oneLanguagePerRun()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, english);
    QFETCH(QString, persian);
    TestDataFolder sound;
    // An item file with one row; the "item file refused" row expects it to be turned down with
    // status 3.
    writeFile(m_dir->filePath("items.csv"), "id,QUS,A,B,C\n1,a,b,c,d\n");
    // A data file the commands cannot use (Theme.skn is read by report and check).
    writeFile(m_folder->file(Schema::ThemeFile), "not a database");
    // replaceInStrings returns the list itself, so the three replacements chain on args.
    args.replaceInStrings("%data", m_folder->path())
        .replaceInStrings("%sound", sound.path())
        .replaceInStrings("%dir", m_dir->path());
    const Run en = cli(args);
    QCOMPARE(en.status, status);
    const QString enText = en.out + en.err;
    QVERIFY2(enText.contains(english), qPrintable(enText));
    // Output and error are joined, so a message in either stream counts.
    QVERIFY2(!enText.contains(Persian), qPrintable(enText));

    const Run fa = cli(args, QStringLiteral("fa_IR.UTF-8"));
    QCOMPARE(fa.status, status);
    const QString faText = fa.out + fa.err;
    QVERIFY2(faText.contains(persian), qPrintable(faText));
    // The Persian run must hold none of the EnglishWords and no direction marks; paths and option
    // names do not trip EnglishWords.
    QVERIFY2(!faText.contains(EnglishWords), qPrintable(faText));
    QVERIFY(!faText.contains(Marks));
}

// Paths come out exactly as they are, with no direction marks around them,
// in both languages.
void TestCommandLine::pathsAsTheyAre()
{
    // The backup name holds Persian letters and a space, so the printed path mixes directions.
    const QString to = m_dir->filePath(QStringLiteral("پشتيبان 1.mdbB"));
    for (const QString &locale : { QStringLiteral("C.UTF-8"), QStringLiteral("fa_IR.UTF-8") }) {
        const Run init = cli({ "init", "--data-dir", m_folder->path() }, locale);
        QCOMPARE(init.status, 0);
        // init prints nothing but the folder's native path and a newline, in both languages.
        QCOMPARE(init.out, QDir::toNativeSeparators(m_folder->path()) + "\n");
        const Run backup = cli({ "backup", "--data-dir", m_folder->path(), "--to", to, "--replace" }, locale);
        QCOMPARE(backup.status, 0);
        QCOMPARE(backup.out, QDir::toNativeSeparators(to) + "\n");
        const Run check = cli({ "check", "--data-dir", m_folder->path() }, locale);
        QVERIFY(check.out.contains(QDir::toNativeSeparators(m_folder->path())));
        const Run restore = cli({ "restore", "--data-dir", m_folder->path(), to }, locale);
        QCOMPARE(restore.status, 0);
        // restore must name the path that m_folder->file("Back") gives inside the data folder.
        QVERIFY(restore.out.contains(QDir::toNativeSeparators(m_folder->file("Back"))));
        // In an error too, on standard error.
        const Run missing = cli({ "scores", "--data-dir", m_dir->filePath("none") }, locale);
        QVERIFY(missing.err.contains(QDir::toNativeSeparators(m_dir->filePath("none"))));
        // Every text of both runs, including the error, must be free of direction marks.
        for (const QString &text : { init.out, backup.out, check.out, restore.out, missing.err })
            QVERIFY2(!text.contains(Marks), qPrintable(text));
    }
}

void TestCommandLine::existingFileOnlyWithReplace_data()
{
    QTest::addColumn<QStringList>("args");
    // %file is replaced by a path that already holds hand-written content.
    QTest::newRow("template") << QStringList { "template", "%file" };
    QTest::newRow("report") << QStringList { "report", "--code", "7", "--kind", "sheet", "--pdf", "%file" };
    QTest::newRow("docx") << QStringList { "docx", "--code", "7", "--kind", "bar-iranian", "--out", "%file" };
    QTest::newRow("backup") << QStringList { "backup", "--to", "%file" };
}

void TestCommandLine::existingFileOnlyWithReplace()
{
    QFETCH(QStringList, args);
    const QString file = m_dir->filePath("mine.out");
    writeFile(file, "written by hand");
    // The data folder is added after the replacement, so every row uses the same folder.
    args.replaceInStrings("%file", file) << "--data-dir" << m_folder->path();
    const Run refused = cli(args);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("exists") && refused.err.contains("--replace"), qPrintable(refused.err));
    // A refused run leaves the existing file byte for byte as it was.
    QCOMPARE(readAll(file), QByteArray("written by hand"));
    const Run refusedFa = cli(args, QStringLiteral("fa_IR.UTF-8"));
    QCOMPARE(refusedFa.status, 1);
    QVERIFY(refusedFa.err.contains("--replace") && refusedFa.err.contains(Persian));

    // Appending --replace also changes args, which is not used again after this run.
    const Run replaced = cli(args << "--replace");
    QCOMPARE(replaced.status, 0);
    // The hand-written text is 15 bytes, so a file over 100 bytes shows it was replaced by real
    // output.
    QVERIFY(readAll(file).size() > 100);
}

void TestCommandLine::countOnATerminalOnly_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("count");
    // With 300 subjects the expected counter text is "subjects: 300 of 300"; three report codes
    // give "reports: 3 of 3".
    QTest::newRow("scores of every subject") << QStringList { "scores" } << "subjects: 300 of 300";
    QTest::newRow("reports of three") << QStringList { "report", "--kind", "sheet", "--code", "1", "--code", "2",
        "--code", "3", "--pdf", "%dir/r.pdf", "--replace" }
                                      << "reports: 3 of 3";
}

// A long run counts its subjects on a terminal; a script reading standard
// error gets nothing of it.
void TestCommandLine::countOnATerminalOnly()
{
    QFETCH(QStringList, args);
    QFETCH(QString, count);
    // A terminal is needed for standard error, and script provides one; without it the test is
    // skipped, not failed.
    if (QStandardPaths::findExecutable("script").isEmpty())
        QSKIP("script (util-linux) is not installed");
    TestDataFolder many;
    QVERIFY(many.addSubjects(300));
    args.replaceInStrings("%dir", m_dir->path()) << "--data-dir" << many.path();
    // Run through pipes, standard error is not a terminal, so it must stay empty.
    const Run piped = cli(args);
    QCOMPARE(piped.status, 0);
    QVERIFY2(piped.err.isEmpty(), qPrintable(piped.err));

    // Standard error on a terminal, standard output to a file.
    QStringList quoted;
    // Each argument is wrapped in single quotes for the shell command that script runs.
    for (const QString &a : QStringList { QStringLiteral(PALLORA_CLI) } + args)
        quoted << "'" + a + "'";
    const QString out = m_dir->filePath("out");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    p.setProcessEnvironment(env);
    // script runs the command on a pseudo-terminal (-q quiet, -e pass the command's exit code, -c
    // command, typescript to /dev/null); standard output goes to the file, so only standard error
    // reaches the terminal that script copies to its own output.
    p.start("script", { "-qec", quoted.join(' ') + " > '" + out + "'", "/dev/null" });
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString terminal = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(terminal.contains(count), qPrintable(terminal));
    // The count reaches the terminal only; the redirected standard output must not hold it.
    QVERIFY(!readAll(out).contains(count.toUtf8()));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
