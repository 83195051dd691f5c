#pragma once

#include <functional>

class Frm1;

// Start-up of the program.
namespace Ravedizo
{

// Refuses a second program on the same data folder ("برنامه در حال اجراست"),
// warns when no application opens office documents, and shows the main
// window.  Returns the main window, or nullptr when the program must end.
Frm1 *Main(const std::function<bool()> &officePresent);

} // namespace Ravedizo
