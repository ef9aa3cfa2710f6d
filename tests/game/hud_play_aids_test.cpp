#include <cmath>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/AudioClip.h"
#include "engine/res/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/BoardAutoPlayer.h"
#include "game/core/AduioPathConstant.h"
#include "game/core/Card3D.h"
#include "hud_screens_fixture.h"

namespace hudtest {
namespace {

using game::AduioPathConstant;
using game::Card3D;
using game::TestGameMainUIView;

// A cross of six blocks round a seventh, with one more on an arm: the middle block (picture 1)
// can be reached by no tap from any side until a neighbour goes, yet with its partner it is the
// earliest pair in board order. Two hints.
//   0 middle (1)   1 left (2)   2 right (3)   3 below (1)   4 above (2)   5 front (3)
//   6 back (4)     7 right of the right arm (4)
const char* const CROSS_LEVEL = R"([
{"id":1,"tipCount":2,"shapePos":[[4,4,2],[2,4,2],[6,4,2],[4,2,2],[4,6,2],[4,4,0],[4,4,4],[8,4,2]],"shapePosColor":[1,2,3,1,2,3,4,4]}
])";

class HudPlayAidsTest : public HudScreensTest {
protected:
    // Leaves the player exactly this many gold fingers, stored and shown.
    void SetFingers(int finger) {
        auto& records = game::LocalDataMgr::Ins();
        records.ChangeGoldFingerNum(finger - records.GetPropNumRecordItem().iEliminateNum);
        Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::UPDATE_PROP_NUM_DISPLAY);
    }
    int StoredFingers() const { return game::LocalDataMgr::Ins().GetPropNumRecordItem().iEliminateNum; }

    Card3D* Card(size_t i) const { return Board()->CardOf(Board()->List_AllCard[i].Get()); }
    // A tap where the game's own ray pick reaches the block.
    void TapBlock(const Card3D* card) {
        ASSERT_NE(card, nullptr);
        const std::optional<glm::vec2> at = game::RayCastHitControl::PickPoint(*card);
        ASSERT_TRUE(at.has_value()) << card->gameObject()->GetName() << " cannot be reached";
        engine::InputInjector::Tap(*at);
        engine.StepFrames(4, DT);
    }
    void PressKey(engine::KeyCode key) {
        engine::InputInjector::KeyDown(key);
        engine.Step(DT);
        engine::InputInjector::KeyUp(key);
        engine.StepFrames(2, DT);
    }

    // The text of a part of the in-game screen, shown or not.
    std::string TextOf(const std::string& part) const {
        engine::GameObject* object = HudPart(part);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    std::string FillSprite() const {
        auto* fill = Object(HUD + "Top/TimeSlider/FillArea/Fill")->GetComponent<engine::Image>();
        return fill->sprite() ? fill->sprite()->GetPath() : "";
    }
    static bool Playing(const char* clip) {
        for (engine::AudioSource* source : Vudura::AudioSourceMgrBehaviour::Ins()->UsedAudioSources())
            if (source->clip() && source->clip()->GetPath() == clip && source->isPlaying()) return true;
        return false;
    }
    bool HintInteractable() const { return Object(HUD + "Buttom/HintBtn")->GetComponent<engine::Button>()->interactable(); }
    engine::GameObject* FloatLayer() const { return Object(HUD + "FloatLayer"); }
};

std::string Seconds(int s) { return std::to_string(s) + " s"; }

TEST_F(HudPlayAidsTest, TheClockShowsItsSecondsAndWarnsInTheLastTenWithARedBarAPulseAndOneTickASecond) {
    StartLevel(1);
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(ALL_TIME)});
    EXPECT_EQ(TextOf("Top/TimeText"), Seconds(180)) << "a new time shows at once";
    engine.StepSeconds(1.55f, DT);
    EXPECT_EQ(TextOf("Top/TimeText"), Seconds(int(std::floor(hud->iCurTime))));
    EXPECT_EQ(TextOf("Top/TimeText"), Seconds(178));
    EXPECT_EQ(FillSprite(), TestGameMainUIView::TIME_FILL_SPRITE);
    EXPECT_FALSE(hud->ClockWarning());

    // From 12 s: two quiet seconds, then three seconds below ten with a tick each.
    bus.SendEvent(Vudura::MessageDef::CHANGE_TIME, {Vudura::Object(12)});
    engine::Transform* seconds = Object(HUD + "Top/TimeText")->transform();
    int ticks = 0;
    bool wasPlaying = false;
    float largestScale = 1.0f;
    for (float t = 0.0f; t < 4.5f; t += DT) {
        engine.Step(DT);
        const bool playing = Playing(AduioPathConstant::ADUIO_TICK_PATH);
        if (playing && !wasPlaying) {
            ++ticks;
            EXPECT_LT(hud->iCurTime, TestGameMainUIView::WARN_TIME) << "a tick above ten seconds";
        }
        wasPlaying = playing;
        if (hud->iCurTime < TestGameMainUIView::WARN_TIME) largestScale = std::max(largestScale, seconds->localScale().x);
    }
    // 12 -> 7.5: the seconds 9, 8 and 7 each ticked once (not once a timer tick).
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(hud->ClockWarning());
    EXPECT_EQ(FillSprite(), TestGameMainUIView::TIME_FILL_WARN_SPRITE);
    EXPECT_EQ(TextOf("Top/TimeText"), Seconds(7));
    const glm::vec4 red = Object(HUD + "Top/TimeText")->GetComponent<engine::Text>()->color();
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.5f);
    EXPECT_GT(largestScale, 1.1f) << "the seconds pulse with each tick";

    // A cleared pair's time brings the clock back above ten: the warning ends, without a tick.
    game::DynamicData::Ins().SetAllTime(200);
    bus.SendEvent(Vudura::MessageDef::ADD_TIME);
    EXPECT_FALSE(hud->ClockWarning());
    EXPECT_EQ(FillSprite(), TestGameMainUIView::TIME_FILL_SPRITE);
    EXPECT_EQ(TextOf("Top/TimeText"), Seconds(int(std::floor(hud->iCurTime))));
}

