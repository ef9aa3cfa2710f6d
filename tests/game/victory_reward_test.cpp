/*
 * Sends the reward popup its amounts and its guide text over the event bus, checks which parts it
 * shows, then closes it through the exit button.
 */
#include "engine/ui/Text.h"
#include "framework/messaging/EventMsgMgr.h"
#include "victory_fixture.h"

namespace {

using victory_test::VictoryScreenTest;

const std::string VIEW = "Main/Canvas3/GameRewardView/Window";

TEST_F(VictoryScreenTest, TheRewardPopupShowsOnlyTheNonZeroRewardsAndClosesOnExit) {
    Vudura::VelmarFacade::Ins().SendNotification("SHOW_GAME_REWARD_VIEW");
    Step(0.5f);
    auto& bus = Vudura::EventMsgMgr::Ins();
    // The rearrange amount comes first and the gold finger amount second, so 0 and 3 must hide one
    // and show the other.
    bus.SendEvent(Vudura::MessageDef::CHANGE_REWARDVIEW_TEXT, Vudura::ObjectArray{Vudura::Object(0), Vudura::Object(3)});
    EXPECT_FALSE(Active(VIEW + "/RearrangeRewardObject"));
    EXPECT_TRUE(Active(VIEW + "/GoldfingerRewardObject"));
    EXPECT_EQ(Object(VIEW + "/GoldfingerRewardObject/GoldFingerText")->GetComponent<engine::Text>()->text(), "3");

    bus.SendEvent(Vudura::MessageDef::REFRESH_GUIDER_CONTENT,
                  Vudura::ObjectArray{Vudura::Object(false), Vudura::Object(std::string("Open the box"))});
    EXPECT_FALSE(Active(VIEW + "/ExitSlot/ExitBtn"));
    EXPECT_EQ(Object(VIEW + "/GuideText")->GetComponent<engine::Text>()->text(), "Open the box");

    // The tap below goes to a screen position, so the exit button, hidden by the false above, has
    // to be shown again first.
    bus.SendEvent(Vudura::MessageDef::REFRESH_GUIDER_CONTENT,
                  Vudura::ObjectArray{Vudura::Object(true), Vudura::Object(std::string(""))});
    Tap(VIEW + "/ExitSlot/ExitBtn");
    EXPECT_EQ(notifications, std::vector<std::string>{"HIDE_GAME_REWARD_VIEW"});
    EXPECT_FALSE(Shown(1064));
}

}  // namespace
