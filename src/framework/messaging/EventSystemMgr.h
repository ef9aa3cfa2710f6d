#pragma once

#include "framework/messaging/Body.h"
#include "framework/messaging/EventBusCore.h"
#include "framework/messaging/Singleton.h"

namespace Vudura {

extern template class EventBusCore<const Body&, const Body&>;

// The second bus: the same rules as EventMsgMgr, but each event carries one Body, and so does
// its heart callback. Reached through EventSystemMgr::Ins().
class EventSystemMgr : public Singleton<EventSystemMgr>, public EventBusCore<const Body&, const Body&> {};

using BodyEventFunc = EventSystemMgr::EventFunc;

}  // namespace Vudura
