#pragma once

#include "framework/messaging/EventBusCore.h"
#include "framework/messaging/Object.h"
#include "framework/messaging/Singleton.h"

namespace Vudura {

extern template class EventBusCore<const ObjectArray&, const Object&>;

// The game's event bus: a name plus an array of boxed arguments, read by position. Senders
// pass an empty array for events without arguments. Reached through EventMsgMgr::Ins().
//   EventMsgMgr::Ins().RegisterEvent(MessageDef::ADD_TIME, EventFunc(this, &Hud::OnAddTime));
//   EventMsgMgr::Ins().SendEvent(MessageDef::CHANGE_TIME, {Object(seconds)});
class EventMsgMgr : public Singleton<EventMsgMgr>, public EventBusCore<const ObjectArray&, const Object&> {};

using EventFunc = EventMsgMgr::EventFunc;

}  // namespace Vudura
