/*
 * Records every notice, message and input box the program raises through the Prompts hook and
 * answers them from queues. The constructor saves the hook that was installed before and the
 * destructor restores it, so recorders nest.
 */
#include "support/PromptRecorder.h"

PromptRecorder::PromptRecorder()
    : m_previous(Prompts::hook())
{
    Prompts::setHook(this);
}

PromptRecorder::~PromptRecorder()
{
    Prompts::setHook(m_previous);
}

void PromptRecorder::clear()
{
    notices.clear();
    messages.clear();
    inputTitles.clear();
    inputs.clear();
    answers.clear();
}

void PromptRecorder::notice(QWidget *, const QString &text)
{
    notices << text;
}

QMessageBox::StandardButton PromptRecorder::message(
    QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text, QMessageBox::StandardButtons buttons)
{
    messages << Message { title, text, icon };
    if (!answers.isEmpty())
        return answers.dequeue();
    // With no queued answer, the lowest standard button offered wins: for Yes|No, Yes (0x4000)
    // comes before No (0x10000).
    for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
        if (buttons.testFlag(QMessageBox::StandardButton(b)))
            return QMessageBox::StandardButton(b);
    return QMessageBox::Ok;
}

bool PromptRecorder::input(QWidget *, const QString &title, const QString &, QString *text)
{
    inputTitles << title;
    if (inputs.isEmpty())
        return false;
    const QString answer = inputs.dequeue();
    // A null entry, unlike an empty string, cancels; *text is written only when the box is
    // accepted.
    if (answer.isNull())
        return false;
    *text = answer;
    return true;
}
