#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/EventSystemMgr.h"
#include "framework/messaging/MessageDef.h"

namespace {

using Vudura::Body;
using Vudura::Object;
using Vudura::ObjectArray;

// Both buses follow the same rules; each case runs on both through these adapters.
struct ArrayBus {
    using Bus = Vudura::EventMsgMgr;
    using Payload = ObjectArray;
    static Payload Make(int v) { return {Object(v)}; }
    static int Read(const Payload& objs) { return objs.at(0).As<int>(); }
    static Object MakeHeart(int v) { return Object(v); }
    static int ReadHeart(const Object& obj) { return obj.As<int>(); }
};
struct BodyBus {
    using Bus = Vudura::EventSystemMgr;
    using Payload = Body;
    static Payload Make(int v) { return Body::ValueFactory(v); }
    static int Read(const Payload& body) { return body.ValueInt(); }
    static Body MakeHeart(int v) { return Body::ValueFactory(v); }
    static int ReadHeart(const Body& body) { return body.ValueInt(); }
};

template <class Traits>
class EventBusTest : public ::testing::Test {
protected:
    using Bus = typename Traits::Bus;
    using Func = typename Bus::EventFunc;
    using Payload = typename Traits::Payload;

    // An owner whose methods log their name and argument.
    struct Listener {
        Listener(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
        void OnEvent(const Payload& p) { m_log.push_back(m_name + std::to_string(Traits::Read(p))); }
        void OnOther(const Payload& p) { m_log.push_back(m_name + "'" + std::to_string(Traits::Read(p))); }
        std::vector<std::string>& m_log;
        std::string m_name;
    };

    void SetUp() override { Vudura::SingletonRegistry::ResetAllForTesting(); }

    Bus& bus() { return Bus::Ins(); }
    bool Send(const std::string& name, int v) { return bus().SendEvent(name, Traits::Make(v)); }
    Func Handler(Listener& l) { return Func(&l, &Listener::OnEvent); }
    // A handler that runs `action` with the bus, then logs its own name.
    template <class F>
    Func Acting(const std::string& name, F action) {
        return Func(this, name, [this, name, action](const Payload& p) {
            action(bus());
            log.push_back(name + std::to_string(Traits::Read(p)));
        });
    }

