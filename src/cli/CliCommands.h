#pragma once

#include <QStringList>

// Sub-commands of pallora-cli.  Each takes the arguments after its name.
namespace CliCommands
{

int run(const QStringList &arguments);

int init(const QStringList &args);
// Declared here, defined by the subsystem that owns the command.
int scores(const QStringList &args);
int answerTemplate(const QStringList &args);
int importXlsx(const QStringList &args);
int importItems(const QStringList &args);

} // namespace CliCommands
