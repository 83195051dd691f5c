/*
 * Checks how InterpretationGenerator turns sten and second-order scores into interpretation text,
 * and how SavedInterpretation stores an edited text for one subject. MapSource fakes the paragraph
 * source with "up i"/"down i" texts and counts rereads, so a test can tell which row id a score
 * led to and whether the source was refreshed; RecordSetTafsirSource is checked against a real
 * Tafsir table. The generated text is a warning followed by paragraphs joined by empty CRLF lines,
 * and paragraphs() splits it back so tests can index factors by position. The saved-interpretation
 * tests call bind before save, text or hasRow, each on a fresh TestDataFolder.
 */
#include "profile/InterpretationGenerator.h"
#include "profile/RecordSetTafsirSource.h"
#include "profile/SavedInterpretation.h"
#include "scoring/Unanswered.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "support/TestDataFolder.h"

#include <QMap>
#include <QtTest>

namespace
{

// Paragraphs "up i" / "down i" for the ids it holds.
class MapSource : public TafsirSource
{
public:
    // The default of 21 rows covers 16 first-order and 5 second-order factors; ids start at 1, so
    // the value at position k is looked up as id k+1.
    explicit MapSource(int rows = 21)
    {
        for (int i = 1; i <= rows; ++i)
            map.insert(i, { QStringLiteral("up %1").arg(i), QStringLiteral("down %1").arg(i) });
    }
    // Counted so tests can check that each generate call refreshes the source exactly once.
    void reread() override { ++rereads; }
    bool paragraphs(int id, QString *up, QString *down) override
    {
        // Both outputs are cleared first, so a missing id yields empty paragraphs rather than text
        // left over from an earlier lookup.
        up->clear();
        down->clear();
        if (!map.contains(id))
            return false;
        *up = map[id].first;
        *down = map[id].second;
        return true;
    }
    // Tests remove entries to act as rows missing from the table.
    QMap<int, QPair<QString, QString>> map;
    int rereads = 0;
};

// Paragraphs are separated by CRLF twice, which is an empty line.
const QString CRLF = QStringLiteral("\r\n");

QStringList normals(int n)
{
    // Sten 5 lies in the normal band for every factor and second-order score, so only the values a
    // test changes produce up/down paragraphs.
    return QStringList(QVector<QString>(n, QStringLiteral("5")).toList());
}

// The paragraphs after the warning (the text is split on its empty lines).
QStringList paragraphs(const QString &text)
{
    // A text ending in CRLF CRLF gives an empty last element, which the line-profile tests count.
    QStringList parts = text.split(CRLF + CRLF);
    // For a caveat-only text the split gives one element, so this leaves an empty list.
    parts.removeFirst(); // the warning
    return parts;
}

} // namespace

class TestInterpretation : public QObject
{
    Q_OBJECT
private slots:
    void bands_data();
    void bands();
    void barProfileTextEndsWithoutEmptyLine();
    void lineProfileTextHasSecondOrderAndFinalEmptyLine();
    void secondOrderBands_data();
    void secondOrderBands();
    void missingRowsKeepTheLayout();
    void tooManyUnansweredGetsOnlyTheCaveat_data();
    void tooManyUnansweredGetsOnlyTheCaveat();
    void paragraphsFromTheTafsirTable();
    void savedInterpretationRowLifecycle();
    void savedInterpretationWriteFailure();
    void savedInterpretationInSubjectRow();
};

// Rows trace the band rule on factor B (position 1, id 2): below 4 is low, 4 to 7 normal, above 7
// high, so 3.9 is low and 7.5 high. Empty, "abc" and "-1" count as low; leading blanks, a leading
// number ("6x" reads as 6) and Persian digits are parsed.
void TestInterpretation::bands_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("paragraph");
    // Normal values get a sentence built around the factor letter instead of a source paragraph.
    const QString normalB = QStringLiteral(" آزمودني در عامل B در محدوده نرمال قرار دارد ");
    QTest::newRow("3 low") << "3"
                           << "down 2";
    QTest::newRow("4 normal") << "4" << normalB;
    QTest::newRow("7 normal") << "7" << normalB;
    QTest::newRow("8 high") << "8"
                            << "up 2";
    QTest::newRow("3.9 low") << "3.9"
                             << "down 2";
    QTest::newRow("7.5 high") << "7.5"
                              << "up 2";
    QTest::newRow("empty low") << ""
                               << "down 2";
    QTest::newRow("text low") << "abc"
                              << "down 2";
    QTest::newRow("leading blanks") << "  8"
                                    << "up 2";
    QTest::newRow("leading number") << "6x" << normalB;
    QTest::newRow("persian digits") << "۹"
                                    << "up 2";
    QTest::newRow("negative") << "-1"
                              << "down 2";
}

