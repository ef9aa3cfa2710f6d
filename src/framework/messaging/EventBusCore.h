#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/messaging/HandlerFunc.h"

namespace Vudura {

// The machinery both string-keyed buses share (EventMsgMgr carries an ObjectArray, EventSystemMgr
// a Body). Handlers of a name run synchronously in registration order.
//
// A name's handler list is never changed in place: every registration or removal builds a new
// list and swaps it in. A dispatch holds on to the list it started with, so handlers that
// register or remove handlers (or clear the bus) mid-dispatch change only later dispatches.
// A handler's exception ends the dispatch and reaches the sender untouched.
template <class Payload, class HeartArg>
class EventBusCore {
public:
    using EventFunc = HandlerFunc<void(Payload)>;
    using HeartFunc = std::function<void(HeartArg)>;
    using PayloadValue = std::remove_cvref_t<Payload>;

    // Appends func to the name's handlers; one already registered moves to the end instead of
    // running twice. A null func is ignored.
    void RegisterEvent(std::string_view eventID, EventFunc func) {
        if (!func) return;
        auto it = _messageHanlde.find(eventID);
        if (it == _messageHanlde.end()) {
            _messageHanlde.emplace(std::string(eventID), std::make_shared<const HandlerList>(1, std::move(func)));
            return;
        }
        auto next = std::make_shared<HandlerList>(*it->second);
        EraseLast(*next, func);
        next->push_back(std::move(func));
        it->second = std::move(next);
    }

    // Unknown names and handlers are ignored; a name whose last handler goes is forgotten.
    void RemoveEvent(std::string_view eventID, const EventFunc& func) {
        auto it = _messageHanlde.find(eventID);
        if (it == _messageHanlde.end()) return;
        const HandlerList& current = *it->second;
        if (std::find(current.begin(), current.end(), func) == current.end()) return;
        if (current.size() == 1) {
            _messageHanlde.erase(it);
            return;
        }
        auto next = std::make_shared<HandlerList>(current);
        EraseLast(*next, func);
        it->second = std::move(next);
    }

    // Forgets every name and handler. The heart callback stays.
    void AllRemoveEvent() { _messageHanlde.clear(); }

    // True when the name had handlers (they all ran); false, silently, when it had none.
    bool SendEvent(std::string_view eventID, Payload payload = PayloadValue{}) {
        auto it = _messageHanlde.find(eventID);
        if (it == _messageHanlde.end()) return false;
        const std::shared_ptr<const HandlerList> handlers = it->second;
        for (const EventFunc& handler : *handlers) handler(payload);
        return true;
    }

    // Replaces the single heart callback.
    void AddListenerHeart(HeartFunc action) { _heartHandle = std::move(action); }

    void BroadcastHeart(HeartArg obj) {
        if (!_heartHandle) return;
        // A copy, so a callback that replaces itself finishes running.
        const HeartFunc heart = _heartHandle;
        heart(obj);
    }

    bool HasEvent(std::string_view eventID) const { return _messageHanlde.find(eventID) != _messageHanlde.end(); }

    std::size_t HandlerCount(std::string_view eventID) const {
        auto it = _messageHanlde.find(eventID);
        return it == _messageHanlde.end() ? 0 : it->second->size();
    }

protected:
    using HandlerList = std::vector<EventFunc>;

    // Lets a string_view or a literal find a name without building a std::string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    static bool EraseLast(HandlerList& list, const EventFunc& func) {
        auto found = std::find(list.rbegin(), list.rend(), func);
        if (found == list.rend()) return false;
        list.erase(std::next(found).base());
        return true;
    }

    std::unordered_map<std::string, std::shared_ptr<const HandlerList>, NameHash, std::equal_to<>> _messageHanlde;
    HeartFunc _heartHandle;
};

}  // namespace Vudura
