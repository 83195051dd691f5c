#pragma once

#include <QFrame>

class QLineEdit;
class QPushButton;

// The theme chooser of the settings (Frame6): the number of the colour
// theme, 1 to 48.  Every change re-skins the main window at once and is
// stored in skin/skin.txt; other windows take it when they next open.
class ThemeChooser : public QFrame
{
    Q_OBJECT
public:
    // skinTarget: the window re-skinned at once (the main window).
    explicit ThemeChooser(QWidget *skinTarget, QWidget *parent);

    // Shows the chooser with the target's current theme number.
    void open();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void numberChanged(const QString &text);
    void step(int by);

    QWidget *m_target;
    QLineEdit *m_number; // Txtthema
};
