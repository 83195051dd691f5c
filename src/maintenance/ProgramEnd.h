#pragma once

#include <functional>

// Ends the program at once: no further window is closed and no close
// handler runs.  Every write is already on the disk; the store's
// connections are closed first.
namespace ProgramEnd
{

using Handler = std::function<void()>;

// Replaces what now() does (tests record the call); empty: the default.
void setHandler(Handler handler);

void now();

} // namespace ProgramEnd
