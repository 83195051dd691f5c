#include "store/Startup.h"

#include "store/DataFolder.h"
#include "store/Provisioner.h"

Startup Startup::prepare(const QStringList &arguments, const QString &executableDir)
{
    Startup s;
    s.folder = DataFolder::resolve(DataFolder::fromArguments(arguments), executableDir);
    const Provisioner::Result r = Provisioner::ensure(s.folder);
    s.ok = r.ok;
    s.message = r.message;
    s.created = r.created;
    if (s.ok)
        DataFolder::setCurrent(s.folder);
    return s;
}
