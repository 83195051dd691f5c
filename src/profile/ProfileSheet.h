#pragma once

#include "profile/ProfileLayout.h"

#include <QColor>
#include <QStringList>

// Everything one chart picture shows: what the window holds at its last
// drawing, plus how the picture is meant to be used (screen or paper).
struct ProfileSheet {
    enum Kind { Bar, Line, Paired };

    Kind kind = Bar;
    QStringList fields; // subject fields (Lbl8(0) … Lbl8(9))
    QStringList fields2; // Paired: subject 2's code, first name, last name, …
    QString title; // the chart title, naming its norm set (drawn by Bar and Line)
    QStringList stens; // sten texts shown beside the rows (16)
    QStringList secondOrder; // Line: the five second-order score texts
    QString summary1; // Paired: the two subjects' summary lines
    QString summary2;
    ProfileLayout layout;
    // Unanswered items of the subject (Paired: of each subject); -1 when
    // not known.
    int unanswered = -1;
    int unanswered2 = -1;

    bool showHeader = true; // Bar, Line: header strip and title
    bool showSummaries = true; // Paired: summary lines and their legends
    bool printColours = false; // Bar: grey and silver bars instead of black and red
    // The caveat of a profile with too many unanswered items, drawn on the
    // chart (the reports and the document write it as text instead).
    bool showCaveat = true;
    QColor background; // invalid: the kind's own background

    // How many items each subject left unanswered, one line per subject
    // whose count is known.
    QStringList unansweredLines() const;
    // The caveats to show: none, or one per subject whose protocol has too
    // many unanswered items.
    QStringList caveats() const;
};
