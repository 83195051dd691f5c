#pragma once

#include "profile/ProfileWindow.h"

// The line profile: the sixteen stens joined into a polyline, and below it
// the five second-order scores.
class frm3 : public ProfileWindow
{
    Q_OBJECT
public:
    explicit frm3(QWidget *scoringWindow, QWidget *parent = nullptr);

protected:
    void drawProfile() override;
    QStringList interpretationValues() const override;
    bool blankLineAfterLast() const override { return true; }
};
