#pragma once

#include "app/Prompts.h"

#include <QQueue>
#include <QStringList>

// Stands in for the person at the keyboard: records every notice and
// message, answers input boxes and questions from queues.  Installed for its
// lifetime.
class PromptRecorder : public PromptHook
{
public:
    PromptRecorder();
    ~PromptRecorder() override;

    struct Message {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    QStringList notices;
    QList<Message> messages;
    QStringList inputTitles;

    // Answers for coming input boxes; an empty queue answers Cancel.
    // A null QString in the queue also answers Cancel.
    QQueue<QString> inputs;
    // Answers for coming questions; an empty queue answers the first button.
    QQueue<QMessageBox::StandardButton> answers;

    void clear();
    QString lastNotice() const { return notices.value(notices.size() - 1); }

    void notice(QWidget *owner, const QString &text) override;
    QMessageBox::StandardButton message(QWidget *owner, QMessageBox::Icon icon, const QString &title,
        const QString &text, QMessageBox::StandardButtons buttons) override;
    bool input(QWidget *owner, const QString &title, const QString &label, QString *text) override;

private:
    PromptHook *m_previous;
};
