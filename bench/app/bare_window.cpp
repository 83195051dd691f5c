// The floor of the start-up benchmark: a bare Qt window showing one label,
// ending once it has been painted.
#include <QApplication>
#include <QLabel>

namespace
{
class QuitOnFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Pallora"));
    label.resize(728, 536);
    label.installEventFilter(new QuitOnFirstPaint(&app));
    label.show();
    return app.exec();
}
