/*
 * Runs the popup of a won level. OnShow reads the level's record and state once, and from that
 * reading fills the progress bar and boxes, stores the result and writes the time lines, while the
 * stars play. FLY_PROP, arriving over the event bus, starts the flight of props out of the box
 * that openBoxIndex names. DynamicData::bIsGameVictoryBtn blocks both buttons until that flight
 * ends. Leaving by either button first calls ResetBeforeLeaving, because the next star animation
 * starts from the scale and hidden state it sets.
 */
#include "game/screens/GameVictoryUIView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/MusicMgr.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/sdk/AnalyticsEventMgr.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "game/core/AduioPathConstant.h"
#include "game/core/DynamicData.h"
#include "game/core/LevelPictures.h"
#include "game/progress/ExcelDataMgr.h"
#include "game/progress/LevelBestTimeRecord.h"
#include "game/progress/LocalDataMgr.h"
#include "game/screens/HallLevelStarter.h"
#include "game/screens/LevelStopwatch.h"
#include "game/screens/ScreenTexts.h"
#include "game/screens/TreasureBox.h"
#include "game/screens/ViewControls.h"

namespace game {
namespace {

// Reference keys from left to right; star i and effect i belong together, as PlayStarAnimation
// uses one index for both.
const char* const STAR_KEYS[3] = {"BrightLeft", "BrightMiddle", "BrightRight"};
const char* const EFFECT_KEYS[3] = {"eff_lizi_0", "eff_lizi_1", "eff_lizi_2"};
const char* const BOX_KEYS[2] = {"Box_0", "Box_1"};

std::string LevelValue(int levelId) { return "Level_ID:" + std::to_string(levelId); }

void Notify(const std::string& name) { Vudura::VelmarFacade::Ins().SendNotification(name); }

void SendIntEvent(const std::string& name, int value) {
    Vudura::EventMsgMgr::Ins().SendEvent(name, Vudura::ObjectArray{Vudura::Object(value)});
}

// Lets callers pass a control that was not found: a null image is skipped.
void SetAlpha(engine::Image* image, float alpha) {
    if (image) image->SetAlpha(alpha);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* target = text.Get()) target->SetText(value);
}

// The share of the level's time that must be left for each star count.
constexpr float STAR_RATIOS[4] = {0.0f, 0.25f, 0.5f, 0.75f};

}  // namespace

// Built with the screens at start-up, so the stopwatch has seen the clock of every attempt.
GameVictoryUIView::GameVictoryUIView(int viewId, engine::GameObject* viewRoot, Vudura::UIMgrBehaviour* behaviour)
    : PopUIView(viewId, viewRoot, behaviour), m_stopwatch(std::make_unique<LevelStopwatch>()) {}

// Defined here because the header only forward-declares LevelStopwatch, and destroying the
// unique_ptr needs the complete type.
GameVictoryUIView::~GameVictoryUIView() = default;

int GameVictoryUIView::StarThresholdSeconds(int stars, int allTime) {
    if (stars < 1 || stars > 3) return 0;
    // The time left counts down from allTime in tenths; a star is earned from the first whole
    // second at or above its share.
    return int(std::ceil(STAR_RATIOS[stars] * float(allTime) - 1e-4f));
}

// The limits are inclusive, so exactly half the time left earns 2 stars. They repeat the shares in
// STAR_RATIOS and must change together with them, or the rule shown to the player would no longer
// match the stars given.
int GameVictoryUIView::CalculationStarNum(float fRatio) {
    if (fRatio >= 0.75f) return 3;
    if (fRatio >= 0.5f) return 2;
    if (fRatio >= 0.25f) return 1;
    return 0;
}

