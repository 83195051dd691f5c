#pragma once

#include <QStringList>

// Sub-commands of pallora-cli.  Each takes the arguments after its name.
namespace CliCommands
{

int run(const QStringList &arguments);

int init(const QStringList &args);
// Declared here, defined by the subsystem that owns the command.
int scores(const QStringList &args);
int backup(const QStringList &args);
int restore(const QStringList &args);
int check(const QStringList &args);
int report(const QStringList &args);
int docx(const QStringList &args);
int answerTemplate(const QStringList &args);
int importXlsx(const QStringList &args);
int importItems(const QStringList &args);

// Whether a command draws pages or pictures (it then runs on an off-screen
// graphical application, without a display).
bool needsGraphics(const QString &command);

} // namespace CliCommands
