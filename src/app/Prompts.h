#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box, notice and input box of the program goes through here,
// so that tests can answer them (see PromptHook) instead of a person.
class PromptHook
{
public:
    virtual ~PromptHook() = default;
    virtual void notice(QWidget *owner, const QString &text) = 0;
    virtual QMessageBox::StandardButton message(QWidget *owner, QMessageBox::Icon icon, const QString &title,
        const QString &text, QMessageBox::StandardButtons buttons)
        = 0;
    // Returns false for Cancel.
    virtual bool input(QWidget *owner, const QString &title, const QString &label, QString *text) = 0;
};

namespace Prompts
{

void setHook(PromptHook *hook); // nullptr: real dialogs
PromptHook *hook();

// defaultButton: the button Enter presses (a question whose Yes destroys
// data should make No the default).
QMessageBox::StandardButton message(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Input box; false when the user cancels.  *text holds the default on entry.
bool input(QWidget *owner, const QString &title, const QString &label, QString *text);

} // namespace Prompts

// The notice box: titled "پيام", OK only, no icon; it closes itself
// periodMs after it is shown exactly as if OK had been pressed, and returns
// when it has closed either way.
void ShowNotice(QWidget *owner, const QString &text, int periodMs = 1000);

// The same notice drawn inside the owner's window without taking the
// keyboard, for windows where the user types on without looking up (the
// answer sheet): returns at once, and keys typed while it shows reach the
// focused control in order.
void ShowPassingNotice(QWidget *owner, const QString &text, int periodMs = 1000);
