/*
 * Compiles the one shared instantiation of the bus that carries Body values.
 */
#include "framework/messaging/EventSystemMgr.h"

namespace Vudura {

template class EventBusCore<const Body&, const Body&>;

}  // namespace Vudura
