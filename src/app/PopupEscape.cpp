#include "app/PopupEscape.h"

#include <QApplication>
#include <QKeyEvent>

namespace
{

class Filter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape)
            return QObject::eventFilter(watched, event);
        if (QApplication::activePopupWidget()) {
            // The list takes the key: no shortcut may have it, and the key
            // press itself reaches the list (which closes) and no further.
            if (type == QEvent::ShortcutOverride)
                event->accept();
            m_closing = true;
            return false;
        }
        if (type == QEvent::ShortcutOverride) {
            m_closing = false; // a new press, with no list open
            return false;
        }
        // The press whose shortcut stage closed the list arrives right after
        // it (every press comes with its shortcut stage first): it has done
        // its work.
        if (m_closing) {
            m_closing = false;
            return true;
        }
        return false;
    }

private:
    bool m_closing = false;
};

} // namespace

namespace PopupEscape
{

void install(QApplication &app)
{
    const QString name = QStringLiteral("PopupEscape");
    if (app.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new Filter(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}

} // namespace PopupEscape
