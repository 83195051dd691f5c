/*
 * Runs the pallora-cli executable, whose path is given by PALLORA_CLI, as "scores --data-dir
 * <folder>" plus the arguments under test, in a child process. Each test starts from a fresh
 * temporary data folder and writes subjects into it with SQL. The output is then checked: CSV
 * through a local RFC 4180 parser, and JSON through QJsonDocument. Along with the output, the
 * tests check the exit status and the error text. The tests cover column order and count, quoting,
 * formula-like names, invalid bytes, argument refusals and codes written in different digits.
 */
#include "scoring/ScoresExport.h"
#include "store/Schema.h"
#include "support/TestDataFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

// pallora-cli scores over a small data folder.
class TestScoresCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void csvHasEverySubjectInStoredOrder();
    void csvQuotingSurvives();
    void jsonOneSubject();
    void refusals_data();
    void refusals();
    void formulaLikeNamesStayText_data();
    void formulaLikeNamesStayText();
    void bytesThatAreNotTextStillParse();
    void codeInAnyDigits_data();
    void codeInAnyDigits();

private:
    // Result of one run. status stays -1 if the process did not finish in time or did not exit
    // normally.
    struct Run {
        int status = -1;
        QByteArray out;
        QString err;
    };
    Run run(const QStringList &args) const;
    void addSubject(const QString &code, const QString &fname, const QString &lname, const QString &jens,
        const QString &allAnswers, bool withAnswerRows = true);

    TestDataFolder *m_folder = nullptr;
};

static QString q(const QString &text)
{
    // Returns a quoted SQL literal with single quotes doubled, so names such as O'Brien can be
    // inserted.
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// RFC 4180 records of a CSV text.
static QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // `any` records whether any text or opening quote has been seen. With it, empty input gives no
    // rows, while a last record without a closing CRLF is still kept.
    bool quoted = false, any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote character, and a single quote
            // ends the quoting.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
            any = true;
        }
    }
    if (any && (!field.isEmpty() || !row.isEmpty()))
        rows << (row << field);
    return rows;
}

void TestScoresCli::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
}

void TestScoresCli::cleanup()
{
    delete m_folder;
    m_folder = nullptr;
}

