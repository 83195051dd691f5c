/*
 * Ends the program through a replaceable handler; by default it closes the databases, then asks
 * the event loop to exit with code 0.
 */
#include "maintenance/ProgramEnd.h"

#include "store/Database.h"

#include <QCoreApplication>

namespace ProgramEnd
{

namespace
{
Handler &handler()
{
    static Handler h;
    return h;
}
} // namespace

void setHandler(Handler h)
{
    handler() = std::move(h);
}

void now()
{
    if (handler()) {
        handler()();
        return;
    }
    Database::closeAll();
    QCoreApplication::exit(0);
}

} // namespace ProgramEnd