void GameVictoryUIView::OnControlInit() {
    const auto* refs = ViewReferences(*this);
    m_MenuBtn = ViewControl<engine::Button>(refs, "MenuBtn");
    m_NextLevellBtn = ViewControl<engine::Button>(refs, "NextLevellBtn");
    m_LevelIDText = ViewControl<engine::Text>(refs, "LevelIDText");
    for (int i = 0; i < 3; ++i) {
        m_stars[size_t(i)] = ViewControl<engine::GameObject>(refs, STAR_KEYS[i]);
        m_starEffects[size_t(i)] = ViewControl<engine::GameObject>(refs, EFFECT_KEYS[i]);
    }
    m_SliderAndBoxes = ViewControl<engine::GameObject>(refs, "SliderAndBoxes");
    m_ExpSlider = ViewControl<engine::Image>(refs, "ExpSlider");
    // Emptied first so that a second call cannot leave more than two entries: OnFlyProp uses
    // openBoxIndex directly as an index into this list, in BOX_KEYS order.
    listBoxIns.clear();
    for (const char* key : BOX_KEYS) listBoxIns.emplace_back(ViewControl<TreasureBox>(refs, key));
    m_BottomGroup = ViewControl<engine::GameObject>(refs, "BottomGroup");
    m_NowNumGoldFinger = ViewControl<engine::Text>(refs, "NowNumGoldFinger");
    m_NowNumRearrange = ViewControl<engine::Text>(refs, "NowNumRearrange");
    m_GoldFingerFlyImage = ViewControl<engine::Image>(refs, "GoldFingerFlyImage");
    m_RearrangeFlyImage = ViewControl<engine::Image>(refs, "RearrangeFlyImage");
    m_TimeLeftText = ViewControl<engine::Text>(refs, "TimeLeftText");
    m_StarRuleText = ViewControl<engine::Text>(refs, "StarRuleText");
    m_PlayTimeText = ViewControl<engine::Text>(refs, "PlayTimeText");
    m_BestTimeText = ViewControl<engine::Text>(refs, "BestTimeText");
    // Gives the first showing the same start as later ones. It works on the star references, so it
    // has to follow their lookup.
    ResetBeforeLeaving();
}

void GameVictoryUIView::OnRegControlEvent() {
    if (auto* menu = m_MenuBtn.Get()) {
        SetCaption(menu->gameObject(), engine::Tr("Menu"));
        menu->onClick().AddListener([this] { OnMenuBtn(); });
    }
    if (auto* next = m_NextLevellBtn.Get()) {
        SetCaption(next->gameObject(), engine::Tr("Next level"));
        next->onClick().AddListener([this] { OnNextLevellBtn(); });
    }
    Vudura::EventMsgMgr::Ins().RegisterEvent(
        Vudura::MessageDef::FLY_PROP,
        Vudura::EventFunc(this, "OnFlyProp", [this](const Vudura::ObjectArray& args) { OnFlyProp(args); }));
}

// The handler to remove is named by the same owner and the same "OnFlyProp" string as at
// registration; the empty lambda only fills the third parameter. Changing the name in one place
// means changing it in the other.
void GameVictoryUIView::OnRemove() {
    Vudura::EventMsgMgr::Ins().RemoveEvent(Vudura::MessageDef::FLY_PROP,
                                           Vudura::EventFunc(this, "OnFlyProp", [](const Vudura::ObjectArray&) {}));
    // The flight's completion callbacks hold this view and raw image pointers, so they are stopped
    // before the view is taken down.
    KillAnimations();
    m_stopwatch.reset();
    PopUIView::OnRemove();
}

// The order matters: RefreshProgress compares the level with the number of records before
// RecordResult may add one, and iStarNum must be set before RecordResult stores it.
void GameVictoryUIView::OnShow(const Vudura::Body* body) {
    PopUIView::OnShow(body);
    DynamicData& data = DynamicData::Ins();
    data.bIsSetting = false;
    const int levelId = data.LevelID();
    if (auto* text = m_LevelIDText.Get()) text->SetText(std::to_string(levelId));

    const std::optional<RecordItem> record = LocalDataMgr::Ins().GetCurRecordItem(levelId);
    const std::string state = LocalDataMgr::GetItemState(record);
    // Forgets the box of the previous showing. Without a record RefreshProgress is skipped and the
    // index stays at -1, so a FLY_PROP then has no box to start from.
    openBoxIndex = -1;
    if (record) RefreshProgress(levelId, state);

    iStarNum = CalculationStarNum(data.fRatio);
    PlayStarAnimation(iStarNum);
    // "Next level" builds its board in the frame of the tap: its pictures are readied while
    // the stars play.
    LevelPictures::Prefetch(levelId + 1);
    // A level without a record counts as having 0 stored stars. ShowTimes below gets the state
    // read before this call, not one that the call may have changed.
    RecordResult(levelId, state, record ? record->iStarNum : 0);
    ShowTimes(levelId, state);
}

