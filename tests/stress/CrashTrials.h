#pragma once

#include "DataState.h"

#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

// Runs crash_worker on one data folder, again and again, and checks the
// folder after each run against the worker's log.  The checks use QtTest's
// macros: see QTest::currentTestFailed() after each call.
class CrashTrials
{
public:
    CrashTrials();
    ~CrashTrials();

    bool isValid() const { return m_work.isValid(); }
    QString folder() const { return m_folder; }
    // Keeps the data folder and the log (after a failure, or at will).
    void keep();

    // One run of the worker with these arguments besides the folder, the
    // log and the seed: killed from here after killAfterMs, or, with 0,
    // waited for until it ends (it must end by a kill).
    void run(const QString &label, quint32 seed, const QStringList &arguments, int killAfterMs);
    // What must hold after a kill: the program's start-up and the full check
    // of the command line pass, every database file is sound, every
    // acknowledged write is there and the operation under way landed whole
    // or not at all.
    void check(const QString &label);

    // Figures.
    int acknowledged = 0, landed = 0, notLanded = 0, noDifference = 0, killedStarting = 0, temporaries = 0;
    QMap<QString, int> byOperation;
    bool endedStarting() const { return !m_ready; }

private:
    QList<QJsonObject> newLogLines();

    QTemporaryDir m_work;
    QString m_folder, m_logPath;
    qint64 m_logRead = 0;
    DataState::Folder m_expected;
    bool m_ready = false;
};
