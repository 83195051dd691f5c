/*
 * Starts the program in a fixed order: Start resolves and creates the data folder, records it as
 * current, takes its instance lock, runs Startup::prepare, and only then calls Main to show the
 * main window. Main takes the lock again, warns when officePresent reports false, and opens the
 * window. When the lock is refused, Start calls Main only to report why.
 */
#include "app/Ravedizo.h"

#include "app/Frm1.h"
#include "app/InstanceLock.h"
#include "app/Prompts.h"
#include "store/DataFolder.h"
#include "store/DurableFile.h"
#include "store/Startup.h"

namespace Ravedizo
{

Frm1 *Main(const std::function<bool()> &officePresent)
{
    // When the lock fails, lastProblem picks the message: a folder that cannot be written gets the
    // path and reason, and anything else gets the already-running notice.
    if (!InstanceLock::acquire(DataFolder::current())) {
        if (InstanceLock::lastProblem() == InstanceLock::Problem::CannotWrite)
            Prompts::message(nullptr, QMessageBox::Critical, QStringLiteral("Pallora"),
                QStringLiteral("در پوشه داده ها نمي توان نوشت:\n%1\nپوشه وجود ندارد يا اجازه نوشتن در آن نيست. "
                               "اجازه نوشتن را درست کنيد يا پوشه ديگري را با --data-dir بدهيد.\n%2")
                    .arg(DataFolder::displayPath(DataFolder::current()), InstanceLock::lastReason()));
        else
            Prompts::message(
                nullptr, QMessageBox::Information, QStringLiteral("Warnnig"), QStringLiteral("برنامه در حال اجراست"));
        return nullptr;
    }
    // An empty function skips the office check entirely.
    if (officePresent && !officePresent())
        Prompts::message(nullptr, QMessageBox::Warning, QStringLiteral("خطاي آفيس"),
            QStringLiteral("براي استفاده از بعضي قسمتهاي نرم افزار نياز به نصب آفيس روي سيستم هست"));
    return Frm1::showNew();
}

Started Start(const QStringList &arguments, const QString &executableDir, const std::function<bool()> &officePresent)
{
    // A second program on the same data folder must not touch it, not even
    // to provision it: the lock comes first.
    const QString folder = DataFolder::resolve(DataFolder::fromArguments(arguments), executableDir);
    DurableFile::makeFolder(folder);
    DataFolder::setCurrent(folder);
    if (!InstanceLock::acquire(folder)) {
        // Main retries the lock and shows the message for the refusal; the empty function keeps
        // the office warning out of it.
        Main({}); // tells why
        return { nullptr, 1 };
    }
    const Startup s = Startup::prepare(arguments, executableDir);
    if (!s.ok) {
        Prompts::message(nullptr, QMessageBox::Critical, QStringLiteral("Pallora"), s.message);
        // A failed preparation gives the lock back before returning, so a later start is not
        // refused.
        InstanceLock::release();
        return { nullptr, 1 };
    }
    Frm1 *window = Main(officePresent);
    // Status 1 whenever Main returned no window.
    return { window, window ? 0 : 1 };
}

} // namespace Ravedizo
