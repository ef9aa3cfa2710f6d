#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Base of everything that lives in a scene (objects and their components). It carries a
// name and a liveness token that handles observe, so anything that outlives a frame can
// tell that what it points at is gone instead of calling into freed memory.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    // Unique per process, never reused.
    std::uint64_t GetInstanceID() const { return m_instanceId; }

    // False from the moment the object is actually deleted (end of the frame of its Destroy).
    std::shared_ptr<const bool> AliveToken() const { return m_alive; }

private:
    std::string m_name;
    std::uint64_t m_instanceId;
    std::shared_ptr<bool> m_alive;
};

// A non-owning handle that knows whether its target still exists.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target) {
        if (target) m_alive = static_cast<const Object*>(target)->AliveToken();
    }

    T* Get() const { return (m_ptr && m_alive && *m_alive) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return m_ptr != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

    template <class U>
    Ref<U> Cast() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<const bool> m_alive;
};

}  // namespace engine
