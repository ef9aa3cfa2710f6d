/*
 * Checks how the facade delivers named notifications to mediators and commands, and how it hands a
 * proxy's network handlers over and takes them back. A test registers recorders through the
 * facade, sends a name and compares g_log with the order it expects, so the log's order is the
 * main evidence. Registering and removing mediators also writes to g_log, which is why tests clear
 * it just before the send they care about. Commands and the fake network keep lists of their own.
 * The facade is a singleton, so the fixture resets the registry around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/messaging/BadCast.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/Notification.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/mvc/VelmarMediator.h"
#include "framework/mvc/VelmarNetProxy.h"

using namespace Vudura;

namespace {

// What every handler of a test writes: "<mediator>:<name>" in the order things ran.
std::vector<std::string> g_log;

// A mediator whose hooks register handlers for the names it is given; each handler logs and
// then runs the action the test put under that name, if any.
class Recorder : public VelmarMediator {
public:
    // The names are just stored here. They become handlers in OnLocalRegister, so the same object
    // gets them back when it is registered again after a removal.
    Recorder(std::string name, std::vector<std::string> names)
        : VelmarMediator(std::move(name)), m_names(std::move(names)) {}

    // One action serves all tags of this recorder, whatever name was sent. It runs after the log
    // entry is written, so the entry stands even when the action throws.
    std::function<void(const Body*)> onNotify;
    int removed0 = 0;

    using VelmarMediator::RegNotifyHandler;
    // The handler's identity is this recorder plus the tag, not the lambda. A second Handler("X")
    // therefore equals the first and can be passed to UnregNotifyHandler to take it off.
    NotifyHandler Handler(const std::string& tag) {
        return NotifyHandler(this, tag, [this, tag](const Body* body) {
            g_log.push_back(GetMediatorName() + ":" + tag);
            if (onNotify) onNotify(body);
        });
    }

protected:
    void OnLocalRegister() override {
        g_log.push_back(GetMediatorName() + ":OnLocalRegister");
        // The facade reads the interests after this hook, so names added here are observed. A name
        // first added after registration is not.
        for (const std::string& name : m_names) RegNotifyHandler(name, Handler(name));
    }
    void OnRemove0() override {
        ++removed0;
        // The number of interests still listed goes into the entry, so a test can see that the
        // handler lists were emptied before this hook ran.
        g_log.push_back(GetMediatorName() + ":OnRemove0(" + std::to_string(ListNotificationInterests().size()) + ")");
    }

private:
    std::vector<std::string> m_names;
};

// Gives each test an empty facade and log, so short names such as "A" can be used again from test
// to test.
class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAllForTesting();
        g_log.clear();
    }
    void TearDown() override { SingletonRegistry::ResetAllForTesting(); }

    // Throws if the name is taken. The returned pointer keeps the recorder alive for the test
    // after the facade has removed it.
    std::shared_ptr<Recorder> Add(const std::string& name, std::vector<std::string> names) {
        auto m = std::make_shared<Recorder>(name, std::move(names));
        facade().RegisterMediator(m);
        return m;
    }
    // Asked for afresh at each use, because a reset in the middle of a test would leave a stored
    // reference pointing at the old instance.
    static VelmarFacade& facade() { return VelmarFacade::Ins(); }
};

}  // namespace

TEST_F(FacadeTest, InterestsAreReadAfterTheRegisterHooksAndNamesAreUnique) {
    auto a = Add("A", {"PING"});
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:OnLocalRegister"}));
    facade().SendNotification("PING");
    EXPECT_EQ(g_log.back(), "A:PING") << "handlers added in the hooks are reachable";
    EXPECT_TRUE(facade().HasMediator("A"));
    EXPECT_EQ(facade().RetrieveMediator<Recorder>("A"), a);
    EXPECT_EQ(facade().RetrieveMediator<Recorder>("Nobody"), nullptr);

    try {
        Add("A", {"PING"});
        FAIL() << "a second mediator under a taken name is refused";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "MediatorName=A Already Register!");
    }
    // Cleared so that nothing the refused registration may have logged enters the comparison.
    g_log.clear();
    facade().SendNotification("PING");
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:PING"})) << "the refused one observes nothing";
}

TEST_F(FacadeTest, ObserverAddedDuringAWalkIsReachedInThatWalk) {
    auto a = Add("A", {"N"});
    // Declared outside the action so that Late stays alive after the action returns. It also
    // serves as the flag that stops a second Add, which would throw because the name is taken.
    std::shared_ptr<Recorder> late;
    a->onNotify = [&](const Body*) {
        if (!late) late = Add("Late", {"N"});
    };
    facade().SendNotification("N");
    // Late's hook entry stands between A:N and Late:N, so it joined while A was being served. A
    // walk over a list copied at the start would have ended at A:N.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:OnLocalRegister", "A:N", "Late:OnLocalRegister", "Late:N"}));
}

TEST_F(FacadeTest, ObserverRemovedDuringAWalkShiftsTheLaterOnesDown) {
    struct Case {
        const char* remover;
        const char* victim;
        std::vector<std::string> heard;
        const char* what;
    };
    // The walk goes by position in a live list. With A, B, C at 0, 1, 2 and A removing itself at
    // 0, B moves to 0 and C to 1; the walk goes on to 1, so C is heard and B is passed over. When
    // B at 1 removes A, C drops to 1 and the walk, now at 2, is past the end.
    const Case cases[] = {
        {"A", "B", {"A:N", "C:N"}, "a later observer removed before its turn is not reached"},
        {"A", "A", {"A:N", "C:N"}, "an observer removing itself makes the next one lose its turn"},
        {"B", "A", {"A:N", "B:N"}, "removing an earlier one makes the next one lose its turn"},
        {"C", "A", {"A:N", "B:N", "C:N"}, "removing an earlier one from the last place skips nothing"},
    };
    for (const Case& c : cases) {
        // The names A, B and C are used again by each case, so the facade must start empty or the
        // second case would be refused.
        SingletonRegistry::ResetAllForTesting();
        // A braced list is evaluated from left to right, so the observers stand in the order A, B,
        // C that the cases rely on.
        std::shared_ptr<Recorder> by[3] = {Add("A", {"N"}), Add("B", {"N"}), Add("C", {"N"})};
        // The action takes its own copy of the victim's name. The remover's letter gives its place
        // in the array, 'B' - 'A' being 1.
        const std::string victim = c.victim;
        by[c.remover[0] - 'A']->onNotify = [victim](const Body*) { facade().RemoveMediator(victim); };
        g_log.clear();
        facade().SendNotification("N");
        // The removal writes an OnRemove0 entry in the middle of the walk. Keeping just the
        // entries that end in ":N" leaves the deliveries.
        std::erase_if(g_log, [](const std::string& line) { return !line.ends_with(":N"); });
        EXPECT_EQ(g_log, c.heard) << c.what;
    }
}

TEST_F(FacadeTest, RemovedMediatorRunsItsRemoveHooksAndHearsNothingMore) {
    auto a = Add("A", {"N", "X"});
    // Dropping X's only handler takes X off the interests, yet the facade still observes X for A.
    a->UnregNotifyHandler("X", a->Handler("X"));
    EXPECT_EQ(a->ListNotificationInterests(), (std::vector<std::string>{"N"}));

    g_log.clear();
    std::shared_ptr<IMediator> removed = facade().RemoveMediator("A");
    EXPECT_EQ(removed, a);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:OnRemove0(0)"})) << "lists cleared, then OnRemove0";
    EXPECT_FALSE(facade().HasMediator("A"));
    // Removing a name that is not registered gives null and does not throw.
    EXPECT_EQ(facade().RemoveMediator("A"), nullptr);

    // Registered again, its hooks list N and X; neither may now be heard twice through the
    // stale observation of X.
    facade().RegisterMediator(a);
    // Drops the entry that the second registration's hook has just written.
    g_log.clear();
    facade().SendNotification("X");
    facade().SendNotification("N");
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:X", "A:N"}));
    facade().RemoveMediator("A");
    g_log.clear();
    facade().SendNotification("X");
    EXPECT_TRUE(g_log.empty()) << "a removed mediator is not reached through any name it once had";
}

TEST_F(FacadeTest, MediatorHandlersRunInOrderWithTheSameBody) {
    auto a = Add("A", {"N"});
    // The body lives only while its notification is handled, so it is looked at then.
    const Body* first = nullptr;
    // The comparison is made inside the handler and only its result is kept, since the pointer
    // means nothing once the notification is over.
    std::vector<bool> sameAsFirst;
    std::vector<int> values;
    a->onNotify = [&](const Body* body) {
        // An empty vector marks the first call of a pass, so clearing it before the second send
        // makes the capture start again.
        if (sameAsFirst.empty()) first = body;
        sameAsFirst.push_back(body == first);
        if (body) values.push_back(body->ValueInt());
    };
    // The tag need not match the name it is registered under: this handler listens to N but logs
    // "A:second", which tells it apart from the hook's own handler.
    NotifyHandler second = a->Handler("second");
    a->RegNotifyHandler("N", second);
    a->RegNotifyHandler("N", second);
    g_log.clear();
    facade().SendNotification("N", Body::ValueFactory(7), "kind");
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:N", "A:second", "A:second"})) << "duplicates each run";
    EXPECT_EQ(values, (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(sameAsFirst, (std::vector<bool>{true, true, true}));

    sameAsFirst.clear();
    values.clear();
    facade().SendNotification("N");
    // With no body, first becomes null and the later pointers equal it, so the three entries are
    // still true.
    EXPECT_EQ(sameAsFirst, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(first, nullptr) << "no body reaches the handlers as null";
    EXPECT_TRUE(values.empty());
}

TEST_F(FacadeTest, HandlerAddedDuringHandlingRunsInTheSamePass) {
    auto a = Add("A", {"N"});
    bool added = false;
    a->onNotify = [&](const Body*) {
        // The added handler runs this same action. Without the flag it would register another one
        // each time it ran, and the pass would never end.
        if (added) return;
        added = true;
        a->RegNotifyHandler("N", a->Handler("added"));
    };
    g_log.clear();
    facade().SendNotification("N");
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:N", "A:added"}));
}

TEST_F(FacadeTest, NameWhoseLastHandlerWentStaysObservedUntilReRegistration) {
    auto a = Add("A", {"N"});
    // A freshly built handler with the same owner and tag counts as the one the hook registered,
    // so this empties the list for N.
    a->UnregNotifyHandler("N", a->Handler("N"));
    a->RegNotifyHandler("N", a->Handler("fresh"));
    EXPECT_TRUE(a->ListNotificationInterests().empty()) << "the empty list kept the name from being listed again";
    g_log.clear();
    facade().SendNotification("N");
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:fresh"})) << "the facade still observes N for A";

    // A name first added after registration is not delivered.
    a->RegNotifyHandler("LATE", a->Handler("LATE"));
    // The registration above does not write to the log, but the earlier send did, so its entry has
    // to go first.
    g_log.clear();
    facade().SendNotification("LATE");
    EXPECT_TRUE(g_log.empty());

    // After a re-registration only the names of the hooks are interests; N's handler "fresh"
    // was cleared by the removal.
    facade().RemoveMediator("A");
    facade().RegisterMediator(a);
    // Given no handler, the call leaves nothing behind for N, not even the handler that the hook
    // has just put back.
    a->UnregNotifyHandler("N");
    g_log.clear();
    facade().SendNotification("N");
    EXPECT_TRUE(g_log.empty());
}

TEST_F(FacadeTest, FailingHandlerEndsTheWalkAndReachesTheSender) {
    auto a = Add("A", {"N"});
    auto b = Add("B", {"N"});
    a->onNotify = [](const Body*) { throw std::runtime_error("boom"); };
    g_log.clear();
    // The exception reaches the caller of SendNotification. B was registered after A, so its turn
    // never comes.
    EXPECT_THROW(facade().SendNotification("N"), std::runtime_error);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:N"}));
}

namespace {

// The facade creates the instances and the test never holds one, so the counts are static. They
// outlast a test, which is why the test resets them first.
struct CountingCommand : ICommand {
    static inline int made = 0;
    static inline std::vector<std::string> ran;
    CountingCommand() { ++made; }
    // The type is optional: a notification GO of type t is recorded as "GO:t", and one without a
    // type as "GO".
    void Execute(const Notification& n) override { ran.push_back(n.Name() + (n.Type() ? ":" + *n.Type() : "")); }
};

}  // namespace

TEST_F(FacadeTest, CommandsRunAFreshInstancePerNotificationAmongTheObservers) {
    CountingCommand::made = 0;
    CountingCommand::ran.clear();
    Add("A", {"GO"});
    facade().RegisterCommand<CountingCommand>("GO");
    facade().RegisterCommand<CountingCommand>("GO");
    EXPECT_TRUE(facade().HasCommand("GO"));
    auto b = Add("B", {"GO"});
    // B logs how many commands have run by its turn. "after:1" on the first send shows that the
    // command, registered before B, ran ahead of it.
    b->onNotify = [](const Body*) { g_log.push_back("after:" + std::to_string(CountingCommand::ran.size())); };
    g_log.clear();
    facade().SendNotification("GO", std::nullopt, "t");
    facade().SendNotification("GO");
    EXPECT_EQ(CountingCommand::made, 2) << "one command per notification, though registered twice";
    EXPECT_EQ(CountingCommand::ran, (std::vector<std::string>{"GO:t", "GO"}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:GO", "B:GO", "after:1", "A:GO", "B:GO", "after:2"}))
        << "the command runs in its place among the observers";
    facade().RemoveCommand("GO");
    EXPECT_FALSE(facade().HasCommand("GO"));
    facade().SendNotification("GO");
    EXPECT_EQ(CountingCommand::made, 2);
}

namespace {

// Writes the calls down as text and keeps no handler. The word "typed" marks a call that came with
// a message type, and "null" one whose handler was empty.
struct FakeNet : INetMsgHandlerRegistry {
    std::vector<std::string> calls;
    void RegNetMsgHandler(std::optional<std::type_index> type, int main, int sub, NetMsgHandler handler) override {
        calls.push_back("reg " + std::to_string(main) + "/" + std::to_string(sub) + (type ? " typed" : "") +
                        (handler ? "" : " null"));
    }
    void UnregNetMsgHandler(int main, int sub, const NetMsgHandler&) override {
        calls.push_back("unreg " + std::to_string(main) + "/" + std::to_string(sub));
    }
};

// Serves purely as the type argument of a typed registration; no object of it is made.
struct Record {};

class LoginProxy : public VelmarNetProxy {
public:
    explicit LoginProxy(FakeNet* net) : VelmarNetProxy("LoginProxy", net) {
        // 2/5 is recorded before 1/3 on purpose: the network later receives 1/3 first, so the
        // order of these calls is not the order of the hand-over.
        RegNetMsgHandler(2, 5, NetMsgHandler(this, "a", [](const Vudura::Object&, std::int64_t) {}));
        RegNetMsgHandler<Record>(1, 3, NetMsgHandler(this, "b", [](const Vudura::Object&, std::int64_t) {}));
    }
};

}  // namespace

TEST_F(FacadeTest, NetProxyHandsItsHandlersToTheNetworkWhileRegistered) {
    // Declared before the proxy that holds its address, so it is destroyed after the test's own
    // pointer to the proxy.
    FakeNet net;
    auto proxy = std::make_shared<LoginProxy>(&net);
    EXPECT_TRUE(net.calls.empty()) << "handlers are only recorded until the proxy is registered";
    EXPECT_EQ(VelmarNetProxy::MsgKey(2, 5), 30005);
    // A pair of numbers takes one handler. The second is refused although its key "c" differs from
    // the first one's "a".
    EXPECT_THROW(
        proxy->RegNetMsgHandler(2, 5, NetMsgHandler(proxy.get(), "c", [](const Vudura::Object&, std::int64_t) {})),
        std::invalid_argument);

    facade().RegisterProxy(proxy);
    EXPECT_EQ(net.calls, (std::vector<std::string>{"reg 1/3 typed", "reg 2/5"}));
    EXPECT_TRUE(facade().HasProxy("LoginProxy"));
    EXPECT_EQ(facade().RetrieveProxy<LoginProxy>("LoginProxy"), proxy);
    // A name that exists but holds another type throws BadCast, while a name that is not there
    // gives null, as RetrieveMediator shows above.
    EXPECT_THROW(facade().RetrieveProxy<Recorder>("LoginProxy"), BadCast);
    try {
        facade().RegisterProxy(std::make_shared<LoginProxy>(&net));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ProxyName=LoginProxy Already Register!");
    }

    net.calls.clear();
    EXPECT_EQ(facade().RemoveProxy("LoginProxy"), proxy);
    EXPECT_EQ(net.calls, (std::vector<std::string>{"unreg 1/3", "unreg 2/5"}));
    // The removal empties the proxy's own record too, and LoginProxy fills that record nowhere but
    // in its constructor.
    EXPECT_TRUE(proxy->NetHandlers().empty());
    EXPECT_EQ(facade().RemoveProxy("LoginProxy"), nullptr);
}
