/*
 * Keeps the about window's animation state apart from any widget. Credit texts rotate through a
 * fixed set of labels whose tops, in twips, move up on each scroll tick and are recycled at the
 * bottom. A colour steps through a 16-entry palette while a second colour is random. A sentence is
 * rewritten piece by piece on squeeze ticks. About calls the tick methods and reads back texts,
 * tops, colours and the sentence.
 */
#include "app/AboutAnimation.h"

#include <QRandomGenerator>

// Slots 0..SlotCount−2 take the lines, and missing lines become empty through value(); the last
// slot stays empty, and the labels start with the first slots' texts.
AboutAnimation::AboutAnimation(const QStringList &lines, const QString &sentence, int windowHeight)
    : m_tops { 1920, 2640, 3240, 3840 }
    , m_windowHeight(windowHeight)
    , m_sentence(spacedOut(sentence))
{
    for (int i = 0; i < SlotCount - 1; ++i)
        m_slots[i] = lines.value(i);
    for (int i = 0; i < LabelCount; ++i)
        m_texts[i] = m_slots[i];
}

// Each character is followed by two spaces and the words are joined with '.': "ab cd" becomes "a
// b  .c  d  ".
QString AboutAnimation::spacedOut(const QString &sentence)
{
    QStringList words;
    for (const QString &word : sentence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString spaced;
        for (const QChar c : word)
            spaced += c + QStringLiteral("  ");
        words << spaced;
    }
    return words.join(QLatin1Char('.'));
}

QColor AboutAnimation::paletteColour(int n)
{
    static const QRgb palette[16] = { 0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xc0c0c0,
        0x808080, 0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff };
    // qBound clamps any n outside 0..15 to the nearest end of the palette.
    return QColor(palette[qBound(0, n, 15)]);
}

void AboutAnimation::colourTick(QRandomGenerator &random)
{
    // The counter steps by two and resets once past 15, giving 0, 2, …, 14, then 16 → 0, so only
    // the even palette entries appear.
    if (m_colourCounter > 15)
        m_colourCounter = 0;
    m_label1Colour = paletteColour(m_colourCounter);
    m_colourCounter += 2;
    auto part = [&random] { return int(random.bounded(256)); };
    m_label3Colour = QColor(part(), part(), part());
}

// At most one label is recycled per tick: the first whose top reached 1000 jumps to windowHeight −
// 1500 (7200 gives 5700, then 5685 after the shift) and takes the next slot's text. The return
// value is its index, or −1 if none was recycled.
int AboutAnimation::scrollTick()
{
    int recycled = -1;
    for (int i = 0; i < LabelCount && recycled < 0; ++i) {
        if (m_tops[i] <= 1000) {
            m_tops[i] = m_windowHeight - 1500;
            ++m_counter;
            m_texts[i] = m_slots[(m_counter - 1 + SlotCount) % SlotCount];
            recycled = i;
        }
    }
    if (m_counter == SlotCount)
        m_counter = 0;
    for (int &t : m_tops)
        t -= 15;
    return recycled;
}

// Each tick replaces the first occurrence of m_remove; when none is left, it switches to replacing
// "." with " ", and once those are gone too it returns false for good.
bool AboutAnimation::squeezeTick()
{
    if (m_remove.isEmpty() || m_remove == m_replacement)
        return false;
    const int at = m_sentence.indexOf(m_remove);
    if (at >= 0) {
        m_sentence.replace(at, m_remove.size(), m_replacement);
        return true;
    }
    if (m_remove == QLatin1String(".") && m_replacement == QLatin1String(" "))
        return false; // nothing left to squeeze
    m_remove = QStringLiteral(".");
    m_replacement = QStringLiteral(" ");
    return true;
}
