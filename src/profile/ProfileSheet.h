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
    QString title; // Bar, Line: the chart title
    QStringList stens; // sten texts shown beside the rows (16)
    QStringList secondOrder; // Line: the five second-order score texts
    QString summary1; // Paired: the two subjects' summary lines
    QString summary2;
    ProfileLayout layout;

    bool showHeader = true; // Bar, Line: header strip and title
    bool showSummaries = true; // Paired: summary lines and their legends
    bool printColours = false; // Bar: grey and silver bars instead of black and red
    QColor background; // invalid: the kind's own background
};
