/*
 * Runs one delayed update check. arm() starts a single-shot timer, and its timeout calls run().
 * run() starts UpdateCheck only when the URL passes SecureGet::isSecure, no check is already
 * running and the online probe answers true. A finished result is passed on as newerRelease only
 * when it is ok and reports a newer release.
 */
#include "maintenance/AutoUpdateCheck.h"

#include "maintenance/InternetConnect.h"

#include <QTimer>

AutoUpdateCheck::AutoUpdateCheck(
    const QUrl &versionFile, OnlineProbe isOnline, QObject *parent, const SecureGet::Authorities &trusted)
    : QObject(parent)
    , m_url(versionFile)
    , m_isOnline(
          isOnline ? std::move(isOnline) : OnlineProbe([](const QUrl &u) { return InternetConnect::IsOnline(u); }))
    , m_timer(new QTimer(this))
    , m_check(new UpdateCheck(this, trusted))
{
    m_timer->setObjectName(QStringLiteral("Timer3"));
    m_timer->setInterval(DelayMs);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &AutoUpdateCheck::run);
    connect(m_check, &UpdateCheck::finished, this, [this](const UpdateCheck::Result &r) {
        if (r.ok && r.newer)
            emit newerRelease(r);
    });
}

void AutoUpdateCheck::arm()
{
    m_timer->start();
}

void AutoUpdateCheck::run()
{
    m_timer->stop();
    if (!SecureGet::isSecure(m_url) || m_check->isRunning() || !m_isOnline(m_url))
        return;
    m_check->start(m_url);
}
