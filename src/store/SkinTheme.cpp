/*
 * Builds the 48 built-in colour themes from twelve hues and four variants, then makes each
 * background readable under black or near-white text. The themes are saved and read as key=value
 * text. toText and parse both walk the same table of keys and member pointers, so a theme written
 * by one is read back by the other. The data folder's skin/skin.txt names the current theme
 * number: writeCurrent writes it, currentName reads it, and load turns it into a theme, falling
 * back to theme 1.
 */
#include "store/SkinTheme.h"

#include "store/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>
#include <cmath>

namespace
{

// Turns an 8-bit sRGB channel into linear light, as in the WCAG relative luminance: 0 gives 0 and
// 255 gives 1. Values up to 0.03928 use the straight segment; larger ones use the power curve.
double channel(double c)
{
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white has luminance 1 and black has luminance 0.
double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Black or near-white, whichever reads better on the background.
QColor textOn(const QColor &bg)
{
    const QColor dark(0x1a, 0x1a, 0x1a);
    const QColor light(0xfc, 0xfc, 0xfc);
    // On a tie the dark colour wins.
    return SkinTheme::contrast(bg, dark) >= SkinTheme::contrast(bg, light) ? dark : light;
}

// Pairs a file key with a colour member. A colour added to the fields table is then both written
// and parsed, in table order.
struct Field {
    const char *key;
    QColor SkinTheme::*member;
};

const Field fields[] = {
    { "Window", &SkinTheme::window },
    { "WindowText", &SkinTheme::windowText },
    { "Panel", &SkinTheme::panel },
    { "PanelText", &SkinTheme::panelText },
    { "Button", &SkinTheme::button },
    { "ButtonText", &SkinTheme::buttonText },
    { "Base", &SkinTheme::base },
    { "BaseText", &SkinTheme::baseText },
    { "Title", &SkinTheme::title },
    { "TitleText", &SkinTheme::titleText },
    { "Highlight", &SkinTheme::highlight },
    { "HighlightText", &SkinTheme::highlightText },
};

// Persian display names of the hues, in the same order as hues.
const char *const hueNames[12] = { "سبز", "فيروزه اي", "آبي", "نيلي", "بنفش", "ارغواني", "سرخ", "نارنجي", "کهربايي",
    "زيتوني", "خاکستري", "قهوه اي" };
// Hue in degrees for QColor::fromHsl at each hue index. The value -1 marks the grey entry, which
// builtIn draws with hue 0 and saturation 0.
const int hues[12] = { 105, 170, 205, 230, 265, 300, 355, 25, 42, 70, -1, 30 };
// Indexed by the variant, (n - 1) / 12.
const char *const variantNames[4] = { "روشن", "ملايم", "پررنگ", "تيره" };

} // namespace

double SkinTheme::contrast(const QColor &a, const QColor &b)
{
    // The lighter luminance goes on top, so the ratio is never below 1. White against black gives
    // (1 + 0.05) / (0 + 0.05) = 21, and a colour against itself gives 1.
    double la = luminance(a), lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

QColor SkinTheme::readableText(const QColor &text, const QColor &background)
{
    // An invalid text colour is never kept.
    if (text.isValid() && contrast(text, background) >= ReadableContrast)
        return text;
    const QColor black(Qt::black), white(Qt::white);
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

SkinTheme SkinTheme::builtIn(int n)
{
    // Any n outside 1..48, such as 0 or 49, gives the default theme.
    if (n < 1 || n > Count)
        n = DefaultNumber;
    // For example, n = 14 gives hueIndex 1 and variant 1 (soft), and n = 48 gives hueIndex 11 and
    // variant 3 (dark).
    const int hueIndex = (n - 1) % 12;
    const int variant = (n - 1) / 12;
    const int hue = hues[hueIndex];
    const bool grey = hue < 0;
    // sat scales every requested saturation. For index 11 (sat 90) a request of 150 becomes 150 *
    // 90 / 255 = 52 in integer division.
    const int sat = grey ? 0 : (hueIndex == 11 ? 90 : 255);
    auto hsl = [&](int s, int l) { return QColor::fromHsl(grey ? 0 : hue, grey ? 0 : s * sat / 255, l); };

    SkinTheme t;
    t.name
        = QStringLiteral("%1 %2").arg(QString::fromUtf8(hueNames[hueIndex]), QString::fromUtf8(variantNames[variant]));
    switch (variant) {
    case 0: // light
        t.window = hsl(90, 242);
        t.panel = hsl(150, 150);
        t.button = hsl(70, 225);
        t.base = QColor(Qt::white);
        t.title = hsl(160, 95);
        t.highlight = hsl(200, 90);
        break;
    case 1: // soft
        t.window = hsl(60, 218);
        t.panel = hsl(110, 175);
        t.button = hsl(90, 200);
        t.base = hsl(30, 250);
        t.title = hsl(120, 70);
        t.highlight = hsl(160, 110);
        break;
    case 2: // deep
        t.window = hsl(140, 190);
        t.panel = hsl(200, 80);
        t.button = hsl(160, 160);
        t.base = hsl(40, 248);
        t.title = hsl(210, 55);
        t.highlight = hsl(220, 60);
        break;
    default: // dark
        t.window = hsl(60, 45);
        t.panel = hsl(120, 30);
        t.button = hsl(80, 70);
        t.base = hsl(40, 28);
        t.title = hsl(140, 110);
        t.highlight = hsl(200, 150);
        break;
    }
    // Keep every text readable: nudge a background until black or white
    // text on it reaches a contrast of 4.5.
    for (QColor *bg : { &t.window, &t.panel, &t.button, &t.base, &t.title, &t.highlight }) {
        // Going through name() rounds the colour to 8-bit RGB, the form toText writes, so the
        // contrast checked is that of the colour as saved.
        QColor c = QColor(bg->name());
        // The loop aims at 4.6, a little above ReadableContrast. It takes at most 40 steps of 6
        // lightness; if the target is still not met, the last colour is kept. textOn is asked
        // again at each step because the better text colour can change as the background moves.
        for (int step = 0; step < 40 && SkinTheme::contrast(c, textOn(c)) < 4.6; ++step) {
            const bool darkText = textOn(c).lightness() < 128;
            // With dark text the background is lightened, and with light text it is darkened,
            // always clamped to 0..255.
            c = QColor::fromHsl(c.hslHue(), c.hslSaturation(), qBound(0, c.lightness() + (darkText ? 6 : -6), 255));
            c = QColor(c.name());
        }
        *bg = c;
    }
    // The text colours come after the nudging so that they match the final backgrounds.
    t.windowText = textOn(t.window);
    t.panelText = textOn(t.panel);
    t.buttonText = textOn(t.button);
    t.baseText = textOn(t.base);
    t.titleText = textOn(t.title);
    t.highlightText = textOn(t.highlight);
    return t;
}

QString SkinTheme::toText() const
{
    // Lines end in CRLF. Each colour is written as #rrggbb, one line per field in table order.
    QString out = QStringLiteral("[Skin]\r\nName=%1\r\n").arg(name);
    for (const Field &f : fields)
        out += QStringLiteral("%1=%2\r\n").arg(QLatin1String(f.key), (this->*f.member).name());
    return out;
}

bool SkinTheme::parse(const QString &text, SkinTheme *out)
{
    QHash<QString, QString> values;
    // trimmed() also removes the '\r' of CRLF lines, so LF and CRLF text both parse.
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips section headers, ';' comment lines, lines without '=', and lines that start with
        // '=' (an empty key).
        if (line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1Char(';')) || eq <= 0)
            continue;
        // Keys are lower-cased, so "window" and "Window" are the same key. A later duplicate
        // replaces an earlier one.
        values.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    SkinTheme t;
    // A missing name gives an empty name, not a failure.
    t.name = values.value(QStringLiteral("name"));
    for (const Field &f : fields) {
        // A missing key yields an empty string, which makes an invalid QColor and fails the whole
        // parse with out untouched.
        const QColor c(values.value(QString::fromLatin1(f.key).toLower()));
        if (!c.isValid())
            return false;
        t.*f.member = c;
    }
    *out = t;
    return true;
}

QString SkinTheme::currentName(const QString &dataFolder)
{
    QFile f(QDir(dataFolder).filePath(QStringLiteral("skin/skin.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only the first line is read. For example, "12",x becomes "12" and then 12.
    QString first = QString::fromUtf8(f.readLine());
    const int comma = first.indexOf(QLatin1Char(','));
    if (comma >= 0)
        first.truncate(comma);
    first = first.trimmed();
    // Only one surrounding pair of quotes is removed; a lone quote stays.
    if (first.size() >= 2 && first.startsWith(QLatin1Char('"')) && first.endsWith(QLatin1Char('"')))
        first = first.mid(1, first.size() - 2).trimmed();
    return first;
}

SkinTheme SkinTheme::load(const QString &dataFolder, const QString &name)
{
    // The name becomes part of a path: only a theme number is accepted.
    bool isNumber = false;
    const int n = name.toInt(&isNumber);
    if (isNumber && n >= 1 && n <= Count) {
        // The path is built from the parsed integer rather than the text, so only 1..48 can reach
        // the file name.
        QFile f(QDir(dataFolder).filePath(QStringLiteral("skin/%1.skn").arg(n)));
        SkinTheme t;
        if (f.open(QIODevice::ReadOnly) && parse(QString::fromUtf8(f.readAll()), &t))
            return t;
    }
    // A non-number, an out-of-range number, a missing file or a failed parse all give theme 1.
    return builtIn(DefaultNumber);
}

bool SkinTheme::writeCurrent(const QString &dataFolder, int number, QString *error)
{
    // The skin folder must exist before skin.txt is written. If making the folder fails, the file
    // is not written and error gets a Persian sentence.
    if (!DurableFile::makeFolder(QDir(dataFolder).filePath(QStringLiteral("skin")))) {
        if (error)
            *error = QStringLiteral("پوشه skin ساخته نشد");
        return false;
    }
    return DurableFile::save(
        QDir(dataFolder).filePath(QStringLiteral("skin/skin.txt")), QByteArray::number(number) + "\r\n", error);
}
