/*
 * Compiles the one shared instantiation of the bus that carries argument arrays.
 */
#include "framework/messaging/EventMsgMgr.h"

namespace Vudura {

template class EventBusCore<const ObjectArray&, const Object&>;

}  // namespace Vudura
