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
    if (officePresent && !officePresent())
        Prompts::message(nullptr, QMessageBox::Warning, QStringLiteral("خطاي آفيس"),
            QStringLiteral("براي استفاده از بعضي قسمتهاي نرم افزار نياز به نصب آفيس روي سيستم هست"));
    return Frm1::showNew();
}

} // namespace Ravedizo