TEST_F(HudPlayAidsTest, AClearedPairFloatsItsTimeUpFromWhereItWas) {
    StartLevel(1);  // pictures 1 2 1 2 in a row
    ASSERT_EQ(FloatLayer()->childCount(), 0);
    Card3D* a = Card(0);
    Card3D* c = Card(2);
    const glm::vec2 pairPoint =
        (*game::RayCastHitControl::PickPoint(*a) + *game::RayCastHitControl::PickPoint(*c)) * 0.5f;
    TapBlock(a);
    TapBlock(c);
    ASSERT_EQ(Board()->List_AllCard.size(), 2u) << "the pair went";

    ASSERT_EQ(FloatLayer()->childCount(), 1);
    engine::GameObject* bonus = FloatLayer()->GetChild(0);
    // 180 s a level: a pair gives back 4.5 s.
    EXPECT_EQ(bonus->GetComponent<engine::Text>()->text(), "+4.5 s");
    const glm::vec2 born = engine::RectTransform::Of(bonus)->GetScreenRect().Centre();
    // Within a block of the pair's middle (blocks are about 60 pixels across here).
    EXPECT_LT(glm::distance(born, pairPoint), 60.0f) << born.x << "," << born.y;

    engine.StepSeconds(0.8f, DT);
    ASSERT_EQ(FloatLayer()->childCount(), 1);
    const glm::vec2 later = engine::RectTransform::Of(bonus)->GetScreenRect().Centre();
    EXPECT_GT(later.y, born.y + 40.0f) << "it floats up";
    EXPECT_LT(bonus->GetComponent<engine::Text>()->color().a, 1.0f) << "and fades";
    engine.StepSeconds(0.6f, DT);
    EXPECT_EQ(FloatLayer()->childCount(), 0) << "and is gone";
}

TEST_F(HudPlayAidsTest, AWrongPairShakesTheFirstBlockWithASoftSound) {
    StartLevel(1);
    Card3D* first = Card(0);   // picture 1
    Card3D* second = Card(1);  // picture 2
    TapBlock(first);
    EXPECT_FALSE(Playing(AduioPathConstant::ADUIO_WRONG_PATH)) << "a first pick is no refusal";
    TapBlock(second);
    EXPECT_TRUE(Playing(AduioPathConstant::ADUIO_WRONG_PATH));
    EXPECT_EQ(Control()->FirstSelected(), second->Body()) << "the second block is the selection now";

    float largest = 0.0f;
    for (float t = 0.0f; t < Card3D::REFUSED_SHAKE_SECONDS; t += DT) {
        engine.Step(DT);
        largest = std::max(largest, glm::length(first->transform()->localEulerAngles()));
    }
    EXPECT_GT(largest, 2.0f) << "the first block shook";
    engine.StepSeconds(0.2f, DT);
    EXPECT_LT(glm::length(first->transform()->localEulerAngles()), 1e-3f) << "and stands upright again";
    EXPECT_EQ(Board()->List_AllCard.size(), 4u);
}