void TestInterpretation::bands()
{
    QFETCH(QString, value);
    QFETCH(QString, paragraph);
    MapSource source;
    QStringList values = normals(16);
    values[1] = value;
    // Sixteen values and false select the bar-profile text.
    const QString text = InterpretationGenerator::generate(values, source, false);
    const QStringList p = paragraphs(text);
    QCOMPARE(p.size(), 16);
    QCOMPARE(p[1], paragraph);
    QCOMPARE(p[0], QStringLiteral(" آزمودني در عامل A در محدوده نرمال قرار دارد "));
    // Exactly one reread for one generate call.
    QCOMPARE(source.rereads, 1);
}

// Pins the whole bar-profile text: A at sten 2 gives "down 1", the other fifteen get the normal
// sentence, and only the last paragraph is followed by a single CRLF.
void TestInterpretation::barProfileTextEndsWithoutEmptyLine()
{
    MapSource source;
    QStringList values = normals(16);
    values[0] = "2";
    QString expected = QStringLiteral("اين يك تفسير سيستمي مي باشد و حتما بايد توسط يك روانشناس مجرب تائيد گردد.")
        + CRLF + CRLF + "down 1" + CRLF + CRLF;
    // Factor letters for positions 1 to 15, in value order.
    const QStringList letters { "B", "C", "E", "F", "G", "H", "I", "L", "M", "N", "O", "Q1", "Q2", "Q3", "Q4" };
    for (const QString &l : letters)
        expected += QStringLiteral(" آزمودني در عامل ") + l + QStringLiteral(" در محدوده نرمال قرار دارد ") + CRLF
            + (l == "Q4" ? QString() : CRLF);
    const QString text = InterpretationGenerator::generate(values, source, false);
    QCOMPARE(text, expected);
    QVERIFY(!text.endsWith(CRLF + CRLF));
    // Generating again gives the same text.
    QCOMPARE(InterpretationGenerator::generate(values, source, false), text);
}

// The line-profile text is the bar text for the first 16 values plus five second-order paragraphs,
// and it ends with an empty line.
void TestInterpretation::lineProfileTextHasSecondOrderAndFinalEmptyLine()
{
    MapSource source;
    QStringList values = normals(21);
    const QString bar = InterpretationGenerator::generate(values.mid(0, 16), source, false);
    const QString line = InterpretationGenerator::generate(values, source, true);
    QVERIFY(line.startsWith(bar)); // the same sixteen factor paragraphs
    QVERIFY(line.endsWith(
        QStringLiteral(" آزمودني در عامل خويشتن دار / كنترل پايين در محدوده نرمال قرار دارد ") + CRLF + CRLF));
    const QStringList p = paragraphs(line);
    QCOMPARE(p.size(), 22); // 21 paragraphs and the empty rest after the last empty line
    QCOMPARE(p[16], QStringLiteral(" آزمودني در عامل برونگرايي / درونگرايي در محدوده نرمال قرار دارد "));
    QCOMPARE(p[17], QStringLiteral(" آزمودني در عامل اضطراب در محدوده نرمال قرار دارد "));
    QCOMPARE(p[18], QStringLiteral(" آزمودني در عامل يكدندگي / پذيرندگي در محدوده نرمال قرار دارد "));
    QCOMPARE(p[19], QStringLiteral(" آزمودني در عامل مستقل / وابسته در محدوده نرمال قرار دارد "));
    // The empty rest after the closing CRLF CRLF.
    QCOMPARE(p[21], QString());
}

// Position 18 is looked up as id 19; 10 and 7.25 read as high, 0 and -1 as low, 4 as normal.
void TestInterpretation::secondOrderBands_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("paragraph");
    QTest::newRow("10") << "10"
                        << "up 19";
    QTest::newRow("0") << "0"
                       << "down 19";
    QTest::newRow("-1") << "-1"
                        << "down 19";
    QTest::newRow("4") << "4" << QStringLiteral(" آزمودني در عامل يكدندگي / پذيرندگي در محدوده نرمال قرار دارد ");
    QTest::newRow("decimal 7.25") << "7.25"
                                  << "up 19";
}

void TestInterpretation::secondOrderBands()
{
    QFETCH(QString, value);
    QFETCH(QString, paragraph);
    MapSource source;
    QStringList values = normals(21);
    values[18] = value;
    QCOMPARE(paragraphs(InterpretationGenerator::generate(values, source, true))[18], paragraph);
}

