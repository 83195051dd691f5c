#pragma once

#include "app/AboutAnimation.h"

#include <QDialog>
#include <QRandomGenerator>

class QLabel;
class QLineEdit;

// The heartbeat of the about window's animations.  The default one runs
// them on timers; tests emit the signals themselves to step them.
class AboutTicks : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() { }

signals:
    void colourTick(); // every 700 ms
    void scrollTick(); // every 55 ms
    void squeezeTick(); // as fast as the timers allow
};

class AboutTimerTicks : public AboutTicks
{
    Q_OBJECT
public:
    using AboutTicks::AboutTicks;
    void start() override;
};

// The about window: the program's credits rolling upwards over a picture,
// one line changing colour, a sentence squeezing together.  "خروج" and Esc
// close it.
class About : public QDialog
{
    Q_OBJECT
public:
    // ticks: taken over; none gives the timers.
    explicit About(QWidget *parent = nullptr, AboutTicks *ticks = nullptr);

    static QStringList creditLines();
    static QString creditSentence();

    const AboutAnimation &animation() const { return m_animation; }

private:
    void colourTick();
    void scrollTick();
    void squeezeTick();
    void placeLabel(int i);

    AboutAnimation m_animation;
    AboutTicks *m_ticks;
    QRandomGenerator m_random;
    QLabel *m_labels[AboutAnimation::LabelCount];
    QLineEdit *m_sentence; // Text1
};
