#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners an interface element calls when something happens (a click, a new value):
//   int id = button->onClick().AddListener([] { ... });   button->onClick().RemoveListener(id);
// Listeners run in the order they were added. One added while the event runs waits for the next
// Invoke; one removed while it runs is not called any more.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        const int id = m_nextId++;
        m_listeners.push_back({id, std::move(listener), false});
        return id;
    }
    void RemoveListener(int id) {
        for (Entry& e : m_listeners)
            if (e.id == id) e.removed = true;
        Compact();
    }
    void RemoveAllListeners() {
        for (Entry& e : m_listeners) e.removed = true;
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (const Entry& e : m_listeners) n += e.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        ++m_depth;
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count && i < m_listeners.size(); ++i) {
            if (m_listeners[i].removed) continue;
            // A copy: the listener may remove itself, which must not free the function it runs in.
            Listener call = m_listeners[i].call;
            call(args...);
        }
        --m_depth;
        Compact();
    }

private:
    struct Entry {
        int id;
        Listener call;
        bool removed;
    };
    void Compact() {
        if (m_depth > 0) return;
        std::erase_if(m_listeners, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> m_listeners;
    int m_nextId = 1;
    int m_depth = 0;
};

}  // namespace engine