TEST_F(HudPlayAidsTest, TheGoldFingerGlowsWhileArmedAndIsSpentOnlyWhenItTakesAPair) {
    StartLevel(1);
    SetFingers(2);
    engine::GameObject* glow = HudPart("Buttom/GoldFingerGlow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(HudPart("Buttom/GoldFingerTip")->activeSelf());

    Tap(HUD + "Buttom/GoldFingerBtn", 0.0f);
    EXPECT_TRUE(game::DynamicData::Ins().bIsGoldFinger());
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(HudPart("Buttom/GoldFingerTip")->activeSelf());
    EXPECT_EQ(TextOf("Buttom/GoldFingerTip"), "tap a cube: its pair goes too");
    EXPECT_EQ(StoredFingers(), 2) << "arming costs nothing";
    EXPECT_EQ(TextOf("Buttom/GoldFingerBtn/Badge/FingerCountText"), "2");

    // A second press puts it away unused.
    Tap(HUD + "Buttom/GoldFingerBtn", 0.0f);
    EXPECT_FALSE(game::DynamicData::Ins().bIsGoldFinger());
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(HudPart("Buttom/GoldFingerTip")->activeSelf());
    EXPECT_EQ(StoredFingers(), 2);
    for (const auto& block : Board()->List_AllCard)
        EXPECT_LT(glm::length(block->transform()->localEulerAngles()), 1e-4f) << "the shaking stopped";

    // Armed again, it acts on the next tap: the block and its pair go, and only now is it spent.
    Tap(HUD + "Buttom/GoldFingerBtn", 0.0f);
    ASSERT_TRUE(game::DynamicData::Ins().bIsGoldFinger());
    EXPECT_EQ(StoredFingers(), 2);
    Card3D* picked = Card(1);  // picture 2, its pair is block 3
    TapBlock(picked);
    EXPECT_EQ(Board()->List_AllCard.size(), 2u);
    EXPECT_FALSE(game::DynamicData::Ins().bIsGoldFinger());
    EXPECT_EQ(StoredFingers(), 1);
    EXPECT_EQ(hud->iFingerCount, 1);
    EXPECT_EQ(TextOf("Buttom/GoldFingerBtn/Badge/FingerCountText"), "1");
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(HudPart("Buttom/GoldFingerTip")->activeSelf());

    // Armed and then the settings popup: put away, nothing spent.
    Tap(HUD + "Buttom/GoldFingerBtn", 0.0f);
    ASSERT_TRUE(game::DynamicData::Ins().bIsGoldFinger());
    Tap(HUD + "Top/SettingBtn");
    EXPECT_FALSE(game::DynamicData::Ins().bIsGoldFinger());
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_EQ(StoredFingers(), 1);
}

TEST_F(HudPlayAidsTest, AHintShowsAPairATapCanPickUpToTheLevelsTipCount) {
    game::DynamicData::Ins().LoadFromText(CROSS_LEVEL, "cross level");
    StartLevel(1);
    ASSERT_EQ(Board()->List_AllCard.size(), 8u);
    ASSERT_FALSE(game::RayCastHitControl::PickPoint(*Card(0)).has_value()) << "the middle block is hidden";
    EXPECT_EQ(hud->HintsLeft(), 2) << "the level's tip count";
    EXPECT_EQ(TextOf("Buttom/HintBtn/Badge/HintCountText"), "2");
    EXPECT_TRUE(HintInteractable());

    // Each hint: two blocks of one picture that the game's own pick reaches from here; a tap on
    // each clears them. One by the button, one by the H key.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 0)
            Tap(HUD + "Buttom/HintBtn", 0.0f);
        else
            PressKey(engine::KeyCode::H);
        const auto& pair = Control()->ShowTipPair();
        Card3D* a = pair[0].Get();
        Card3D* b = pair[1].Get();
        ASSERT_TRUE(a && b) << "a hint is shown";
        EXPECT_NE(a, b);
        EXPECT_EQ(a->GetContent(), b->GetContent());
        EXPECT_NE(a->Renderer()->sharedMaterial(), a->OriginalMaterial()) << "drawn in the hint's tint";
        EXPECT_NE(b->Renderer()->sharedMaterial(), b->OriginalMaterial());
        EXPECT_TRUE(game::RayCastHitControl::PickPoint(*a).has_value());
        EXPECT_TRUE(game::RayCastHitControl::PickPoint(*b).has_value());
        EXPECT_EQ(hud->HintsLeft(), 1 - round);
        EXPECT_EQ(TextOf("Buttom/HintBtn/Badge/HintCountText"), std::to_string(1 - round));

        // Asking again while it shows costs nothing.
        PressKey(engine::KeyCode::H);
        EXPECT_EQ(hud->HintsLeft(), 1 - round);

        const size_t before = Board()->List_AllCard.size();
        TapBlock(a);
        TapBlock(b);
        EXPECT_EQ(Board()->List_AllCard.size(), before - 2) << "the hinted pair was a real pair";
        EXPECT_TRUE(Control()->IsTip());
    }

    // None left: the button is off and neither it nor the key shows another.
    EXPECT_FALSE(HintInteractable());
    Tap(HUD + "Buttom/HintBtn", 0.0f);
    PressKey(engine::KeyCode::H);
    EXPECT_TRUE(Control()->IsTip());
    EXPECT_EQ(hud->HintsLeft(), 0);

    // A new start of the level gives its hints afresh.
    StartLevel(1);
    EXPECT_EQ(hud->HintsLeft(), 2);
    EXPECT_TRUE(HintInteractable());
}

// The guided level's hint is off too: see the guide's prop buttons test.
TEST_F(HudPlayAidsTest, TheHintIsOffOnALevelWithoutTips) {
    StartLevel(1);  // the board test levels have no tip count
    EXPECT_EQ(hud->HintsLeft(), 0);
    EXPECT_FALSE(HintInteractable());
    EXPECT_LT(Object(HUD + "Buttom/HintBtn")->GetComponent<engine::CanvasGroup>()->alpha(), 0.5f) << "faded as a whole";
    Tap(HUD + "Buttom/HintBtn", 0.0f);
    PressKey(engine::KeyCode::H);
    EXPECT_TRUE(Control()->IsTip());
}

}  // namespace
}  // namespace hudtest
