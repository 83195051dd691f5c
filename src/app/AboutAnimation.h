#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>

class QRandomGenerator;

// The moving parts of the about window, without the window: four credit
// labels rolling upwards through a list of nine slots (eight lines and a
// gap), a label cycling through the classic sixteen-colour palette, and a
// spaced-out sentence squeezed together one character per tick.  Positions
// are in twips.
class AboutAnimation
{
public:
    static constexpr int LabelCount = 4;
    static constexpr int SlotCount = 9;

    // lines: the eight credit lines; windowHeight in twips.
    AboutAnimation(const QStringList &lines, const QString &sentence, int windowHeight);

    // The sentence with every letter followed by a run of blanks and the
    // words joined by points, as the squeeze starts from.
    static QString spacedOut(const QString &sentence);
    // Entry n (0..15) of the classic sixteen-colour palette.
    static QColor paletteColour(int n);

    // One colour tick: Label1 takes the next even palette entry, Label3 a
    // random colour.
    void colourTick(QRandomGenerator &random);
    // One scroll tick: recycles at most one label that has reached the top
    // (returns its index, else -1), then moves all labels up 15 twips.
    int scrollTick();
    // One squeeze tick; false once there is nothing left to squeeze.
    bool squeezeTick();

    int top(int label) const { return m_tops[label]; }
    QString text(int label) const { return m_texts[label]; }
    QColor label1Colour() const { return m_label1Colour; }
    QColor label3Colour() const { return m_label3Colour; }
    QString sentence() const { return m_sentence; }
    int nextLine() const { return m_counter; }
    void setNextLine(int counter) { m_counter = counter; }

private:
    std::array<QString, SlotCount> m_slots;
    std::array<int, LabelCount> m_tops;
    std::array<QString, LabelCount> m_texts;
    int m_windowHeight;
    int m_counter = 4;
    int m_colourCounter = 0;
    QColor m_label1Colour = Qt::black;
    QColor m_label3Colour = Qt::black;
    QString m_sentence;
    QString m_remove = QStringLiteral(" ");
    QString m_replacement;
};
