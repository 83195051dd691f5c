// pallora-cli: the program's data from the command line.
#include "cli/CliCommands.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pallora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pallora"));
    return CliCommands::run(app.arguments());
}
