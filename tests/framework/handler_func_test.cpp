/*
 * Pins down when two handlers count as equal and what a call to one does. Equality matters because
 * a handler is taken off a list by passing an equal one, and two lambdas cannot be compared, so a
 * lambda needs an owner and a key. Further tests cover virtual calls, state shared between copies,
 * empty handlers and return values.
 */
#include "framework/messaging/HandlerFunc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Handler = Vudura::HandlerFunc<void(int)>;

struct Listener {
    void OnA(int v) { calls.push_back("A" + std::to_string(v)); }
    void OnB(int v) { calls.push_back("B" + std::to_string(v)); }
    void OnConst(int) const { ++constCalls; }
    std::vector<std::string> calls;
    // Mutable so that the const method can leave a trace of having been called.
    mutable int constCalls = 0;
};

struct Base {
    virtual ~Base() = default;
    virtual void OnVirtual(int v) { last = v; }
    int last = 0;
};
struct Derived : Base {
    // Stores the negated value, so a result of -4 for 4 shows that the override ran and not the
    // base method.
    void OnVirtual(int v) override { last = -v; }
};

int g_freeTotal = 0;
void FreeAdd(int v) { g_freeTotal += v; }
void FreeOther(int) {}

TEST(HandlerFuncTest, IdentityIsOwnerPlusMethodFunctionOrKey) {
    Listener one, two;
    Derived derived;
    struct Pair {
        const char* what;
        Handler a, b;
        bool equal;
    };
    // The keyed pairs carry different lambdas: with the same owner and key they are equal whatever
    // the body does, and a key never equals a method, even when it spells the method's name.
    const Pair kPairs[] = {
        {"same owner and method", {&one, &Listener::OnA}, {&one, &Listener::OnA}, true},
        {"same owner, other method", {&one, &Listener::OnA}, {&one, &Listener::OnB}, false},
        {"other owner, same method", {&one, &Listener::OnA}, {&two, &Listener::OnA}, false},
        {"const method", {&one, &Listener::OnConst}, {&one, &Listener::OnConst}, true},
        {"derived owner, base method", {&derived, &Base::OnVirtual},
         {static_cast<Base*>(&derived), &Base::OnVirtual}, true},
        {"same free function", {&FreeAdd}, {&FreeAdd}, true},
        {"other free function", {&FreeAdd}, {&FreeOther}, false},
        {"same owner and key", {&one, "score", [](int) {}}, {&one, "score", [](int) { FreeOther(0); }}, true},
        {"same owner, other key", {&one, "score", [](int) {}}, {&one, "time", [](int) {}}, false},
        {"other owner, same key", {&one, "score", [](int) {}}, {&two, "score", [](int) {}}, false},
        {"key against method", {&one, "OnA", [](int) {}}, {&one, &Listener::OnA}, false},
        {"null against null", {}, {nullptr}, true},
        {"null against method", {}, {&one, &Listener::OnA}, false},
    };
    for (const auto& p : kPairs) {
        EXPECT_EQ(p.a == p.b, p.equal) << p.what;
        // Equality must not depend on which side a handler stands.
        EXPECT_EQ(p.b == p.a, p.equal) << p.what;
    }
}

TEST(HandlerFuncTest, CallsReachTheBoundTarget) {
    Listener listener;
    Handler(&listener, &Listener::OnA)(1);
    Handler(&listener, &Listener::OnB)(2);
    Handler(&listener, &Listener::OnConst)(3);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"A1", "B2"}));
    EXPECT_EQ(listener.constCalls, 1);

    // A virtual method bound through the base still runs the override.
    Derived derived;
    Handler(static_cast<Base*>(&derived), &Base::OnVirtual)(4);
    EXPECT_EQ(derived.last, -4);

    g_freeTotal = 0;
    const Handler free(&FreeAdd);
    free(5);
    EXPECT_EQ(g_freeTotal, 5);
}

TEST(HandlerFuncTest, CopiesOfAKeyedLambdaShareItsState) {
    // The count lives in state that both copies share: the first call makes it 1 and the copy's
    // call makes it 2. With a state each, the result would be 1.
    Handler counter(nullptr, "count", [n = 0](int) mutable { g_freeTotal = ++n; });
    const Handler copy = counter;
    counter(0);
    copy(0);
    EXPECT_EQ(g_freeTotal, 2);
}

TEST(HandlerFuncTest, NullHandlersAreFalseAndThrowWhenCalled) {
    // Typed null pointers, so that the method and free function constructors are chosen and not
    // the one for nullptr.
    Listener* nobody = nullptr;
    void (*noFunction)(int) = nullptr;
    const Handler kNulls[] = {Handler(), Handler(nullptr), Handler(nobody, &Listener::OnA), Handler(noFunction)};
    for (const auto& h : kNulls) {
        EXPECT_FALSE(h);
        EXPECT_THROW(h(1), std::bad_function_call);
    }
    EXPECT_TRUE(Handler(&FreeAdd));
}

TEST(HandlerFuncTest, ReturnsTheTargetsResult) {
    // A null owner is accepted together with a key, and the handler can be called; with a method,
    // a null owner makes it empty.
    Vudura::HandlerFunc<int(int, int)> add(nullptr, "add", [](int a, int b) { return a + b; });
    EXPECT_EQ(add(2, 3), 5);
}

}  // namespace