// Writes the time left, the star rule and the play time, then offers the win as a best time. The
// stars themselves come from CalculationStarNum, not from the rounded seconds shown here.
void GameVictoryUIView::ShowTimes(int levelId, const std::string& state) {
    const DynamicData& data = DynamicData::Ins();
    const int allTime = data.allTime();
    // Whole seconds, rounded down as the stars are: a time shown at a threshold has earned it.
    const int secondsLeft = std::max(0, int(std::floor(data.fRatio * float(allTime) + 1e-4f)));
    SetText(m_TimeLeftText, ScreenTexts::Fill(engine::Tr("Time left: {seconds} s"), "seconds", secondsLeft));
    std::string rule = engine::Tr("3 stars from {three} s left, 2 from {two} s, 1 from {one} s");
    rule = ScreenTexts::Fill(std::move(rule), "three", StarThresholdSeconds(3, allTime));
    rule = ScreenTexts::Fill(std::move(rule), "two", StarThresholdSeconds(2, allTime));
    SetText(m_StarRuleText, ScreenTexts::Fill(std::move(rule), "one", StarThresholdSeconds(1, allTime)));

    // Kept in whole milliseconds, so 83.4567 s becomes 83457; without a stopwatch the time is 0.
    playMilliseconds = m_stopwatch ? int(std::lround(m_stopwatch->ElapsedSeconds() * 1000.0f)) : 0;
    // Read before OfferWin, which may replace the stored best; the "was" time in the new best line
    // needs the old value.
    const std::optional<int> earlier = LevelBestTimeRecord::GetBestMilliseconds(levelId);
    // Only a win that is recorded counts, as with the stars.
    const bool recorded = state == LocalDataMgr::STATE_PASSED || state == LocalDataMgr::STATE_PASSING;
    const bool stored = recorded && LevelBestTimeRecord::OfferWin(levelId, playMilliseconds);
    // A first win has no earlier time to beat, so it is stored but not announced as a new best;
    // the line then gives the stored best time.
    isNewBest = stored && earlier.has_value();
    SetText(m_PlayTimeText, ScreenTexts::Fill(engine::Tr("Your time: {time}"), "time",
                                              ScreenTexts::PlayTime(playMilliseconds)));
    const std::optional<int> best = LevelBestTimeRecord::GetBestMilliseconds(levelId);
    std::string bestLine;
    if (isNewBest)
        bestLine = ScreenTexts::Fill(engine::Tr("New best! (was {time})"), "time", ScreenTexts::PlayTime(*earlier));
    else if (best)
        bestLine = ScreenTexts::Fill(engine::Tr("Best time: {time}"), "time", ScreenTexts::PlayTime(*best));
    // With no best on record the line is empty, which also clears the text of an earlier showing.
    SetText(m_BestTimeText, bestLine);
}

