#include "app/Ravedizo.h"

#include "app/Frm1.h"
#include "app/InstanceLock.h"
#include "app/Prompts.h"
#include "store/DataFolder.h"

namespace Ravedizo
{

Frm1 *Main(const std::function<bool()> &officePresent)
{
    if (!InstanceLock::acquire(DataFolder::current())) {
        Prompts::message(
            nullptr, QMessageBox::Information, QStringLiteral("Warnnig"), QStringLiteral("برنامه در حال اجراست"));
        return nullptr;
    }
    if (officePresent && !officePresent())
        Prompts::message(nullptr, QMessageBox::Warning, QStringLiteral("خطاي آفيس"),
            QStringLiteral("براي استفاده از بعضي قسمتهاي نرم افزار نياز به نصب آفيس روي سيستم هست"));
    return Frm1::showNew();
}

} // namespace Ravedizo
