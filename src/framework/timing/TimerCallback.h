#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace Vudura {

template <class Signature>
class TimerCallback;

// A timer's callable together with the method name it goes by. The name is what
// TimerCountHelper::CancelAll(methodName) matches and what the timer listing shows; a plain
// lambda has none and is listed as "delegate". Name a callback with TimerCountHelper::Named.
template <class... Args>
class TimerCallback<void(Args...)> {
public:
    using Function = std::function<void(Args...)>;

    TimerCallback() = default;
    TimerCallback(std::nullptr_t) {}

    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, TimerCallback> && std::is_invocable_v<F&, Args...>)
    TimerCallback(F fn) : m_Function(std::move(fn)) {}

    TimerCallback(std::string methodName, Function fn) : m_Function(std::move(fn)), m_MethodName(std::move(methodName)) {}

    explicit operator bool() const { return static_cast<bool>(m_Function); }
    void operator()(Args... args) const { m_Function(std::forward<Args>(args)...); }

    // Empty for an unnamed callable.
    const std::string& MethodName() const { return m_MethodName; }

private:
    Function m_Function;
    std::string m_MethodName;
};

}  // namespace Vudura
