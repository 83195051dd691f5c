/*
 * Routes every prompt either to the installed PromptHook or to a real right-to-left dialog; g_hook
 * is the one shared switch, set by setHook and never owned or deleted here.
 */
#include "app/Prompts.h"

#include "app/PassingNotice.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QPointer>
#include <QTimer>

namespace
{
PromptHook *g_hook = nullptr;
}

namespace Prompts
{

void setHook(PromptHook *h)
{
    g_hook = h;
}

PromptHook *hook()
{
    return g_hook;
}

QMessageBox::StandardButton message(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    if (g_hook)
        return g_hook->message(owner, icon, title, text, buttons);
    QMessageBox box(icon, title, text, buttons, owner);
    box.setTextFormat(Qt::PlainText); // texts may quote stored or imported text
    box.setLayoutDirection(Qt::RightToLeft);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

bool input(QWidget *owner, const QString &title, const QString &label, QString *text)
{
    if (g_hook)
        return g_hook->input(owner, title, label, text);
    QInputDialog dlg(owner);
    dlg.setLayoutDirection(Qt::RightToLeft);
    dlg.setWindowTitle(title);
    dlg.setLabelText(label);
    dlg.setTextValue(*text);
    dlg.setOkButtonText(QStringLiteral("تاييد"));
    dlg.setCancelButtonText(QStringLiteral("انصراف"));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *text = dlg.textValue();
    return true;
}

} // namespace Prompts

void ShowNotice(QWidget *owner, const QString &text, int periodMs)
{
    if (g_hook) {
        g_hook->notice(owner, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("پيام"), text, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("NoticeBox"));
    box.setTextFormat(Qt::PlainText);
    box.setLayoutDirection(Qt::RightToLeft);
    // The timer clicks OK only while the button still exists, and it is tied to the box, so it is
    // dropped if the box is destroyed first.
    QPointer<QAbstractButton> ok = box.button(QMessageBox::Ok);
    QTimer::singleShot(periodMs, &box, [ok] {
        if (ok)
            ok->click();
    });
    box.exec();
}

void ShowPassingNotice(QWidget *owner, const QString &text, int periodMs)
{
    // As in ShowNotice, the hook gets only the owner and the text; periodMs is not passed on.
    if (g_hook) {
        g_hook->notice(owner, text);
        return;
    }
    PassingNotice::show(owner, text, periodMs);
}