    std::vector<std::string> log;
    Listener a{log, "a"}, b{log, "b"}, c{log, "c"};
};

using Buses = ::testing::Types<ArrayBus, BodyBus>;
TYPED_TEST_SUITE(EventBusTest, Buses);

TYPED_TEST(EventBusTest, HandlersRunInRegistrationOrderWithTheSameArguments) {
    this->bus().RegisterEvent("CHECK_LEVEL", this->Handler(this->a));
    this->bus().RegisterEvent("CHECK_LEVEL", this->Handler(this->b));
    this->bus().RegisterEvent("CHECK_LEVEL", typename TestFixture::Func(&this->a, &TestFixture::Listener::OnOther));
    this->bus().RegisterEvent("SHOW_LEVELID", this->Handler(this->c));

    EXPECT_TRUE(this->Send("CHECK_LEVEL", 4));
    EXPECT_EQ(this->log, (std::vector<std::string>{"a4", "b4", "a'4"}));
    EXPECT_FALSE(this->Send("check_level", 4));  // names are case-sensitive
    EXPECT_FALSE(this->Send("NOBODY", 1));
    EXPECT_EQ(this->log.size(), 3u);
}

TYPED_TEST(EventBusTest, RegisteringAgainMovesTheHandlerToTheEnd) {
    this->bus().RegisterEvent("E", this->Handler(this->a));
    this->bus().RegisterEvent("E", this->Handler(this->b));
    this->bus().RegisterEvent("E", this->Handler(this->a));
    EXPECT_EQ(this->bus().HandlerCount("E"), 2u);

    this->Send("E", 1);
    EXPECT_EQ(this->log, (std::vector<std::string>{"b1", "a1"}));
}

TYPED_TEST(EventBusTest, RemovingTheLastHandlerForgetsTheName) {
    this->bus().RegisterEvent("E", this->Handler(this->a));
    this->bus().RegisterEvent("E", this->Handler(this->b));

    this->bus().RemoveEvent("E", this->Handler(this->c));      // not registered
    this->bus().RemoveEvent("OTHER", this->Handler(this->a));  // unknown name
    this->bus().RemoveEvent("E", this->Handler(this->a));
    EXPECT_TRUE(this->bus().HasEvent("E"));
    this->bus().RemoveEvent("E", this->Handler(this->b));
    EXPECT_FALSE(this->bus().HasEvent("E"));

    EXPECT_FALSE(this->Send("E", 1));
    EXPECT_TRUE(this->log.empty());
}

TYPED_TEST(EventBusTest, ChangesDuringADispatchTakeEffectFromTheNextOne) {
    using Bus = typename TestFixture::Bus;
    auto& t = *this;
    const auto selfRemover = t.Acting("self", [&](Bus& bus) { bus.RemoveEvent("E", t.Acting("self", [](Bus&) {})); });
    const auto laterRemover = t.Acting("rm", [&](Bus& bus) { bus.RemoveEvent("E", t.Handler(t.b)); });
    const auto adder = t.Acting("add", [&](Bus& bus) { bus.RegisterEvent("E", t.Handler(t.c)); });
    t.bus().RegisterEvent("E", selfRemover);
    t.bus().RegisterEvent("E", laterRemover);
    t.bus().RegisterEvent("E", adder);
    t.bus().RegisterEvent("E", t.Handler(t.b));

    t.Send("E", 1);
    EXPECT_EQ(t.log, (std::vector<std::string>{"self1", "rm1", "add1", "b1"}));

    t.log.clear();
    t.Send("E", 2);
    EXPECT_EQ(t.log, (std::vector<std::string>{"rm2", "add2", "c2"}));
}

TYPED_TEST(EventBusTest, ClearingDuringADispatchLetsItFinish) {
    using Bus = typename TestFixture::Bus;
    this->bus().RegisterEvent("E", this->Acting("clear", [](Bus& bus) { bus.AllRemoveEvent(); }));
    this->bus().RegisterEvent("E", this->Handler(this->a));

    EXPECT_TRUE(this->Send("E", 1));
    EXPECT_EQ(this->log, (std::vector<std::string>{"clear1", "a1"}));
    EXPECT_FALSE(this->Send("E", 2));
}

TYPED_TEST(EventBusTest, NestedSendsRunAtOnce) {
    using Bus = typename TestFixture::Bus;
    this->bus().RegisterEvent("OUTER", this->Handler(this->a));
    this->bus().RegisterEvent("OUTER", this->Acting("relay", [&](Bus&) { this->Send("INNER", 9); }));
    this->bus().RegisterEvent("OUTER", this->Handler(this->b));
    this->bus().RegisterEvent("INNER", this->Handler(this->c));

    this->Send("OUTER", 1);
    EXPECT_EQ(this->log, (std::vector<std::string>{"a1", "c9", "relay1", "b1"}));
}

TYPED_TEST(EventBusTest, AFailingHandlerAbortsTheDispatchAndReachesTheSender) {
    using Payload = typename TestFixture::Payload;
    using Func = typename TestFixture::Func;
    this->bus().RegisterEvent("E", this->Handler(this->a));
    this->bus().RegisterEvent("E", Func(this, "throws", [](const Payload&) { throw std::runtime_error("bad arg"); }));
    this->bus().RegisterEvent("E", this->Handler(this->b));

    EXPECT_THROW(this->Send("E", 1), std::runtime_error);
    EXPECT_EQ(this->log, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(this->bus().HandlerCount("E"), 3u);
}

TYPED_TEST(EventBusTest, HeartSlotHoldsOneCallbackAndSurvivesClearing) {
    this->bus().BroadcastHeart(TypeParam::MakeHeart(0));  // nothing stored: nothing happens

    std::vector<int> first, second;
    this->bus().AddListenerHeart([&](const auto& obj) { first.push_back(TypeParam::ReadHeart(obj)); });
    this->bus().AddListenerHeart([&](const auto& obj) { second.push_back(TypeParam::ReadHeart(obj)); });
    this->bus().RegisterEvent("E", this->Handler(this->a));
    this->bus().AllRemoveEvent();

    EXPECT_FALSE(this->Send("E", 1));
    this->bus().BroadcastHeart(TypeParam::MakeHeart(5));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>{5});
}

TYPED_TEST(EventBusTest, NullHandlersAreNotRegistered) {
    this->bus().RegisterEvent("E", typename TestFixture::Func());
    EXPECT_FALSE(this->bus().HasEvent("E"));
    EXPECT_FALSE(this->Send("E", 1));
}

TEST(EventMsgMgrTest, ArgumentsAreReadByPosition) {
    Vudura::SingletonRegistry::ResetAllForTesting();
    auto& bus = Vudura::EventMsgMgr::Ins();
    std::vector<float> material;
    bus.RegisterEvent(Vudura::MessageDef::CHANGE_MATERIAL,
                      Vudura::EventFunc(nullptr, "material", [&](const ObjectArray& objs) {
                          for (const Object& o : objs) material.push_back(o.As<float>());
                      }));
    EXPECT_TRUE(bus.SendEvent("CHANGE_MATERIAL", {0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(material, (std::vector<float>{0.1f, 0.2f, 0.3f}));

    // Unboxing a wrong type is the handler's failure, and it reaches the sender.
    EXPECT_THROW(bus.SendEvent("CHANGE_MATERIAL", {1, 2, 3}), Vudura::BadCast);
    bool ranWithNoArguments = false;
    bus.RegisterEvent(Vudura::MessageDef::ADD_TIME, Vudura::EventFunc(nullptr, "add", [&](const ObjectArray& objs) {
                          ranWithNoArguments = objs.empty();
                      }));
    EXPECT_TRUE(bus.SendEvent(Vudura::MessageDef::ADD_TIME));
    EXPECT_TRUE(ranWithNoArguments);
}

}  // namespace