TestScoresCli::Run TestScoresCli::run(const QStringList &args) const
{
    QProcess p;
    p.start(QStringLiteral(PALLORA_CLI), QStringList { "scores", "--data-dir", m_folder->path() } + args);
    Run r;
    // The child process gets 30 seconds. After that, an empty Run with status -1 is returned.
    if (!p.waitForFinished(30000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void TestScoresCli::addSubject(const QString &code, const QString &fname, const QString &lname, const QString &jens,
    const QString &allAnswers, bool withAnswerRows)
{
    // Age '31', group 'B' and the date are the same for every subject these tests add.
    QVERIFY(m_folder->exec(Schema::MainFile,
        QStringLiteral("INSERT INTO IDE (Code, FName, LName, Jens, Sen, \"Group\", Date) VALUES "
                       "(%1, %2, %3, %4, '31', 'B', '1403/02/05')")
            .arg(q(code), q(fname), q(lname), q(jens))));
    if (!withAnswerRows)
        return;
    // Each answer table gets one INSERT with Code plus only the item columns that
    // Schema::itemPlace assigns to it, every one set to allAnswers. An empty allAnswers stores
    // empty strings.
    for (const QString &table : { Schema::Answer, Schema::Answer2 }) {
        QStringList cols { "Code" }, vals { q(code) };
        for (int n = 1; n <= Schema::ItemCount; ++n)
            if (Schema::itemPlace(n).table == table) {
                cols << QStringLiteral("\"%1\"").arg(n);
                vals << q(allAnswers);
            }
        QVERIFY(m_folder->exec(Schema::MainFile,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(','), vals.join(','))));
    }
}

void TestScoresCli::csvHasEverySubjectInStoredOrder()
{
    // Codes are inserted as 10, 2, 1, so the output must follow stored order and not numeric or
    // text order.
    addSubject("10", "علي", "رضايي", "مرد", "2");
    addSubject("2", "مريم", "احمدي", "زن", ""); // registered, nothing answered
    addSubject("1", "سارا", "x", "", "3", false); // no answer rows, no sex
    // A second, later answer row for code 10 is not the one the windows show.
    QVERIFY(m_folder->exec(Schema::MainFile, "INSERT INTO Answer (Code, \"3\") VALUES ('10', '1')"));

    const Run r = run({});
    QCOMPARE(r.status, 0);
    // The output starts with the three-byte UTF-8 byte order mark, which mid(3) removes before
    // parsing.
    QVERIFY(r.out.startsWith("\xEF\xBB\xBF"));
    QVERIFY(r.out.contains("\r\n"));
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(r.out.mid(3)));
    // One header row and three subject rows are expected.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], ScoresExport::columns());
    const QString header = rows[0].join(',');
    QVERIFY(header.startsWith("Code,FName,LName,Jens,Sen,Group,Date,unanswered,raw_A,raw_B,"));
    QVERIFY(header.contains("raw_Q4,iran_A,"));
    QVERIFY(header.contains("iran_Q4,foreign_A,"));
    QVERIFY(header.endsWith("foreign_Q4,Extraversion,Anxiety,Flexibility,Independence,InstinctControl,"
                            "Adjustment,Leadership,Creativity"));
    for (const QStringList &row : rows)
        QCOMPARE(row.size(), 64);

    // All answers "2", a man: worked through by hand.
    QCOMPARE(rows[1].mid(0, 8), (QStringList { "10", "علي", "رضايي", "مرد", "31", "B", "1403/02/05", "0" }));
    QCOMPARE(rows[1].mid(8, 16).join(' '), QString("10 6 13 13 13 10 13 10 10 13 10 13 10 10 10 13"));
    QCOMPARE(rows[1].mid(24, 16).join(' '), QString("7 1 5 7 6 3 6 5 5 6 5 7 5 6 3 6"));
    QCOMPARE(rows[1].mid(40, 16).join(' '), QString("7 3 3 6 5 4 5 6 5 8 5 8 5 5 4 7"));
    QCOMPARE(rows[1].mid(56).join(' '), QString("6 6 6 7 2 5 4 4"));

    // Nothing answered: 187 unanswered, raw 0 written as 0, every sten 1.
    QCOMPARE(rows[2].mid(0, 8), (QStringList { "2", "مريم", "احمدي", "زن", "31", "B", "1403/02/05", "187" }));
    QCOMPARE(rows[2].mid(8, 16), QStringList(16, "0"));
    QCOMPARE(rows[2].mid(24, 32), QStringList(32, "1"));
    QCOMPARE(rows[2].mid(56).join(' '), QString("2 5 7 -1 0 4 2 2"));

    // Stored values that are no answer count as unanswered.
    QVERIFY(m_folder->exec(
        Schema::MainFile, "UPDATE Answer SET \"5\" = 'x', \"9\" = '4', \"30\" = ' 2 ' WHERE Code = '10'"));
    // Item 30, stored as ' 2 ', still counts as an answer. "x", "4" and "TRUE" do not, which
    // raises the unanswered count to 3.
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer2 SET \"120\" = 'TRUE' WHERE Code = '10'"));
    const QList<QStringList> after = parseCsv(QString::fromUtf8(run({}).out.mid(3)));
    QCOMPARE(after[1].at(7), QString("3"));
    QCOMPARE(after[1].at(8 + 2), QString("12")); // raw C: item 5 no longer earns its point

    // No answer rows at all: scored as all unanswered; no sex, no
    // second-order scores.
    QCOMPARE(rows[3].at(0), QString("1"));
    // A subject without a sex gets empty strings in all eight second-order columns, while the raw
    // scores are still written as 0.
    QCOMPARE(rows[3].at(7), QString("187"));
    QCOMPARE(rows[3].mid(8, 16), QStringList(16, "0"));
    QCOMPARE(rows[3].mid(56), QStringList(8, ""));
}

