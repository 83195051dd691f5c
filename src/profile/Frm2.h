#pragma once

#include "profile/ProfileWindow.h"

// The bar profile: one bar per factor whose length is the sten.
class Frm2 : public ProfileWindow
{
    Q_OBJECT
public:
    explicit Frm2(QWidget *scoringWindow, QWidget *parent = nullptr);

protected:
    void drawProfile() override;
    QStringList interpretationValues() const override;
    bool blankLineAfterLast() const override { return false; }
};
