/*
 * Answers the scores command by printing that it is not available and returning exit status 2.
 */
#include "cli/CliCommands.h"

#include <QTextStream>

int CliCommands::scores(const QStringList &)
{
    QTextStream(stderr) << "scores: not available\n";
    return 2;
}
