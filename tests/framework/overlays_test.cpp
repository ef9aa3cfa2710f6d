/*
 * Drives the global UI overlays from outside and checks the scene that results. One test loads
 * each overlay template on its own and looks for the controls listed for it. The rest share a
 * fixture that registers the overlays and two popups with one manager, then sends notifications,
 * static Show calls, bus events or local messages, lets simulated time pass, and reads back shown
 * state, sibling order, alpha and text. Destroying objects, fades and delays take effect only as
 * the engine is stepped, so the step between a request and its check is part of each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputInjector.h"
#include "engine/res/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/LocalMsgIdConstants.h"
#include "framework/messaging/LocalMsgMgrBehaviour.h"
#include "framework/messaging/MessageDef.h"
#include "framework/ui/ReferenceCollector.h"
#include "framework/ui/UIViewDisplayNotificationConstants.h"
#include "framework/ui/UIViewIDConstants.h"
#include "framework/ui/overlays/BackgroundMediator.h"
#include "framework/ui/overlays/Canvas2Mediator.h"
#include "framework/ui/overlays/Canvas4Mediator.h"
#include "framework/ui/overlays/ChrysanthemumMediator.h"
#include "framework/ui/overlays/MaskMediator.h"
#include "framework/ui/overlays/MsgMediator.h"
#include "framework/ui/overlays/TipsMediator.h"
#include "framework/ui/overlays/TipsMgr.h"
#include "framework/ui/overlays/TipsPanelMediator.h"
#include "support/UiSceneFixture.h"

using namespace Vudura;
using C = UIViewDisplayNotificationConstants;
using uitest::ScreenMediator;

namespace {
using OverlayTemplateTest = uitest::UiSceneTest;
}  // namespace

TEST_F(OverlayTemplateTest, OverlayTemplatesCarryTheControlsTheirViewsAskFor) {
    // One row per template. An empty list asks for nothing, so the bare canvas views are checked
    // only for a clean load, a RectTransform and the Image rule.
    struct Case {
        std::string path;
        std::vector<std::string> keys;     // ReferenceCollector records that must resolve
        std::vector<std::string> buttons;  // paths below the root holding a Button
        std::vector<std::string> texts;    // paths below the root holding a Text
        // Compared for equality, so false demands that the root has no Image; it does not mean
        // "unchecked".
        bool rootImage;
    };
    const std::string view = "Common/Res/Prefabs/UI/Global/View/";
    const Case cases[] = {
        {"Prefabs/MaskView", {}, {}, {}, true},
        {"Prefabs/tip", {}, {}, {"Label"}, true},
        {view + "ChrysanthemumView", {"txt_Content", "img_Spinner"}, {}, {"Panel/txt_Content"}, true},
        {view + "TipsView", {}, {}, {}, false},
        {view + "TipPanelView",
         {},
         {"Img_Bg/Btn_Close", "Img_Bg/Btn_List/Btn_Config", "Img_Bg/Btn_List/Btn_Cancel"},
         {"Img_Bg/Txt_Content"},
         false},
        {view + "MsgView", {"Content"}, {}, {"Panel/Content"}, false},
        {view + "BackgroundView", {}, {}, {}, false},
        {view + "Canvas2View", {}, {}, {}, false},
        {view + "Canvas4View", {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Declared inside the loop so each template starts with an empty capture; with one capture
        // for the whole loop, a warning from an early row would fail every later row as well.
        engine::ScopedLogCapture log;
        auto source = engine.GetService<engine::Resources>().Load<engine::Template>(c.path);
        ASSERT_TRUE(source);
        // Copies from earlier rows are not removed here, so several pile up under canvas3. The
        // lookups below start from this root and cannot pick up a control belonging to another
        // row.
        engine::GameObject* root = source->Instantiate(canvas3);
        ASSERT_TRUE(root);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0)
            << "every type and property is known";
        EXPECT_TRUE(engine::RectTransform::Of(root));
        EXPECT_EQ(root->GetComponent<engine::Image>() != nullptr, c.rootImage);
        // May be null for templates that list no keys, which is why the assertion sits inside the
        // loop: the collector is required only when a row names a record.
        auto* refs = root->GetComponent<ReferenceCollector>();
        for (const std::string& key : c.keys) {
            ASSERT_TRUE(refs);
            EXPECT_TRUE(refs->GetObject(key)) << key;
        }
        // The path is resolved before the component is asked for, so a renamed or missing child
        // fails with its path printed instead of dereferencing null.
        for (const std::string& path : c.buttons)
            EXPECT_TRUE(root->FindChild(path) && root->FindChild(path)->GetComponent<engine::Button>()) << path;
        for (const std::string& path : c.texts)
            EXPECT_TRUE(root->FindChild(path) && root->FindChild(path)->GetComponent<engine::Text>()) << path;
    }
}

namespace {

using PopA = ScreenMediator<PopUIView, 50>;
using PopB = ScreenMediator<PopUIView, 51>;

// A scene with every overlay registered, the way a view manager would, and two popups in the
// "Global" layer.
class OverlayTest : public uitest::UiSceneTest {
protected:
    // The base SetUp comes first because it provides the scene the manager is added to. The local
    // message manager goes on its own object before the UI manager is added, so it is already
    // there when the mediators are registered, and it outlives the manager's object in the message
    // log test.
    void SetUp() override {
        UiSceneTest::SetUp();
        engine::GameObject::Create("GlobalMgr")->AddComponent<LocalMsgMgrBehaviour>();
        manager = AddManager([this](uitest::TestUIMgrBehaviour::Hooks& h) {
            // The hook keeps each typed view in a member so tests can look inside it. Since m is a
            // generic lambda parameter, its type is dependent, and the calls need the template
            // keyword to parse.
            h.initUIViews = [this](auto& m) {
                // canvas3 is the mask's resting layer: it starts there and returns there when no
                // popup is up.
                mask = m.template RegUIView<MaskUIView>(UIViewIDConstants::MASK_VIEW, MaskUIView::TEMPLATE,
                                                        m._Canvas3(), false, true);
                tips = m.template RegUIView<TipsUIView>(UIViewIDConstants::TIPS_VIEW, TipsUIView::TEMPLATE,
                                                        m._Canvas4(), false, true);
                panel = m.template RegUIView<TipsPanelUIView>(UIViewIDConstants::TIPSPANEL_VIEW,
                                                              TipsPanelUIView::TEMPLATE, m._Canvas4(), false, true);
                spinner = m.template RegUIView<ChrysanthemumUIView>(
                    UIViewIDConstants::CHRYSANTHEMUM_VIEW, ChrysanthemumUIView::TEMPLATE, m._Canvas4(), false, true);
                log = m.template RegUIView<MsgUIView>(UIViewIDConstants::MSG_VIEW, MsgUIView::TEMPLATE, m._Canvas4(),
                                                      false, true);
                background = m.template RegUIView<BackgroundUIView>(
                    UIViewIDConstants::BACKGROUND_VIEW, BackgroundUIView::TEMPLATE, m._Canvas1(), false, true);
                m.template RegUIView<Canvas2View>(CANVAS2_ID, Canvas2View::TEMPLATE, m._Canvas2(), false, true);
                m.template RegUIView<Canvas4View>(CANVAS4_ID, Canvas4View::TEMPLATE, m._Canvas4(), false, true);
                // Both popups are built from one plain template in the layer the mask moves into.
                // Their ids must equal the numbers in PopA and PopB, since views and mediators are
                // paired by id.
                a = m.template RegUIView<PopUIView>(50, uitest::PLAIN_TEMPLATE, m._mGlobalRoot(), false, true);
                b = m.template RegUIView<PopUIView>(51, uitest::PLAIN_TEMPLATE, m._mGlobalRoot(), false, true);
            };
            // Each mediator is registered under the id its view was given above. No capture is
            // needed, because the two canvas ids are static constants.
            h.regMediators = [](auto& m) {
                m.template RegMediator<MaskMediator>(UIViewIDConstants::MASK_VIEW);
                m.template RegMediator<TipsMediator>(UIViewIDConstants::TIPS_VIEW);
                m.template RegMediator<TipsPanelMediator>(UIViewIDConstants::TIPSPANEL_VIEW);
                m.template RegMediator<ChrysanthemumMediator>(UIViewIDConstants::CHRYSANTHEMUM_VIEW);
                m.template RegMediator<MsgMediator>(UIViewIDConstants::MSG_VIEW);
                m.template RegMediator<BackgroundMediator>(UIViewIDConstants::BACKGROUND_VIEW);
                m.template RegMediator<Canvas2Mediator>(CANVAS2_ID);
                m.template RegMediator<Canvas4Mediator>(CANVAS4_ID);
                m.template RegMediator<PopA>(50);
                m.template RegMediator<PopB>(51);
            };
        });
    }

    // Asks the manager for its own record. Tests check activeSelf separately, because a view's
    // root can follow the record late, as with a delayed appearance or a fade.
    bool Shown(int id) const { return manager->UIMgrObj()->IsShow(id); }
    float MaskAlpha() const { return mask->mMask()->color().a; }
    engine::GameObject* MaskRoot() const { return mask->ViewRoot(); }
    static int Index(const std::shared_ptr<PopUIView>& popup) { return popup->ViewRoot()->GetSiblingIndex(); }

    // Taps the middle of a control through the real pointer path.
    void Tap(engine::GameObject* control) {
        // Works from the on-screen rectangle, so the tap lands on the control wherever layout has
        // put it: x = 100 with width 60 gives 130. The frames stepped afterwards let the injected
        // press and release be handled before the caller checks the outcome.
        const engine::ScreenRect r = engine::RectTransform::Of(control)->GetScreenRect();
        engine::InputInjector::Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        engine.StepFrames(3, FRAME);
    }

    static constexpr int CANVAS2_ID = 90002;
    static constexpr int CANVAS4_ID = 90004;

    // Set by SetUp and not owned here. The message log test destroys the object it sits on, after
    // which this pointer must not be used.
    uitest::TestUIMgrBehaviour* manager = nullptr;
    // Holding the view does not keep its scene objects alive: a view's root can be destroyed while
    // the view remains, which is what the lost-root test relies on.
    std::shared_ptr<MaskUIView> mask;
    std::shared_ptr<TipsUIView> tips;
    std::shared_ptr<TipsPanelUIView> panel;
    std::shared_ptr<ChrysanthemumUIView> spinner;
    std::shared_ptr<MsgUIView> log;
    std::shared_ptr<BackgroundUIView> background;
    std::shared_ptr<PopUIView> a, b;
};

}  // namespace

// Runs each overlay through one show and one hide by notification name. Hiding inside the loop
// means every row starts with the earlier overlays down, so a name wired to the wrong view shows
// up at that row.
TEST_F(OverlayTest, EachOverlayAnswersItsOwnShowAndHideNames) {
    struct Case {
        int id;
        std::string show, hide;
        // nullopt sends no body at all, while ValueFactory(nullptr) sends a body whose value is
        // null; the background row uses the second form.
        std::optional<Body> body;
    };
    const Case cases[] = {
        {UIViewIDConstants::TIPS_VIEW, C::SHOW_TIPS_VIEW, C::HIDE_TIPS_VIEW, Body::ValueFactory(std::string("hi"))},
        {UIViewIDConstants::MSG_VIEW, C::SHOW_MSG_VIEW, C::HIDE_MSG_VIEW, Body::ValueFactory(std::string("line"))},
        {UIViewIDConstants::BACKGROUND_VIEW, C::SHOW_BACKGROUND_VIEW, C::HIDE_BACKGROUND_VIEW,
         Body::ValueFactory(nullptr)},
        {CANVAS2_ID, C::SHOW_CANVAS2_VIEW, C::HIDE_CANVAS2_VIEW, std::nullopt},
        {CANVAS4_ID, C::SHOW_CANVAS4_VIEW, C::HIDE_CANVAS4_VIEW, std::nullopt},
    };
    for (const Case& c : cases) {
        VelmarFacade::Ins().SendNotification(c.show, c.body);
        EXPECT_TRUE(Shown(c.id)) << c.show;
        // Both the manager's record and the root's active flag have to agree; either alone could
        // be right while the other was left behind.
        EXPECT_TRUE(manager->UIMgrObj()->GetUIView(c.id)->ViewRoot()->activeSelf()) << c.show;
        Send(c.hide);
        EXPECT_FALSE(Shown(c.id)) << c.hide;
    }
}

// Follows the mask through two stacked popups and back. The order in the layer goes from mask, A
// to A, mask, B, then to mask, A again, and finally the mask leaves for canvas3.
TEST_F(OverlayTest, MaskSitsDirectlyUnderTheTopPopup) {
    EXPECT_FALSE(MaskRoot()->activeSelf()) << "hidden until the first popup";
    EXPECT_EQ(mask->_trParent(), canvas3);

    Send(PopA::SHOW);
    EXPECT_TRUE(MaskRoot()->activeSelf());
    EXPECT_EQ(MaskRoot()->parent(), global) << "the mask moves into the popup's layer";
    EXPECT_FLOAT_EQ(MaskAlpha(), MaskUIView::DARK_ALPHA) << "a popup's plain value body dims at once";
    Send(PopB::SHOW);
    // The index is compared with B's own, not with a fixed number, so other children of the layer
    // do not matter.
    EXPECT_EQ(MaskRoot()->GetSiblingIndex(), Index(b) - 1);
    EXPECT_LT(Index(a), MaskRoot()->GetSiblingIndex()) << "A lies below the mask";

    Send(PopB::HIDE);
    EXPECT_EQ(MaskRoot()->GetSiblingIndex(), Index(a) - 1) << "the mask moves directly under A";
    // A must be the last child, so nothing follows it in the layer, not even the root of a popup
    // hidden earlier.
    EXPECT_EQ(Index(a), global->childCount() - 1);

    Send(PopA::HIDE);
    // Checked before any time passes: the move back to the resting layer does not wait for the
    // fade.
    EXPECT_EQ(MaskRoot()->parent(), canvas3) << "back in its resting layer at once";
    // The two 0.1 s steps fall either side of the 0.15 s fade: at 0.1 s the alpha is strictly
    // between zero and dark, and at 0.2 s the root is inactive.
    StepSeconds(0.1f);
    EXPECT_TRUE(MaskRoot()->activeSelf());
    EXPECT_GT(MaskAlpha(), 0.0f);
    EXPECT_LT(MaskAlpha(), MaskUIView::DARK_ALPHA) << "fading out";
    StepSeconds(0.1f);
    EXPECT_FALSE(MaskRoot()->activeSelf()) << "deactivated after the 0.15 s fade";
    EXPECT_FLOAT_EQ(MaskAlpha(), 0.0f);
    EXPECT_FALSE(Shown(UIViewIDConstants::MASK_VIEW));
}

TEST_F(OverlayTest, MaskRefusesAShowWithoutAPopupAndRebuildsALostRoot) {
    // A string cannot tell the mask which root to sit under, so the show is refused and the
    // manager must not record the view as shown.
    Send(C::SHOW_MASK_VIEW, Body::ValueFactory(std::string("not a popup")));
    EXPECT_FALSE(Shown(UIViewIDConstants::MASK_VIEW));

    engine::Destroy(MaskRoot());
    // Destroy takes effect as the frame is stepped; without this step the mask's image would still
    // be found on the next line.
    engine.Step(FRAME);
    EXPECT_EQ(mask->mMask(), nullptr);
    Send(PopA::SHOW);
    // Fatal on failure, because the checks after it go through the rebuilt root.
    ASSERT_TRUE(mask->mMask()) << "rebuilt from its template";
    EXPECT_EQ(MaskRoot()->parent(), global);
    EXPECT_EQ(MaskRoot()->GetSiblingIndex(), Index(a) - 1);
}

// A popup is shown first so the mask is up and dark before the events arrive. Each 0.4 s wait is
// long enough for the alpha to reach its target, and the small tolerance allows for rounding in
// the animated value.
TEST_F(OverlayTest, MaskLightsUpAndDarkensOnTheEventBus) {
    Send(PopA::SHOW);
    EventMsgMgr::Ins().SendEvent(MessageDef::MASK_LIGHT_UP, {});
    StepSeconds(0.4f);
    EXPECT_NEAR(MaskAlpha(), MaskUIView::LIGHT_ALPHA, 1e-4f);
    EventMsgMgr::Ins().SendEvent(MessageDef::MASK_DARK_DOWN, {});
    StepSeconds(0.4f);
    EXPECT_NEAR(MaskAlpha(), MaskUIView::DARK_ALPHA, 1e-4f);
}

// Showing() lists the oldest toast first, so index 2 is "three". The later half checks that
// finished items move to the idle pool and are taken from there before a new one is made.
TEST_F(OverlayTest, ToastsStackAboveTheNewestAndAreReusedOnceFaded) {
    TipsMediator::Show("one");
    TipsMediator::Show("two");
    TipsMediator::Show("three");
    StepSeconds(0.25f);
    const auto& showing = TipsMgr::Ins().Showing();
    ASSERT_EQ(showing.size(), 3u);
    // Toast height comes from the laid-out template, so it is measured here instead of being
    // written into the expected positions.
    const float height = showing[0]->rectTransform()->rect().height;
    EXPECT_GT(height, 0.0f);
    // Expected heights from the newest upwards: 130 after rising 30 from 100, then 205, which is
    // 75 higher, then 205 plus one toast height for the oldest.
    EXPECT_NEAR(showing[2]->transform()->localPosition().y, 130.0f, 0.01f) << "the newest rose from 100";
    EXPECT_NEAR(showing[1]->transform()->localPosition().y, 205.0f, 0.01f);
    EXPECT_NEAR(showing[0]->transform()->localPosition().y, 205.0f + height, 0.01f);
    EXPECT_EQ(showing[2]->text()->text(), "three");
    // The box follows its text with 50 units added: a text 60 wide gives a toast 110 wide.
    EXPECT_FLOAT_EQ(showing[2]->rectTransform()->rect().width, showing[2]->text()->preferredWidth() + 50.0f);
    EXPECT_NEAR(showing[2]->canvasGroup()->alpha(), 1.0f, 1e-4f);

    // Brings the total to 1.55 s, just past the life of about 1.5 s, so all three have moved from
    // showing to idle.
    StepSeconds(1.3f);
    EXPECT_TRUE(TipsMgr::Ins().Showing().empty()) << "every toast is gone after about 1.5 s";
    EXPECT_EQ(TipsMgr::Ins().IdleCount(), 3);
    // Counted after the toasts have gone, so an unchanged count after the fourth Show proves that
    // no new object was created. The idle count drops from 3 to 2 for the same reason.
    const int items = tips->ViewRoot()->childCount();
    TipsMediator::Show("four");
    EXPECT_EQ(tips->ViewRoot()->childCount(), items) << "an idle item is reused";
    EXPECT_EQ(TipsMgr::Ins().IdleCount(), 2);
    // No time has passed since the show, so a reused item must have had its alpha reset from the
    // end of its last fade.
    EXPECT_NEAR(TipsMgr::Ins().Showing()[0]->canvasGroup()->alpha(), TipsMgr::START_ALPHA, 1e-4f);
}

// Four shows of the same panel, each with a different set of callbacks. The counters run on
// through the whole test, so each expected value includes the earlier rounds.
TEST_F(OverlayTest, ConfirmationPanelShowsOnlyTheButtonsItHasCallbacksFor) {
    int confirmed = 0, cancelled = 0;
    // Looked up once and used in every round, which works because the panel keeps its root between
    // shows and FindChild is given paths, not active objects.
    engine::GameObject* config = panel->ViewRoot()->FindChild(TipsPanelUIView::BTN_CONFIG);
    engine::GameObject* cancel = panel->ViewRoot()->FindChild(TipsPanelUIView::BTN_CANCEL);
    engine::GameObject* close = panel->ViewRoot()->FindChild(TipsPanelUIView::BTN_CLOSE);

    TipsPanelMediator::Show("Quit?", [&] { ++confirmed; });
    StepSeconds(0.5f);
    EXPECT_EQ(panel->ViewRoot()->FindChild(TipsPanelUIView::TXT_CONTENT)->GetComponent<engine::Text>()->text(),
              "Quit?");
    EXPECT_TRUE(config->activeSelf());
    EXPECT_FALSE(cancel->activeSelf()) << "no cancel callback, no cancel button";
    Tap(close);
    EXPECT_FALSE(Shown(UIViewIDConstants::TIPSPANEL_VIEW));
    EXPECT_EQ(confirmed + cancelled, 0) << "closing without a cancel callback calls nothing";

    StepSeconds(0.3f);
    TipsPanelMediator::Show(
        "Really?", [&] { ++confirmed; }, [&] { ++cancelled; });
    StepSeconds(0.5f);
    EXPECT_TRUE(cancel->activeSelf());
    Tap(config);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(Shown(UIViewIDConstants::TIPSPANEL_VIEW));
    // The listener is emptied once used, so a confirm callback cannot fire again or leak into a
    // later show.
    EXPECT_FALSE(panel->_configListener()) << "the confirm callback runs once";

    StepSeconds(0.3f);
    // An empty function in the confirm position hides the confirm button, just as a missing cancel
    // callback hid the cancel button in the first round.
    TipsPanelMediator::Show("Again?", {}, [&] { ++cancelled; });
    StepSeconds(0.5f);
    EXPECT_FALSE(config->activeSelf());
    Tap(close);
    EXPECT_EQ(cancelled, 1) << "close runs the cancel callback";
    StepSeconds(0.3f);
    TipsPanelMediator::Show("Last?", {}, [&] { ++cancelled; });
    StepSeconds(0.5f);
    Tap(cancel);
    // One from the close button in the previous round and one from the cancel button now.
    EXPECT_EQ(cancelled, 2);
    EXPECT_FALSE(panel->_cancelListener());
    EXPECT_EQ(confirmed, 1);
}

// Time is added up step by step: hidden at 0.4 s, visible at 0.6 s, still waiting at 10.4 s, given
// up by 10.7 s. The 10 s timeout therefore counts from the end of the 0.5 s delay, giving 10.5 s;
// counted from the call it would already have fired at 10.4 s.
TEST_F(OverlayTest, BusyIndicatorAppearsAfterItsDelayAndGivesUpAfterItsTimeout) {
    std::vector<std::string> order;
    ChrysanthemumMediator::Show("timed out", "Loading", 0.5f, 10.0f, [&] {
        // Records how many toasts exist at the moment of the callback. A zero proves the callback
        // came before the toast, which a check made afterwards could not tell.
        order.push_back("outAction:" + std::to_string(TipsMgr::Ins().Showing().size()));
    });
    EXPECT_EQ(spinner->sKey(), "Loading");
    StepSeconds(0.4f);
    EXPECT_FALSE(spinner->ViewRoot()->activeSelf()) << "not before the delay";
    StepSeconds(0.2f);
    EXPECT_TRUE(spinner->ViewRoot()->activeSelf());
    // The second argument serves both as the key that a hide must match and as the text displayed.
    EXPECT_EQ(spinner->_txtContent()->text(), "Loading");

    Send(ChrysanthemumMediator::CHRYSANHIDEMSG, Body::ValueFactory(std::string("another key")));
    EXPECT_TRUE(spinner->ViewRoot()->activeSelf()) << "another show's key leaves it up";

    StepSeconds(9.8f);
    EXPECT_TRUE(order.empty());
    StepSeconds(0.3f);
    EXPECT_EQ(order, (std::vector<std::string>{"outAction:0"})) << "the optional callback runs before the toast";
    EXPECT_FALSE(Shown(UIViewIDConstants::CHRYSANTHEMUM_VIEW));
    EXPECT_FALSE(spinner->ViewRoot()->activeSelf());
    // The key is cleared on timeout, so it does not linger for a later hide message to match.
    EXPECT_EQ(spinner->sKey(), "");
    ASSERT_EQ(TipsMgr::Ins().Showing().size(), 1u);
    EXPECT_EQ(TipsMgr::Ins().Showing()[0]->text()->text(), "timed out");
}

TEST_F(OverlayTest, BusyIndicatorTakenDownByItsKeyStopsItsTimers) {
    bool timedOut = false;
    // With no delay the timeout is due at 2 s. The matching hide comes at 0.1 s and the clock then
    // runs to 3.1 s, so a timer left running would have fired and shown the "late" toast.
    ChrysanthemumMediator::Show("late", "Saving", 0.0f, 2.0f, [&] { timedOut = true; });
    StepSeconds(0.1f);
    Send(ChrysanthemumMediator::CHRYSANHIDEMSG, Body::ValueFactory(std::string("Saving")));
    EXPECT_FALSE(Shown(UIViewIDConstants::CHRYSANTHEMUM_VIEW));
    StepSeconds(3.0f);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(TipsMgr::Ins().Showing().empty());

    ChrysanthemumMediator::Show();
    EXPECT_FALSE(Shown(UIViewIDConstants::CHRYSANTHEMUM_VIEW)) << "a show without its five values is refused";
}

// Twenty lines are sent and thirteen kept, so the first survivor is 20 - 13 + 1 = 8. The sends are
// synchronous, which is why no frame is stepped before the checks.
TEST_F(OverlayTest, MessageLogKeepsTheLastThirteenLinesFromTheLocalQueue) {
    LocalMsgMgrBehaviour* queue = LocalMsgMgrBehaviour::Ins();
    for (int i = 1; i <= 20; ++i)
        queue->SendSyncLocalMsg(LocalMsgIdConstants::SHOW_MSG_VIEW, "msg " + std::to_string(i));
    EXPECT_TRUE(Shown(UIViewIDConstants::MSG_VIEW));
    ASSERT_EQ(log->mContentList().size(), 13u);
    std::string expected;
    // The newline goes before every line except the first, giving "msg 8\nmsg 9" and so on with
    // none at the end.
    for (int i = 8; i <= 20; ++i) expected += (i > 8 ? "\n" : "") + ("msg " + std::to_string(i));
    EXPECT_EQ(log->mContent()->text(), expected);

    Send(C::SHOW_MSG_VIEW);
    EXPECT_EQ(log->mContentList().size(), 13u) << "a show without a value adds nothing";
    queue->SendSyncLocalMsg(LocalMsgIdConstants::HIDE_MSG_VIEW);
    EXPECT_FALSE(Shown(UIViewIDConstants::MSG_VIEW));

    // The queue sits on another object and survives, so its keys can still be queried after the
    // manager has gone. The base fixture's list is emptied so that nothing later reaches the
    // destroyed manager through it.
    engine::Destroy(manager->gameObject());
    managers.clear();
    engine.Step(FRAME);
    EXPECT_FALSE(queue->GetLocalMsgMgr().HasKey(LocalMsgIdConstants::SHOW_MSG_VIEW)) << "dropped with the mediator";
    EXPECT_FALSE(queue->GetLocalMsgMgr().HasKey(LocalMsgIdConstants::HIDE_MSG_VIEW));
}

// The paths are simply two templates known to load; the background accepts a template path and
// puts an instance under its own root.
TEST_F(OverlayTest, BackgroundPictureIsReplacedByPath) {
    const std::string first = "Common/Res/Prefabs/UI/Global/View/Canvas2View";
    const std::string second = "Common/Res/Prefabs/UI/Global/View/Canvas4View";
    Send(C::SHOW_BACKGROUND_VIEW, Body::ValueFactory(first));
    ASSERT_TRUE(background->mBackground());
    EXPECT_EQ(background->mBackground()->parent(), background->ViewRoot());
    EXPECT_EQ(background->mCurrentBackground(), first);
    // A Ref reads as false once its object is destroyed, whereas a raw pointer would dangle and
    // could not be tested after the step.
    engine::Ref<engine::GameObject> old(background->mBackground());

    Send(BackgroundMediator::UPDATE_BACKGROUND, Body::ValueFactory(second));
    engine.Step(FRAME);
    EXPECT_FALSE(old) << "the old picture is destroyed";
    ASSERT_TRUE(background->mBackground());
    EXPECT_EQ(background->mBackground()->GetName(), "Canvas4View");
    EXPECT_EQ(background->mCurrentBackground(), second);
}
