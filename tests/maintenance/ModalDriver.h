#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QTimer>
#include <QtTest>
#include <functional>

// Acts on the real modal windows (message boxes, file dialogs) that open
// while a test runs, one scripted step per window, with the mouse and the
// keyboard as a person would.  Records the text of every message box.
class ModalDriver : public QObject
{
public:
    using Step = std::function<void(QWidget *modal)>;

    ModalDriver()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start(20);
    }

    void then(Step step) { m_steps.enqueue(std::move(step)); }
    // Clicks a button of the next message box.
    void press(QMessageBox::StandardButton button)
    {
        then([button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY2(box, modal->metaObject()->className());
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    }
    bool done() const { return m_steps.isEmpty(); }

    struct Box {
        QString title, text;
        QMessageBox::Icon icon;
    };
    QList<Box> boxes;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_last || m_steps.isEmpty())
            return;
        m_last = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            boxes << Box { box->windowTitle(), box->text(), box->icon() };
        m_steps.dequeue()(modal);
    }

    QTimer m_timer;
    QQueue<Step> m_steps;
    QPointer<QWidget> m_last;
};
