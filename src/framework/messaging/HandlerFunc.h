#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Vudura {

template <class Signature>
class HandlerFunc;

// A callable that knows who it is, so it can be removed again from a handler list.
//   HandlerFunc(owner, &Owner::Method)  equals any other made from the same owner and method;
//   HandlerFunc(&FreeFunction)          equals any other made from the same function;
//   HandlerFunc(owner, "key", lambda)   equals any other made with the same owner and key
//                                       (whatever the lambda: the key is its identity).
// A default-constructed HandlerFunc is null; calling it throws std::bad_function_call.
// Copies are cheap (a lambda's state is shared, never copied), and a call is one indirect
// call, which keeps event dispatch cheap.
template <class R, class... Args>
class HandlerFunc<R(Args...)> {
public:
    HandlerFunc() = default;
    HandlerFunc(std::nullptr_t) {}

    HandlerFunc(R (*function)(Args...)) {
        if (!function) return;
        m_kind = Kind::Free;
        StoreTarget(function);
        m_invoke = &InvokeFree;
    }

    // O may be a class derived from the one that declares the method.
    template <class O, class C>
        requires std::is_base_of_v<C, O>
    HandlerFunc(O* owner, R (C::*method)(Args...)) {
        if (!owner || !method) return;
        m_kind = Kind::Member;
        m_owner = static_cast<C*>(owner);
        StoreTarget(method);
        m_invoke = &InvokeMember<C>;
    }

    template <class O, class C>
        requires std::is_base_of_v<C, O>
    HandlerFunc(const O* owner, R (C::*method)(Args...) const) {
        if (!owner || !method) return;
        m_kind = Kind::Member;
        m_owner = const_cast<C*>(static_cast<const C*>(owner));
        StoreTarget(method);
        m_invoke = &InvokeConstMember<C>;
    }

    template <class F>
        requires std::is_invocable_r_v<R, std::decay_t<F>&, Args...>
    HandlerFunc(const void* owner, std::string key, F&& function) {
        m_kind = Kind::Keyed;
        m_owner = const_cast<void*>(owner);
        m_lambda = std::make_shared<LambdaOf<std::decay_t<F>>>(std::move(key), std::forward<F>(function));
        m_invoke = &InvokeLambda<std::decay_t<F>>;
    }

    R operator()(Args... args) const {
        if (!m_invoke) throw std::bad_function_call();
        return m_invoke(*this, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return m_invoke != nullptr; }

    // The object the handler is bound to (nullptr for a free function or a null handler).
    const void* Owner() const { return m_owner; }

    friend bool operator==(const HandlerFunc& a, const HandlerFunc& b) {
        if (a.m_kind != b.m_kind) return false;
        switch (a.m_kind) {
            case Kind::Null: return true;
            case Kind::Free: return a.m_target == b.m_target;
            case Kind::Member: return a.m_owner == b.m_owner && a.m_target == b.m_target;
            case Kind::Keyed: return a.m_owner == b.m_owner && a.m_lambda->key == b.m_lambda->key;
        }
        return false;
    }

private:
    enum class Kind : unsigned char { Null, Free, Member, Keyed };

    struct Lambda {
        explicit Lambda(std::string k) : key(std::move(k)) {}
        virtual ~Lambda() = default;
        std::string key;
    };
    template <class F>
    struct LambdaOf final : Lambda {
        template <class G>
        LambdaOf(std::string k, G&& f) : Lambda(std::move(k)), function(std::forward<G>(f)) {}
        mutable F function;
    };

    // Member-function pointers are compared by their bytes; two pointers to the same method
    // of the same class have the same bytes.
    using Target = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class P>
    void StoreTarget(P pointer) {
        static_assert(sizeof(P) <= sizeof(Target), "method pointer too large to store");
        std::memcpy(m_target.data(), &pointer, sizeof(P));
    }
    template <class P>
    P LoadTarget() const {
        P pointer;
        std::memcpy(&pointer, m_target.data(), sizeof(P));
        return pointer;
    }

    static R InvokeFree(const HandlerFunc& self, Args... args) {
        return self.template LoadTarget<R (*)(Args...)>()(std::forward<Args>(args)...);
    }
    // Kept out of line: inlined where the owner's type has no virtual methods, GCC cannot see
    // that the stored bytes are a non-virtual method and warns about the vtable branch.
    template <class C>
    [[gnu::noinline]] static R InvokeMember(const HandlerFunc& self, Args... args) {
        auto method = self.template LoadTarget<R (C::*)(Args...)>();
        return (static_cast<C*>(self.m_owner)->*method)(std::forward<Args>(args)...);
    }
    template <class C>
    [[gnu::noinline]] static R InvokeConstMember(const HandlerFunc& self, Args... args) {
        auto method = self.template LoadTarget<R (C::*)(Args...) const>();
        return (static_cast<const C*>(self.m_owner)->*method)(std::forward<Args>(args)...);
    }
    template <class F>
    static R InvokeLambda(const HandlerFunc& self, Args... args) {
        auto& function = static_cast<const LambdaOf<F>&>(*self.m_lambda).function;
        if constexpr (std::is_void_v<R>) {
            std::invoke(function, std::forward<Args>(args)...);
        } else {
            return std::invoke(function, std::forward<Args>(args)...);
        }
    }

    R (*m_invoke)(const HandlerFunc&, Args...) = nullptr;
    void* m_owner = nullptr;
    Target m_target{};
    std::shared_ptr<const Lambda> m_lambda;
    Kind m_kind = Kind::Null;
};

}  // namespace Vudura
