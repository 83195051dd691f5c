#pragma once

#include "maintenance/UpdateCheck.h"

#include <QObject>
#include <QUrl>
#include <functional>

class QTimer;

// The main window's automatic update check: once, ten seconds after it was
// armed (timer "Timer3"), when the vendor's site is configured (over https)
// and the system is online.  Nothing is shown on a failure.
class AutoUpdateCheck : public QObject
{
    Q_OBJECT
public:
    using OnlineProbe = std::function<bool(const QUrl &)>;

    static constexpr int DelayMs = 10000;

    // isOnline: default InternetConnect::IsOnline.  trusted: certificate
    // authorities trusted besides the system's.
    AutoUpdateCheck(const QUrl &versionFile, OnlineProbe isOnline = {}, QObject *parent = nullptr,
        const SecureGet::Authorities &trusted = {});

    // Starts the timer again (a main window loaded afresh checks again).
    void arm();

signals:
    void newerRelease(const UpdateCheck::Result &result);

private:
    void run();

    QUrl m_url;
    OnlineProbe m_isOnline;
    QTimer *m_timer;
    UpdateCheck *m_check;
};
