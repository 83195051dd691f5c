// The workbook reader over mutated workbooks: damaged bytes, damaged XML in
// sound packages, damaged .xls files.  Every read must end (no crash, no
// hang) with either a sheet or an error.  The seed is fixed; the number of
// workbooks per case is PALLORA_FUZZ_COUNT (default 1000).
#include "WorkbookFixtures.h"
#include "capture/AnswerTemplate.h"
#include "capture/AnswerWorkbook.h"
#include "capture/Workbook.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestWorkbookFuzz : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void damagedBytes();
    void damagedParts();
    void damagedXls();

private:
    int count() const;
    void readAndTally(const QByteArray &data);
    void report(const char *what);

    QList<QByteArray> m_seeds;
    QRandomGenerator m_random { 20240320 };
    QHash<Workbook::Error, int> m_tally;
    qint64 m_slowestMs = 0;
};

namespace
{
QtMessageHandler g_previous = nullptr;

// Damaged ZIP offsets make QuaZip seek past the end of the buffer; QBuffer
// says so for every such workbook.  Those lines are dropped.
void quietSeeks(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QBuffer::seek")))
        return;
    g_previous(type, context, message);
}
} // namespace

void TestWorkbookFuzz::initTestCase()
{
    g_previous = qInstallMessageHandler(quietSeeks);
    WorkbookFixtures::useBuiltXlsReader();
    for (const char *name : { "openpyxl.xlsx", "libreoffice.xlsx", "excel-style.xlsx" })
        m_seeds << WorkbookFixtures::readFile(WorkbookFixtures::path(QString::fromLatin1(name)));
    m_seeds << AnswerTemplate::build();
    for (const QByteArray &seed : std::as_const(m_seeds)) {
        QBuffer buffer;
        buffer.setData(seed);
        QVERIFY(Workbook::readXlsx(&buffer, AnswerWorkbook::SheetName).ok());
    }
}

int TestWorkbookFuzz::count() const
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PALLORA_FUZZ_COUNT", &ok);
    return ok && n > 0 ? n : 1000;
}

void TestWorkbookFuzz::readAndTally(const QByteArray &data)
{
    QElapsedTimer timer;
    timer.start();
    QBuffer buffer;
    buffer.setData(data);
    const Workbook::Result r = Workbook::readXlsx(&buffer, AnswerWorkbook::SheetName);
    if (r.ok()) {
        // Whatever was read can be looked at.
        (void)r.sheet.text(QStringLiteral("Z3"));
        (void)r.sheet.lastRow();
    } else {
        QVERIFY(!r.detail.isEmpty());
    }
    ++m_tally[r.error];
    m_slowestMs = qMax(m_slowestMs, timer.elapsed());
}

void TestWorkbookFuzz::report(const char *what)
{
    QStringList parts;
    for (auto it = m_tally.cbegin(); it != m_tally.cend(); ++it)
        parts << QStringLiteral("%1:%2").arg(int(it.key())).arg(it.value());
    parts.sort();
    qInfo("%s: outcomes (error:count) %s; slowest read %lld ms", what, qPrintable(parts.join(' ')), m_slowestMs);
    m_tally.clear();
    m_slowestMs = 0;
}

// Random damage to the package bytes: most of it is caught by the ZIP
// layer, some reaches the XML.
void TestWorkbookFuzz::damagedBytes()
{
    const int n = count();
    for (int i = 0; i < n; ++i) {
        QByteArray data = m_seeds[m_random.bounded(m_seeds.size())];
        const int size = data.size();
        switch (m_random.bounded(5)) {
        case 0: // a few bytes changed
            for (int k = 1 + m_random.bounded(8); k > 0; --k)
                data[m_random.bounded(size)] = char(m_random.bounded(256));
            break;
        case 1: // cut short
            data.truncate(m_random.bounded(size));
            break;
        case 2: // bytes inserted
            data.insert(m_random.bounded(size), QByteArray(1 + m_random.bounded(64), char(m_random.bounded(256))));
            break;
        case 3: { // a slice repeated elsewhere
            const int from = m_random.bounded(size), len = m_random.bounded(qMin(512, size - from) + 1);
            data.insert(m_random.bounded(size), data.mid(from, len));
            break;
        }
        default: { // a size or offset field set to an extreme value
            const quint32 extremes[] = { 0, 1, 0x7fffffff, 0xffffffff, 0x10000, quint32(size) };
            const quint32 v = extremes[m_random.bounded(6)];
            const int at = m_random.bounded(qMax(1, size - 4));
            for (int b = 0; b < 4; ++b)
                data[at + b] = char((v >> (8 * b)) & 0xff);
            break;
        }
        }
        readAndTally(data);
        if (QTest::currentTestFailed())
            return;
    }
    report("damaged bytes");
}

