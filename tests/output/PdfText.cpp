/*
 * Runs poppler's pdftotext, pdfinfo and pdfimages as child processes and turns their standard
 * output into page text, page and picture counts, and words with their boxes. Each query goes
 * through run, which finds the tool with tool(). Read-back text passes through withoutMarks, and
 * squeezed applies the same cleanup to any string, so expected and rendered texts compare alike.
 */
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace PdfText
{

namespace
{

// Waits up to 60 seconds; on a timeout or a tool that cannot start, the result is an empty string,
// so callers see no text, -1 pages or zero images.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(tool(program), args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString withoutMarks(QString s)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return s.normalized(QString::NormalizationForm_KC).remove(marks);
}

} // namespace

QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

bool available()
{
    return !tool("pdftotext").isEmpty() && !tool("pdfimages").isEmpty() && !tool("pdfinfo").isEmpty();
}

QString text(const QString &pdf, int page)
{
    QStringList args;
    // A page of 0 or less leaves out -f and -l, so every page is read; the final "-" sends the
    // text to standard output.
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << "-enc"
         << "UTF-8" << pdf << "-";
    return withoutMarks(run("pdftotext", args));
}

int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = pages.match(run("pdfinfo", { pdf }));
    // -1 when pdfinfo printed no "Pages:" line.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int imageCount(const QString &pdf)
{
    int n = 0;
    const QStringList lines = run("pdfimages", { "-list", pdf }).split('\n');
    for (const QString &l : lines) {
        // Only rows whose third space-separated column reads "image" count, so the heading row,
        // whose third column is "type", is not counted.
        const QStringList f = l.simplified().split(' ');
        if (f.size() > 2 && f[2] == QLatin1String("image"))
            ++n;
    }
    return n;
}

QList<Word> words(const QString &pdf, int page)
{
    QList<Word> out;
    const QString html = run(
        "pdftotext", { "-bbox", "-f", QString::number(page), "-l", QString::number(page), "-enc", "UTF-8", pdf, "-" });
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString t = m.captured(5);
        // The -bbox output escapes these characters as entities; each word is unescaped before its
        // marks are stripped.
        t.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        out.append({ withoutMarks(t), QRectF(a, b) });
    }
    return out;
}

QString squeezed(const QString &s, bool keepLetters)
{
    // Fonts map the Arabic yeh and kaf to the Persian letters' shapes, which
    // read back as the Persian letters: both count as the same here.
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{0640}$]"));
    QString out = withoutMarks(s).remove(blanks);
    if (keepLetters)
        return out;
    out.replace(QChar(0x064A), QChar(0x06CC))
        .replace(QChar(0x0649), QChar(0x06CC))
        .replace(QChar(0x0643), QChar(0x06A9));
    return out;
}

} // namespace PdfText
