#pragma once

#include <QStringList>
#include <functional>

class Frm1;

// Start-up of the program.
namespace Ravedizo
{

// Refuses a second program on the same data folder ("برنامه در حال اجراست"),
// warns when no application opens office documents, and shows the main
// window.  Returns the main window, or nullptr when the program must end.
Frm1 *Main(const std::function<bool()> &officePresent);

// The whole start of the program: the data folder from the arguments, its
// lock (before anything in it is touched), its check and provisioning, then
// Main().  Without a main window the program ends with status: non-zero
// after a start-up error or a refusal, which has been told.
struct Started {
    Frm1 *window = nullptr;
    int status = 0;
};
Started Start(const QStringList &arguments, const QString &executableDir, const std::function<bool()> &officePresent);

} // namespace Ravedizo