// Past the limit of unanswered items the generator writes that the
// profile may not be valid, and nothing else: stens of 1 from a blank
// protocol get no "low" paragraphs.
void TestInterpretation::tooManyUnansweredGetsOnlyTheCaveat_data()
{
    // An unknown count (-1) never suppresses the narrative; with Limit 12, 12 keeps it and 13
    // replaces it.
    QTest::addColumn<int>("unanswered");
    QTest::addColumn<bool>("narrative");
    QTest::newRow("unknown") << -1 << true;
    QTest::newRow("none") << 0 << true;
    QTest::newRow("at the limit") << Unanswered::Limit << true;
    QTest::newRow("one more") << Unanswered::Limit + 1 << false;
    QTest::newRow("every item") << 187 << false;
}

void TestInterpretation::tooManyUnansweredGetsOnlyTheCaveat()
{
    QFETCH(int, unanswered);
    QFETCH(bool, narrative);
    // Pins the limit so the data rows above mean exactly 12 and 13.
    QCOMPARE(Unanswered::Limit, 12);
    MapSource source;
    // All stens of 1 would otherwise give a "down" paragraph for each factor, as "down 1" shows.
    const QStringList ones(16, QStringLiteral("1"));
    // Bar and line modes follow the same rule.
    for (bool line : { false, true }) {
        const QString text = InterpretationGenerator::generate(ones, source, line, unanswered);
        QCOMPARE(text.contains("down 1"), narrative);
        QCOMPARE(text.startsWith(InterpretationGenerator::warning()), narrative);
        if (!narrative) {
            // The caveat also replaces the warning and ends with one CRLF.
            QCOMPARE(text, Unanswered::caveat(unanswered) + CRLF);
            QVERIFY(text.contains(QString::number(unanswered)));
        }
    }
}

// A low or high value whose row is missing gives an empty paragraph, yet the count stays 16;
// normal paragraphs need no row.
void TestInterpretation::missingRowsKeepTheLayout()
{
    MapSource source;
    source.map.remove(1);
    source.map.remove(16);
    QStringList values = normals(16);
    values[0] = "1"; // low, no row
    values[15] = "9"; // high, no row
    values[2] = "2"; // low, its row is there
    const QString text = InterpretationGenerator::generate(values, source, false);
    const QStringList p = paragraphs(text);
    QCOMPARE(p.size(), 16);
    QCOMPARE(p[0], QString());
    QCOMPARE(p[2], QStringLiteral("down 3")); // not the text of another row
    // The empty last paragraph leaves the normal sentence, the CRLF CRLF separator, nothing, then
    // the closing CRLF.
    QVERIFY(text.endsWith(QStringLiteral(" در محدوده نرمال قرار دارد ") + CRLF + CRLF + CRLF));

    // With no rows at all, an all-normal line profile still gives 21 sentences plus the empty
    // rest.
    MapSource empty(0);
    const QStringList none = paragraphs(InterpretationGenerator::generate(normals(21), empty, true));
    QCOMPARE(none.size(), 22);
    QCOMPARE(none[3], QStringLiteral(" آزمودني در عامل E در محدوده نرمال قرار دارد "));
}

// Uses a real Tafsir table whose texts are rewritten to end with their id, with row 11 deleted.
void TestInterpretation::paragraphsFromTheTafsirTable()
{
    TestDataFolder folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.exec(Schema::ThemeBFile, "UPDATE Tafsir SET up = 'بالا ' || id, Down = 'پايين ' || id"));
    QVERIFY(folder.exec(Schema::ThemeBFile, "DELETE FROM Tafsir WHERE id = '11'"));
    RecordSet rs(Schema::ThemeBFile, Schema::Tafsir);
    RecordSetTafsirSource source(&rs);
    QStringList values = normals(21);
    // A score of 1 must match id 1 exactly, not an id that merely starts with 1.
    values[0] = "1"; // row 1, not row 10 or 11
    values[9] = "10"; // row 10
    values[10] = "10"; // row 11 is gone
    // A low fifth second-order score looks up id 21.
    values[20] = "0";
    QStringList p = paragraphs(InterpretationGenerator::generate(values, source, true));
    QCOMPARE(p[0], QStringLiteral("پايين 1"));
    QCOMPARE(p[9], QStringLiteral("بالا 10"));
    QCOMPARE(p[10], QString());
    QCOMPARE(p[20], QStringLiteral("پايين 21"));

    // Each generation reads the table afresh.
    QVERIFY(folder.exec(Schema::ThemeBFile, "UPDATE Tafsir SET Down = 'تازه' WHERE id = '1'"));
    // The second call sees the updated row because generate rereads the source.
    p = paragraphs(InterpretationGenerator::generate(values, source, true));
    QCOMPARE(p[0], QStringLiteral("تازه"));
}

