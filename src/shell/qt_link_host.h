#pragma once

#include "comm/link_host.h"

// What the instrument port borrows from a window program: its message
// boxes, the event loop run inside every wait (so that Stop upload and the
// port picture keep working during a transfer) and the hourglass cursor.
TLinkHost QtLinkHost(TMessages& messages);
