#pragma once

#include "profile/ChartWindow.h"

class RecordSet;

// The paired chart: two subjects' line profiles on one grid, subject 1 in
// black and subject 2 in purple, with their second-order scores below.
class Frm4 : public ChartWindow
{
    Q_OBJECT
public:
    explicit Frm4(QWidget *scoringWindow, QWidget *parent = nullptr);

protected:
    void draw() override;

private:
    QStringList texts(const QStringList &names) const;

    RecordSet *m_theme;
    RecordSet *m_tafsir;
};
