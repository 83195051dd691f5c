#pragma once

#include <QString>
#include <QStringList>

// Fixed texts of the test session and the answer sheet: the introduction,
// the instructions and the three practice items shown before item 1.
namespace TestMaterial
{

struct PracticeItem {
    QString column; // "A", "B" or "C" of the Answer row
    QString statement; // shown in the test session only
    QStringList choices; // captions of the first, middle and last choice
};

const QList<PracticeItem> &practiceItems();

QString title(); // start screen title line
QString introduction(); // start screen paragraph
QString practiceHeading(); // first line of the instructions
QString instructionsLead(); // paragraph before the four points
QStringList fourPoints();

} // namespace TestMaterial