void TestScoresCli::csvQuotingSurvives()
{
    const QString fname = QStringLiteral("He said \"hi\", then left");
    const QString lname = QStringLiteral("two\r\nlines");
    addSubject("5", fname, lname, "مرد", "1");
    addSubject("6", "O'Brien", "plain", "زن", "1");
    const Run r = run({ "--format", "csv" });
    QCOMPARE(r.status, 0);
    // In the raw bytes, the field is quoted and its inner quotes are doubled.
    QVERIFY(r.out.contains("\"He said \"\"hi\"\", then left\""));
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(r.out.mid(3)));
    QCOMPARE(rows.size(), 3);
    // The CR LF inside the last name stays within a quoted field, so the parser still finds
    // exactly three rows.
    QCOMPARE(rows[1].mid(0, 3), (QStringList { "5", fname, lname }));
    // An apostrophe that does not lead the name is left as it is.
    QCOMPARE(rows[2].mid(0, 3), (QStringList { "6", "O'Brien", "plain" }));
}

void TestScoresCli::jsonOneSubject()
{
    // The quote and backslash in these names must be escaped in the JSON output for the parse
    // below to succeed.
    addSubject("7", "نام \"نقل\"", "\\back", "زن", "3");
    addSubject("8", "b", "c", "", "");
    Run r = run({ "--code", "7", "--format", "json" });
    QCOMPARE(r.status, 0);
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(doc.array().size(), 1);
    const QJsonObject o = doc.array().at(0).toObject();
    // The JSON object has the same 64 keys as the CSV columns.
    QCOMPARE(o.keys().size(), 64);
    QCOMPARE(o.value("Code").toString(), QString("7"));
    QCOMPARE(o.value("FName").toString(), QString("نام \"نقل\""));
    QCOMPARE(o.value("LName").toString(), QString("\\back"));
    QCOMPARE(o.value("Sen").toString(), QString("31"));
    QCOMPARE(o.value("unanswered").toInt(-1), 0);
    // All answers "3" from a woman give raw B 3 and raw C 14.
    QCOMPARE(o.value("raw_B").toInt(-1), 3);
    QCOMPARE(o.value("raw_C").toInt(-1), 14);
    QVERIFY(o.value("Extraversion").isDouble());
    // Keys in column order.
    int at = -1;
    for (const QString &key : ScoresExport::columns()) {
        const int next = r.out.indexOf("\"" + key.toLatin1() + "\":");
        QVERIFY2(next > at, qPrintable(key));
        at = next;
    }

    // The --code=value and --format=value forms are accepted as well.
    r = run({ "--code=8", "--format=json" });
    QCOMPARE(r.status, 0);
    doc = QJsonDocument::fromJson(r.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject none = doc.array().at(0).toObject();
    QCOMPARE(none.value("raw_A").toInt(-1), 0);
    // Without a sex, the second-order values are JSON null, where the CSV output writes empty
    // strings.
    QVERIFY(none.value("Extraversion").isNull());
    QVERIFY(none.value("Creativity").isNull());

    // An empty folder gives an empty array.
    QVERIFY(m_folder->exec(Schema::MainFile, "DELETE FROM IDE"));
    r = run({ "--format", "json" });
    QCOMPARE(r.status, 0);
    // After deleting every IDE row, the JSON output is an empty array and the exit status is still
    // 0.
    QCOMPARE(QJsonDocument::fromJson(r.out).array().size(), 0);
}

void TestScoresCli::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown code") << QStringList { "--code", "99" } << "no subject with code \"99\"";
    // A code holding quotes is compared as a value and reports no subject.
    QTest::newRow("code with quote") << QStringList { "--code", "1' OR '1'='1" } << "no subject with code";
    QTest::newRow("no code value") << QStringList { "--code" } << "--code needs";
    QTest::newRow("bad format") << QStringList { "--format", "xml" } << "unknown format xml";
    QTest::newRow("unknown argument") << QStringList { "--all" } << "unknown argument --all";
}

void TestScoresCli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    addSubject("1", "a", "b", "مرد", "2");
    const Run r = run(args);
    // Every refusal exits with status 2, writes its reason to standard error, and prints nothing
    // to standard output.
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