// Levels go in groups of six, with boxes at the third and sixth. For level 8 the integer division
// gives groupStart 6, so the boxes belong to levels 9 and 12 and the bar ends at 2/6.
void GameVictoryUIView::RefreshProgress(int levelId, const std::string& state) {
    LocalDataMgr& records = LocalDataMgr::Ins();
    const int groupStart = (levelId - 1) / GROUP_SIZE * GROUP_SIZE;
    const int boxLevels[2] = {groupStart + 3, groupStart + 6};
    // A replay behind the frontier has nothing left to fill or open.
    if (levelId < records.GetDictRecordItemSize()) {
        SetShown(m_SliderAndBoxes.Get(), false);
        return;
    }
    SetShown(m_SliderAndBoxes.Get(), true);
    if (auto* bar = m_ExpSlider.Get()) {
        // An earlier fill still running would go on writing to the bar against the new one. It is
        // found by the target given in SetTarget below.
        engine::Tweens::KillTweensOf(bar);
        const float target = float(levelId - groupStart) / float(GROUP_SIZE);
        if (state == LocalDataMgr::STATE_PASSED) {
            bar->SetFillAmount(target);
        } else {
            // Starts from the share before this win and grows to the target: level 8 goes from 1/6
            // to 2/6, level 12 from 5/6 to a full bar.
            bar->SetFillAmount(float((levelId - 1) % GROUP_SIZE) / float(GROUP_SIZE));
            engine::Tweens::To([bar] { return bar->fillAmount(); }, [bar](float value) { bar->SetFillAmount(value); },
                               target, EXP_DURATION)
                .SetTarget(bar, bar->AliveToken());
        }
    }
    const std::array<std::string, 2> boxStates = records.GetBoxState(levelId);
    ShowPropCounts();
    for (int i = 0; i < 2; ++i) {
        TreasureBox* box = size_t(i) < listBoxIns.size() ? listBoxIns[size_t(i)].Get() : nullptr;
        // Noted before the null check and before ChangeState: OnFlyProp can then release the
        // buttons even if the box control was not found, and the index is already there for an
        // event that follows the state change.
        if (boxStates[size_t(i)] == LocalDataMgr::BOX_CLOSE) openBoxIndex = i;
        if (!box) continue;
        box->SetData(boxLevels[i]);
        box->ChangeState(boxStates[size_t(i)], boxLevels[i]);
    }
}

// Plays the stars one after another: each is switched on, shrinks from STAR_WAIT_SCALE to full
// size, and then shows its effect. Three stars take 3 x 0.3 = 0.9 s. The previous sequence is
// stopped even when there is no star to play.
void GameVictoryUIView::PlayStarAnimation(int starNum) {
    m_starSequence.Kill();
    if (starNum <= 0) return;
    m_starSequence = engine::Tweens::NewSequence();
    for (int i = 0; i < starNum && i < 3; ++i) {
        engine::GameObject* star = m_stars[size_t(i)].Get();
        engine::GameObject* effect = m_starEffects[size_t(i)].Get();
        if (!star) continue;
        m_starSequence.AppendCallback([star] { star->SetActive(true); });
        m_starSequence.Append(engine::Tweens::Scale(star->transform(), 1.0f, STAR_DURATION));
        m_starSequence.AppendCallback([effect] { SetShown(effect, true); });
    }
}

// A replay is stored and reported only if it improves the stars: 2 over a stored 1 counts, 1 over
// a stored 2 does not. A level in STATE_PASSING sends both events and hands on the next level's id
// with the stars just won. In other states nothing is sent or stored.
void GameVictoryUIView::RecordResult(int levelId, const std::string& state, int storedStars) {
    LocalDataMgr& records = LocalDataMgr::Ins();
    const std::string settlement = LevelValue(levelId) + "__Star_Acquired:" + std::to_string(iStarNum);
    if (state == LocalDataMgr::STATE_PASSED) {
        if (storedStars != 3 && storedStars < iStarNum) {
            Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Level_Settlement", settlement);
            records.ChangeStarNum(levelId, iStarNum);
        }
    } else if (state == LocalDataMgr::STATE_PASSING) {
        Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Level_Completed", LevelValue(levelId));
        Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Level_Settlement", settlement);
        records.AddPassingItem(levelId + 1, iStarNum);
    }
}

