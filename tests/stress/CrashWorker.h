#pragma once

#include "support/PromptRecorder.h"

#include <QRandomGenerator>
#include <QStringList>
#include <memory>

class CrashLog;
class Frm1;
class QWidget;

// Uses the program as a person would, at random and without end: registers
// subjects on the main window, answers in the test session, types on the
// answer sheet, saves interpretations in the chart windows, imports answer
// workbooks, deletes subjects in the code lookup, makes backups and restores
// them.  Every write goes through the windows' own code (or,
// for backups, the core functions the backup window and the command line
// share); each is written to the log before it starts and again once the
// program has acknowledged it.
class CrashWorker
{
public:
    CrashWorker(CrashLog &log, quint32 seed);
    ~CrashWorker();

    // The program's start: the folder's lock, its start-up check and
    // provisioning, the main window.  False (and a message) when it fails.
    bool start(const QStringList &arguments, QString *message);
    // One operation picked at random, or the ones named in turn: "reg",
    // "test", "sheet", "taf", "import", "delete", "clinic", "logo", "backup"
    // or "restore".
    void step();
    void only(const QStringList &operations) { m_only = operations; }

private:
    QStringList codes() const;
    QStringList backups() const;
    QString pick(const QStringList &list);
    int between(int low, int high) { return int(m_rng.bounded(low, high + 1)); }
    bool chance(int percent) { return int(m_rng.bounded(100)) < percent; }
    // A failure the program reported (a message box), or empty.
    QString reported() const;

    void registerSubject();
    void answerInTestSession();
    void typeOnAnswerSheet();
    void saveInterpretation();
    void importWorkbook();
    void deleteSubject();
    void editClinic();
    void chooseLogo();
    void makeBackup();
    void restoreBackup();
    // What the program does after a backup or a restore: it ends, and is
    // started again.
    void restartProgram();

    CrashLog &m_log;
    QRandomGenerator m_rng;
    PromptRecorder m_prompts;
    QStringList m_arguments;
    QStringList m_only;
    int m_turn = 0;
    QStringList m_workbooks; // answer workbooks that read well
    std::unique_ptr<Frm1> m_main;
};
