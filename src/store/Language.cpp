#include "store/Language.h"

#include <QByteArray>

namespace Language
{

namespace
{
bool &persian()
{
    static bool p = true;
    return p;
}
} // namespace

bool isPersian()
{
    return persian();
}

void setPersian(bool p)
{
    persian() = p;
}

bool persianLocale()
{
    // The first of these that is set decides, as for the C library.
    for (const char *name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value.startsWith("fa");
    }
    return false;
}

} // namespace Language
