/*
 * Checks the message queue as an engine component: how Ins() follows the component's life, and how
 * Engine::Step drives delivery. Messages sent with SendAsynLocalMsg wait for the next step, while
 * SendSyncLocalMsg delivers within the call. The fixture's engine must exist before the objects
 * are created, and the handlers put what they receive into one list.
 */
#include "framework/messaging/LocalMsgMgrBehaviour.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/messaging/LocalMsgIdConstants.h"

namespace {

using Vudura::LocalMsgHandler;
using Vudura::LocalMsgMgrBehaviour;
using Vudura::Object;

constexpr int KEY = Vudura::LocalMsgIdConstants::SOUND_EFFECT_VOLUMN_CHANGED;
constexpr float FRAME = 1.f / 60.f;

class LocalMsgMgrBehaviourTest : public ::testing::Test {
protected:
    // Records each body as text. The body "bad" throws before it is recorded, so a failed message
    // leaves no trace in received.
    LocalMsgHandler Collecting() {
        return LocalMsgHandler(this, "collect", [this](int, const Object& body) {
            if (body.ToString() == "bad") throw std::runtime_error("unreadable volume");
            received.push_back(body.ToString());
        });
    }

    engine::Engine engine;
    std::vector<std::string> received;
};

TEST_F(LocalMsgMgrBehaviourTest, InsFollowsTheLiveComponent) {
    EXPECT_EQ(LocalMsgMgrBehaviour::Ins(), nullptr);
    engine::GameObject* global = engine::GameObject::Create("GlobalMgr");
    auto* queue = global->AddComponent<LocalMsgMgrBehaviour>();
    EXPECT_EQ(LocalMsgMgrBehaviour::Ins(), queue);

    queue->RegLocalMsgHandler(KEY, Collecting());
    // Leaves a message waiting while its component is destroyed, so the step below has to cope
    // with both.
    queue->SendAsynLocalMsg(KEY, 0.5f);
    engine::Destroy(global);
    // The destruction is carried out by the end of this step, after which Ins() must be null.
    engine.Step(FRAME);
    EXPECT_EQ(LocalMsgMgrBehaviour::Ins(), nullptr);
}

TEST_F(LocalMsgMgrBehaviourTest, QueuedMessagesArriveDuringTheNextFrame) {
    engine::GameObject* global = engine::GameObject::Create("GlobalMgr");
    global->AddComponent<LocalMsgMgrBehaviour>();
    LocalMsgMgrBehaviour::Ins()->RegLocalMsgHandler(KEY, Collecting());

    LocalMsgMgrBehaviour::Ins()->SendAsynLocalMsg(KEY, 0.25f);
    LocalMsgMgrBehaviour::Ins()->SendAsynLocalMsg(KEY, 0.75f);
    EXPECT_TRUE(received.empty());
    engine.Step(FRAME);
    // The bodies were sent as floats and are compared through ToString, in the order they were
    // sent.
    EXPECT_EQ(received, (std::vector<std::string>{"0.25", "0.75"}));

    LocalMsgMgrBehaviour::Ins()->SendSyncLocalMsg(KEY, 1.f);
    EXPECT_EQ(received.back(), "1");
}

// The exception does not leave Step: it is logged as an error. The message behind the failing one
// is delivered a step later, and the failing one is not tried again.
TEST_F(LocalMsgMgrBehaviourTest, AFailingHandlerIsLoggedAndTheRestWaitOneFrame) {
    engine::GameObject* global = engine::GameObject::Create("GlobalMgr");
    auto* queue = global->AddComponent<LocalMsgMgrBehaviour>();
    queue->RegLocalMsgHandler(KEY, Collecting());
    queue->SendAsynLocalMsg(KEY, "bad");
    queue->SendAsynLocalMsg(KEY, 0.5f);

    engine::ScopedLogCapture log;
    engine.Step(FRAME);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unreadable volume"));
    EXPECT_TRUE(received.empty());
    engine.Step(FRAME);
    EXPECT_EQ(received, std::vector<std::string>{"0.5"});
}

// The second component has taken over Ins() by the time the first is destroyed. Removing the older
// one must not clear a pointer that now belongs to the newer.
TEST_F(LocalMsgMgrBehaviourTest, DestroyingAnOlderComponentKeepsTheNewerOneReachable) {
    engine::GameObject* first = engine::GameObject::Create("Old");
    first->AddComponent<LocalMsgMgrBehaviour>();
    engine::GameObject* second = engine::GameObject::Create("New");
    auto* newer = second->AddComponent<LocalMsgMgrBehaviour>();
    engine::Destroy(first);
    engine.Step(FRAME);
    EXPECT_EQ(LocalMsgMgrBehaviour::Ins(), newer);
}

}  // namespace
