#pragma once

#include <QString>

// Where the interpretation paragraphs of the scales come from: the rows of
// the Tafsir table, by scale number.
class TafsirSource
{
public:
    virtual ~TafsirSource() = default;

    // Prepares a fresh reading (re-reads the table).
    virtual void reread() { }

    // The high-band (up) and low-band (Down) paragraphs of scale id.  False
    // when there is no such row; both texts are then empty.
    virtual bool paragraphs(int id, QString *up, QString *down) = 0;
};
