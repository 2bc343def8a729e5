// The async layer is header-only; this unit anchors its library.
#include "platform/async/deadline.h"
#include "platform/async/keyed_serial_queue.h"
#include "platform/async/lifetime_guard.h"