// Expects the gold finger count, then the rearrange count; an absent argument or one that is not
// an int counts as 0, and that prop's image stays hidden. Both images fade in at the box, fly to
// their end positions and fade out, which takes about 1.5 + 0.25 s.
void GameVictoryUIView::OnFlyProp(const Vudura::ObjectArray& args) {
    engine::Image* goldFinger = m_GoldFingerFlyImage.Get();
    engine::Image* rearrange = m_RearrangeFlyImage.Get();
    TreasureBox* box = openBoxIndex == 0 || openBoxIndex == 1 ? listBoxIns[size_t(openBoxIndex)].Get() : nullptr;
    if (!box || !goldFinger || !rearrange) {
        if (goldFinger) goldFinger->gameObject()->SetActive(false);
        if (rearrange) rearrange->gameObject()->SetActive(false);
        // Without anything to fly, the buttons must still come back.
        if (openBoxIndex == 0 || openBoxIndex == 1) DynamicData::Ins().bIsGameVictoryBtn = false;
        return;
    }
    const int goldFingerNum = args.size() > 0 && args[0].Is<int>() ? args[0].As<int>() : 0;
    const int rearrangeNum = args.size() > 1 && args[1].Is<int>() ? args[1].As<int>() : 0;

    const glm::vec3 start = box->gameObject()->transform()->position();
    // Stops whatever still moves or fades the images, then sets them on the box in world space and
    // transparent; the flight reads its starting anchored position from there.
    for (engine::Image* image : {goldFinger, rearrange}) {
        engine::Tweens::KillTweensOf(image);
        image->gameObject()->transform()->SetPosition(start);
        SetAlpha(image, 0.0f);
    }
    goldFinger->gameObject()->SetActive(goldFingerNum != 0);
    rearrange->gameObject()->SetActive(rearrangeNum != 0);
    SetShown(m_BottomGroup.Get(), true);

    // Both helpers name the image as the tween's target, which is how KillTweensOf here and in
    // KillAnimations finds them.
    auto fade = [](engine::Image* image, float alpha, float duration) {
        return engine::Tweens::Fade([image] { return image->color(); },
                                    [image](glm::vec4 colour) { image->SetColor(colour); }, alpha, duration)
            .SetTarget(image, image->AliveToken());
    };
    // InBack first pulls the image slightly away from its goal, by BACK_OVERSHOOT, before it sets
    // off.
    auto fly = [this](engine::Image* image, glm::vec2 to) {
        engine::RectTransform* rect = engine::RectTransform::Of(image->gameObject());
        return engine::Tweens::To([rect] { return rect->anchoredPosition(); },
                                  [rect](glm::vec2 position) { rect->SetAnchoredPosition(position); }, to, FLY_DURATION)
            .SetEase(engine::Ease::InBack, BACK_OVERSHOOT)
            .SetTarget(image, image->AliveToken());
    };
    fade(goldFinger, 1.0f, FLY_FADE_IN);
    fade(rearrange, 1.0f, FLY_FADE_IN);
    fly(goldFinger, leftPropEndPos);
    // Only this flight carries the completion step, which fades both images; the two flights start
    // together and last equally long.
    fly(rearrange, rightPropEndPos).OnComplete([this, goldFinger, rearrange, fade] {
        fade(goldFinger, 0.0f, FLY_FADE_OUT);
        fade(rearrange, 0.0f, FLY_FADE_OUT).OnComplete([this, goldFinger, rearrange] {
            // The counters are read again only now, so new totals appear when the props have
            // arrived, and the buttons are released last.
            ShowPropCounts();
            goldFinger->gameObject()->SetActive(false);
            rearrange->gameObject()->SetActive(false);
            DynamicData::Ins().bIsGameVictoryBtn = false;
        });
    });
}

void GameVictoryUIView::ShowPropCounts() {
    const PropNumRecordItem props = LocalDataMgr::Ins().GetPropNumRecordItem();
    if (auto* text = m_NowNumGoldFinger.Get()) text->SetText(std::to_string(props.iEliminateNum));
    if (auto* text = m_NowNumRearrange.Get()) text->SetText(std::to_string(props.iRearrangeNum));
}

