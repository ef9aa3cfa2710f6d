#pragma once

namespace engine {

// What every interface event carries: whether a handler has used it up.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return m_used; }
    void Use() { m_used = true; }
    void Reset() { m_used = false; }

private:
    bool m_used = false;
};

}  // namespace engine