// Walks one SavedInterpretation through two subjects to check when TafSave rows appear and what
// they hold.
void TestInterpretation::savedInterpretationRowLifecycle()
{
    TestDataFolder folder;
    QVERIFY(folder.addSubject("7"));
    QVERIFY(folder.addSubject("8"));
    RecordSet ide(Schema::MainFile, Schema::IDE), taf(Schema::ThemeBFile, Schema::TafSave);
    SavedInterpretation saved(&ide, &taf);

    // Without creation, a subject without a row has none until it saves.
    QVERIFY(saved.bind("7", false));
    // Binding without creation finds no row for subject 7.
    QVERIFY(!saved.hasRow());
    QCOMPARE(saved.text(), QString());
    // Saving inserts the missing row; the CRLF inside the text is stored as given.
    QVERIFY(saved.save("متن\r\nدوم"));
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT Comment FROM TafSave WHERE Code = '7'"),
        QStringLiteral("متن\r\nدوم"));
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave"), "1");

    // With creation, the row exists at once, holding only the code.
    QVERIFY(saved.bind("8", true));
    // Binding with creation inserts the row at once, its Comment still null.
    QVERIFY(saved.hasRow());
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave WHERE Code = '8'"), "1");
    QCOMPARE(
        folder.scalar(Schema::ThemeBFile, "SELECT COALESCE(Comment, 'null') FROM TafSave WHERE Code = '8'"), "null");
    QVERIFY(saved.save("هشت"));
    QVERIFY(saved.bind("8", true)); // binding again adds nothing
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave"), "2");
    QCOMPARE(saved.text(), QStringLiteral("هشت"));

    // Saving an empty text stores an empty comment; subject 7 is untouched.
    QVERIFY(saved.save(QString()));
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT Comment FROM TafSave WHERE Code = '8'"), QString());
    // Rebinding to subject 7 reads its stored text back.
    QVERIFY(saved.bind("7", false));
    QCOMPARE(saved.text(), QStringLiteral("متن\r\nدوم"));

    // A code with a quote is plain text.
    QVERIFY(saved.bind("1' OR '1'='1", false));
    // The quote is matched literally, so no subject row matches.
    QVERIFY(!saved.hasRow());
}

// When writes fail, save returns false with an error message and text() still gives the stored
// text; for a subject without a row, neither save nor a creating bind adds one.
void TestInterpretation::savedInterpretationWriteFailure()
{
    TestDataFolder folder;
    QVERIFY(folder.exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('5', 'قديم')"));
    RecordSet ide(Schema::MainFile, Schema::IDE), taf(Schema::ThemeBFile, Schema::TafSave);
    SavedInterpretation saved(&ide, &taf);
    QVERIFY(saved.bind("5", false));
    // Set after binding, so the bind can still read the row.
    QVERIFY(folder.failWrites(Schema::ThemeBFile, Schema::TafSave));
    QVERIFY(!saved.save("جديد"));
    QVERIFY(!saved.lastError().isEmpty());
    QCOMPARE(saved.text(), QStringLiteral("قديم"));
    QVERIFY(saved.bind("6", false));
    QVERIFY(!saved.save("x")); // the row it would add cannot be written either
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave"), "1");
    QVERIFY(!saved.bind("6", true)); // nor created on binding
    QVERIFY(!saved.hasRow());
}

// Once IDE has a Comment column, store() is the IDE record set and the text goes into the
// subject's own row, leaving TafSave empty.
void TestInterpretation::savedInterpretationInSubjectRow()
{
    TestDataFolder folder;
    // The column is added before the record sets are built.
    QVERIFY(folder.exec(Schema::MainFile, "ALTER TABLE IDE ADD COLUMN Comment TEXT"));
    QVERIFY(folder.addSubject("3"));
    RecordSet ide(Schema::MainFile, Schema::IDE), taf(Schema::ThemeBFile, Schema::TafSave);
    SavedInterpretation saved(&ide, &taf);
    QVERIFY(saved.bind("3", true));
    QCOMPARE(saved.store(), &ide);
    QVERIFY(saved.save("در رديف آزمودني"));
    QCOMPARE(
        folder.scalar(Schema::MainFile, "SELECT Comment FROM IDE WHERE Code = '3'"), QStringLiteral("در رديف آزمودني"));
    QCOMPARE(folder.scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave"), "0");
    // The creating bind succeeds for a code with no IDE row, but save then fails.
    QVERIFY(saved.bind("4", true));
    QVERIFY(!saved.save("x")); // no subject row to write to
}

// Only text and database are tested, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestInterpretation)
#include "tst_interpretation.moc"