namespace
{
QByteArray mutateXml(QByteArray xml, QRandomGenerator &random)
{
    if (xml.isEmpty())
        return xml;
    const int size = xml.size();
    switch (random.bounded(7)) {
    case 0: // a few characters changed (markup characters among them)
        for (int k = 1 + random.bounded(4); k > 0; --k) {
            const char pick[] = "<>/\"'=&;x0 9";
            xml[random.bounded(size)] = pick[random.bounded(int(sizeof pick) - 1)];
        }
        return xml;
    case 1: { // a range removed
        const int from = random.bounded(size);
        return xml.remove(from, random.bounded(size - from + 1));
    }
    case 2: { // a range repeated
        const int from = random.bounded(size), len = random.bounded(qMin(4096, size - from) + 1);
        return xml.insert(random.bounded(size), xml.mid(from, len));
    }
    case 3: { // an attribute value (cell reference, row, index) replaced
        static const QRegularExpression attr(QStringLiteral("\"[A-Z]{0,3}[0-9]+\""));
        const QString text = QString::fromUtf8(xml);
        QList<QRegularExpressionMatch> matches;
        for (auto it = attr.globalMatch(text); it.hasNext();)
            matches << it.next();
        if (matches.isEmpty())
            return xml;
        const auto m = matches[random.bounded(matches.size())];
        const char *values[] = { "\"0\"", "\"-1\"", "\"A0\"", "\"XFE1\"", "\"Z99999999999\"", "\"4294967297\"", "\"\"",
            "\"F1048576\"", "\"AAAAAAAAAA1\"" };
        return QString(text)
            .replace(m.capturedStart(), m.capturedLength(), QLatin1String(values[random.bounded(9)]))
            .toUtf8();
    }
    case 4: { // a value replaced
        static const QRegularExpression value(QStringLiteral("<v>[^<]*</v>"));
        const QString text = QString::fromUtf8(xml);
        const auto m = value.match(text, random.bounded(text.size()));
        if (!m.hasMatch())
            return xml;
        const char *values[] = { "<v>-1</v>", "<v>99999999</v>", "<v>1e400</v>", "<v>nan</v>", "<v></v>",
            "<v>2147483648</v>", "<v>0x10</v>" };
        return QString(text)
            .replace(m.capturedStart(), m.capturedLength(), QLatin1String(values[random.bounded(7)]))
            .toUtf8();
    }
    case 5: // truncated
        xml.truncate(random.bounded(size));
        return xml;
    default: // a declaration or a stray element put in front
    {
        const char *heads[] = { "<!DOCTYPE x [<!ENTITY a \"b\">]>", "<?xml version=\"1.0\"?>", "<x>", "&a;",
            "\xef\xbb\xbf", "\xff\xfe" };
        const int at = xml.indexOf('>') + 1;
        return xml.insert(qMax(0, at), heads[random.bounded(6)]);
    }
    }
}
} // namespace

// Sound packages with damaged parts: this is where the XML reading is tried.
void TestWorkbookFuzz::damagedParts()
{
    QList<WorkbookFixtures::Parts> seeds;
    for (const QByteArray &seed : std::as_const(m_seeds))
        seeds << WorkbookFixtures::unzip(seed);
    const int n = count();
    for (int i = 0; i < n; ++i) {
        WorkbookFixtures::Parts parts = seeds[m_random.bounded(seeds.size())];
        for (int k = 1 + (m_random.bounded(4) == 0 ? 1 : 0); k > 0; --k) {
            const int which = m_random.bounded(parts.size());
            if (m_random.bounded(20) == 0)
                parts.removeAt(which);
            else
                parts[which].second = mutateXml(parts[which].second, m_random);
        }
        readAndTally(WorkbookFixtures::zip(parts));
        if (QTest::currentTestFailed())
            return;
    }
    report("damaged parts");
}

// FreeXL reads from a file: damaged copies of an .xls written one by one.
void TestWorkbookFuzz::damagedXls()
{
    QTemporaryDir dir;
    const QByteArray seed = WorkbookFixtures::readFile(WorkbookFixtures::path(QStringLiteral("libreoffice.xls")));
    QVERIFY(!seed.isEmpty());
    const QString file = dir.filePath(QStringLiteral("fuzz.xls"));
    const int n = count();
    for (int i = 0; i < n; ++i) {
        QByteArray data = seed;
        if (m_random.bounded(4) == 0) {
            data.truncate(m_random.bounded(data.size()));
        } else {
            for (int k = 1 + m_random.bounded(16); k > 0; --k) {
                // Mostly in the header and directory sectors, where the
                // structure lives.
                const int at = m_random.bounded(2) ? m_random.bounded(qMin(1536, int(data.size())))
                                                   : m_random.bounded(data.size());
                data[at] = char(m_random.bounded(256));
            }
        }
        QVERIFY(WorkbookFixtures::writeFile(file, data));
        QElapsedTimer timer;
        timer.start();
        const Workbook::Result r = Workbook::read(file, AnswerWorkbook::SheetName);
        ++m_tally[r.error];
        m_slowestMs = qMax(m_slowestMs, timer.elapsed());
    }
    report("damaged xls");
}

QTEST_GUILESS_MAIN(TestWorkbookFuzz)
#include "tst_workbookfuzz.moc"