// A name that a spreadsheet would run as a formula is led by an apostrophe
// in CSV; JSON keeps it exactly.
void TestScoresCli::formulaLikeNamesStayText_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("equals") << "=cmd|' /C calc'!A0";
    QTest::newRow("plus") << "+1+1";
    QTest::newRow("minus") << "-2+3";
    QTest::newRow("at") << "@SUM(A1:A9)";
    QTest::newRow("tab") << "\t=1";
    QTest::newRow("carriage return") << "\r=1";
}

void TestScoresCli::formulaLikeNamesStayText()
{
    QFETCH(QString, name);
    addSubject("5", name, "plain", "مرد", "1");
    Run r = run({});
    QCOMPARE(r.status, 0);
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(r.out.mid(3)));
    QCOMPARE(rows.size(), 2);
    // The CSV field comes back with a leading apostrophe followed by the name unchanged. The code
    // and last name get no such prefix.
    QCOMPARE(rows[1].at(1), QLatin1Char('\'') + name);
    QCOMPARE(rows[1].at(2), QString("plain"));
    QCOMPARE(rows[1].at(0), QString("5"));

    r = run({ "--format", "json" });
    QCOMPARE(r.status, 0);
    // The JSON output gives the name exactly as stored, without the apostrophe.
    QCOMPARE(QJsonDocument::fromJson(r.out).array().at(0).toObject().value("FName").toString(), name);
}

// Cells written by other programs may hold bytes that are not UTF-8, or a
// NUL: both exports still parse, with U+FFFD in their place.
void TestScoresCli::bytesThatAreNotTextStillParse()
{
    addSubject("5", "x", "y", "مرد", "1");
    // Casting hex literals to TEXT stores these bytes as they are, so the program reads text
    // columns that are not valid UTF-8.
    QVERIFY(m_folder->exec(Schema::MainFile,
        "UPDATE IDE SET FName = CAST(X'41FF42C0AF43' AS TEXT), LName = CAST(X'D8B3006162' AS TEXT), "
        "\"Group\" = CAST(X'E282' AS TEXT) WHERE Code = '5'"));
    const QString fname = QStringLiteral("A\uFFFDB\uFFFD\uFFFDC");
    const QString lname = QStringLiteral("س\uFFFDab");
    Run r = run({ "--format", "json" });
    QCOMPARE(r.status, 0);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject o = doc.array().at(0).toObject();
    QCOMPARE(o.value("FName").toString(), fname);
    QCOMPARE(o.value("LName").toString(), lname);
    QCOMPARE(o.value("Group").toString(), QStringLiteral("\uFFFD\uFFFD"));

    r = run({});
    QCOMPARE(r.status, 0);
    // The CSV output must contain no NUL byte.
    QVERIFY(!r.out.contains('\0'));
    const QString csv = QString::fromUtf8(r.out.mid(3));
    // Decoding the output and encoding it again gives the same bytes, which can only happen if the
    // output is already valid UTF-8.
    QCOMPARE(csv.toUtf8(), r.out.mid(3)); // well-formed UTF-8
    const QList<QStringList> rows = parseCsv(csv);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].mid(1, 2), (QStringList { fname, lname }));
}

// --code finds a subject however the digits of its code are written.
void TestScoresCli::codeInAnyDigits_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("stored Persian, typed ASCII") << "۱۲"
                                                 << "12";
    QTest::newRow("stored ASCII, typed Persian") << "12"
                                                 << "۱۲";
    QTest::newRow("stored ASCII, typed Arabic-Indic") << "12"
                                                      << "١٢";
}

void TestScoresCli::codeInAnyDigits()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    // Subject "121" is stored first, so the typed code must match the whole stored code and not a
    // prefix of it.
    addSubject("121", "other", "subject", "مرد", "1");
    addSubject(stored, "the", "subject", "زن", "2");
    const Run r = run({ "--code", typed, "--format", "json" });
    QCOMPARE(r.status, 0);
    const QJsonArray a = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(a.size(), 1);
    QCOMPARE(a.at(0).toObject().value("Code").toString(), stored);
}

QTEST_GUILESS_MAIN(TestScoresCli)
#include "tst_scorescli.moc"
