/*
 * Creates chart windows by name. For the scoring window, it keeps at most one open window per
 * name, through a shared map of guarded pointers.
 */
#include "profile/ChartWindows.h"

#include "profile/Frm2.h"
#include "profile/Frm4.h"
#include "profile/frm3.h"

#include <QHash>
#include <QPointer>
#include <memory>

namespace ChartWindows
{

QWidget *create(const QString &name, QWidget *scoringWindow, QWidget *parent)
{
    if (name == QLatin1String("Frm2"))
        return new Frm2(scoringWindow, parent);
    if (name == QLatin1String("frm3"))
        return new frm3(scoringWindow, parent);
    if (name == QLatin1String("Frm4"))
        return new Frm4(scoringWindow, parent);
    return nullptr;
}

std::function<QWidget *(const QString &)> factory(QWidget *scoringWindow)
{
    // Every copy of the returned function shares this map. The QPointer entries become null when
    // their window deletes itself on close, so the next request creates a fresh window.
    auto open = std::make_shared<QHash<QString, QPointer<QWidget>>>();
    QPointer<QWidget> scoring(scoringWindow);
    return [open, scoring](const QString &name) -> QWidget * {
        // operator[] inserts a null entry for a new name. An unknown name stays null, so every
        // call for it tries create() again and returns nullptr.
        QPointer<QWidget> &w = (*open)[name];
        if (!w)
            w = create(name, scoring);
        return w;
    };
}

} // namespace ChartWindows