// Returns the stars to what PlayStarAnimation expects: inactive and at scale 3. The sequence is
// stopped first, or its callbacks could switch a star on again after the reset.
void GameVictoryUIView::ResetBeforeLeaving() {
    m_starSequence.Kill();
    for (auto& star : m_stars) {
        if (engine::GameObject* object = star.Get()) {
            engine::Tweens::KillTweensOf(object->transform());
            object->transform()->SetLocalScale(glm::vec3(STAR_WAIT_SCALE));
            object->SetActive(false);
        }
    }
    for (auto& effect : m_starEffects) SetShown(effect.Get(), false);
}

void GameVictoryUIView::KillAnimations() {
    m_starSequence.Kill();
    if (auto* bar = m_ExpSlider.Get()) engine::Tweens::KillTweensOf(bar);
    if (auto* image = m_GoldFingerFlyImage.Get()) engine::Tweens::KillTweensOf(image);
    if (auto* image = m_RearrangeFlyImage.Get()) engine::Tweens::KillTweensOf(image);
}

// Also reached through OnBackKey, so the back key is held off by the same flag while props are
// flying.
void GameVictoryUIView::OnMenuBtn() {
    if (DynamicData::Ins().bIsGameVictoryBtn) return;
    ResetBeforeLeaving();
    Vudura::MusicMgr::Ins().PlayGlobalSoundEffect(AduioPathConstant::ADUIO_BUTTON_PATH);
    Notify(Vudura::UIViewDisplayNotificationConstants::HIDE_TEST_GAME_MAIN_VIEW);
    Notify(Vudura::UIViewDisplayNotificationConstants::HIDE_GAME_VICTORY_VIEW);
    Notify(Vudura::UIViewDisplayNotificationConstants::SHOW_GAMEHALL_VIEW);
}

// Stays on the board and starts the following level there. CHECK_LEVEL goes out before the time is
// looked up, because its handling may change the current level; the displayed time and the clock
// start come after that. The level number shown and the analytics use next, the id after the one
// just won.
void GameVictoryUIView::OnNextLevellBtn() {
    DynamicData& data = DynamicData::Ins();
    if (data.bIsGameVictoryBtn) return;
    ResetBeforeLeaving();
    Vudura::MusicMgr::Ins().PlayGlobalSoundEffect(AduioPathConstant::ADUIO_BUTTON_PATH);
    const int next = data.LevelID() + 1;
    Notify(Vudura::UIViewDisplayNotificationConstants::HIDE_GAME_VICTORY_VIEW);
    SendIntEvent(Vudura::MessageDef::CHECK_LEVEL, next);
    // The board may have wrapped round to level 1, so the time is that of the level now current,
    // found as the level list finds it (its chapter row, else its shape's own time).
    if (const int seconds = HallLevelStarter::LevelSeconds(data.LevelID()); seconds > 0) data.SetAllTime(seconds);
    SendIntEvent(Vudura::MessageDef::SHOW_LEVELID, next);
    SendIntEvent(Vudura::MessageDef::CHANGE_TIME, data.allTime());
    Vudura::EventMsgMgr::Ins().SendEvent(Vudura::MessageDef::START_TIME_UPDATE, Vudura::ObjectArray{Vudura::Object(true)});
    const std::string nextState = LocalDataMgr::GetItemState(LocalDataMgr::Ins().GetCurRecordItem(next));
    if (nextState == LocalDataMgr::STATE_PASSING)
        Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Enter_Game", LevelValue(next));
    else if (nextState == LocalDataMgr::STATE_PASSED)
        Vudura::AnalyticsEventMgr::SendAnalyticsEvent("Retry_Game", LevelValue(next));
}

// Hides the group that OnFlyProp brings up, so the next showing starts without it, and puts the
// background music back on.
void GameVictoryUIView::OnHide(const Vudura::Body* body) {
    PopUIView::OnHide(body);
    SetShown(m_BottomGroup.Get(), false);
    Vudura::MusicMgr::Ins().PlayBgm(AduioPathConstant::ADUIO_BGM_PATH, 1.0f);
}

}  // namespace game
