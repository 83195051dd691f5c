#pragma once

#include <QUrl>

// Whether the vendor's site can be reached at all.
namespace InternetConnect
{

// False only when the system's network information says there is no
// connection; when the system cannot tell, true (the request decides).
bool IsOnline();

// The same for one address: an address on this machine is always
// reachable as far as the network is concerned.
bool IsOnline(const QUrl &target);

} // namespace InternetConnect
