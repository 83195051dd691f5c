#pragma once

#include <QObject>

// The key filter of the numeric fields: Backspace, the digits and Enter
// pass; any other typed character is dropped with a beep and the notice
// "شما بايد عدد وارد كنيد".  Keys that type nothing (arrows, Delete, Tab)
// are left alone.
class DigitKeyFilter : public QObject
{
    Q_OBJECT
public:
    explicit DigitKeyFilter(QObject *parent = nullptr);
    // Installs a filter owned by field.
    static void install(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
