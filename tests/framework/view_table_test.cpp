/*
 * Checks the UI layer from single views up to a whole view manager with popups. Views, modules and
 * a mask probe write down what is called on them, and the tests compare these records as exact
 * sequences, so the order of hooks counts as much as their presence. The first tests drive a bare
 * view table directly. Later ones let a manager build its views and mediators through hooks, and
 * then show and hide them by notification, from the mediator to the table to the view. Destroyed
 * objects disappear only with the next engine step, so tests step a frame before checking
 * clean-up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/mvc/Proxy.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/IUIModule.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "framework/ui/UIView.h"
#include "support/UiSceneFixture.h"

using namespace Vudura;
using uitest::ScreenMediator;

namespace {

// Shared by the noting views and the modules. Tests clear it just before the part they examine, so
// set-up calls do not show up in the expected sequence.
std::vector<std::string> g_hooks;

// A screen that notes every hook the table runs, with the body's Value when
// there is one.
class NotingView : public UIView {
public:
    using UIView::UIView;

    // Returned by IsRepeat: when true, showing a view that is already visible runs its show hooks
    // again.
    bool repeat = false;
    // Returned by IsCanHide: when false, HideUI leaves the view shown and runs no hide hook.
    bool canHide = true;

    void OnControlInit() override { Note("OnControlInit"); }
    void OnValueInit0() override { Note("OnValueInit0"); }
    void OnRegControlEvent() override { Note("OnRegControlEvent"); }
    void OnValueInit1() override { Note("OnValueInit1"); }
    bool IsRepeat() override { return repeat; }
    bool IsCanHide(const Body*) override { return canHide; }
    void OnShowBefore() override { Note("OnShowBefore"); }
    // Notes the call and its body, then hands over to the base class, so the view still behaves
    // like a real one.
    void OnShow(const Body* body) override {
        Note("OnShow" + Of(body));
        UIView::OnShow(body);
    }
    void OnHideBefore() override { Note("OnHideBefore"); }
    void OnHide(const Body* body) override {
        Note("OnHide" + Of(body));
        UIView::OnHide(body);
    }
    void OnUpdate(float) override { Note("OnUpdate"); }
    void OnStart() override { Note("OnStart"); }
    // Noted before the base call, while ViewId() still gives the view's own number; once the table
    // has removed a view, its id reads -1.
    void OnRemove() override {
        Note("OnRemove");
        UIView::OnRemove();
    }

private:
    // Builds entries such as "1:OnShow(x)": the view's id, the hook and, for show and hide, the
    // body's value.
    void Note(const std::string& hook) { g_hooks.push_back(std::to_string(ViewId()) + ":" + hook); }
    // A missing body becomes "(null)", so the records tell a call without a body from one with an
    // empty value.
    static std::string Of(const Body* body) { return body ? "(" + body->ValueString() + ")" : "(null)"; }
};

class ViewTableTest : public uitest::UiSceneTest {
protected:
    // The list is cleared after the base set-up, so a test starts with an empty record.
    void SetUp() override {
        UiSceneTest::SetUp();
        g_hooks.clear();
    }

    // Creates the root under canvas3 and wraps it in a view, but does not register it. The hooks
    // therefore first run when the test calls RegUIView.
    std::shared_ptr<NotingView> MakeView(int id) {
        engine::GameObject* root = UIMgr::CreateUIViewObj(uitest::PLAIN_TEMPLATE, canvas3, false);
        return std::make_shared<NotingView>(id, root, nullptr);
    }

    // A table of its own, apart from the one a manager holds, so these tests need no manager.
    UIMgr table;
};

}  // namespace

TEST_F(ViewTableTest, RegistrationRunsTheSetUpOnceAndKeepsTheFirstViewOfAnId) {
    auto first = MakeView(7);
    table.RegUIView(7, first);
    auto second = MakeView(7);
    // The id is taken, so the second view is not stored and none of its set-up hooks run: the
    // record holds four entries, not eight.
    table.RegUIView(7, second);
    EXPECT_EQ(g_hooks,
              (std::vector<std::string>{"7:OnControlInit", "7:OnValueInit0", "7:OnRegControlEvent", "7:OnValueInit1"}));
    EXPECT_EQ(table.GetUIView(7), first);
    EXPECT_EQ(table.GetUIView(8), nullptr);
    EXPECT_FALSE(first->ViewRoot()->activeSelf()) << "roots are built hidden";
}

TEST_F(ViewTableTest, ShowAndHideRunTheirHooksOnlyWhenTheStateChanges) {
    auto view = MakeView(1);
    table.RegUIView(1, view);
    g_hooks.clear();
    // Kept in a local variable because ShowUI takes a pointer, and the same body serves both
    // calls.
    const Body body = Body::ValueFactory(std::string("x"));
    table.ShowUI(1, &body);
    table.ShowUI(1, &body);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"1:OnShowBefore", "1:OnShow(x)"})) << "a second show does nothing";
    EXPECT_TRUE(table.IsShow(1));
    EXPECT_TRUE(view->ViewRoot()->activeSelf());

    g_hooks.clear();
    table.HideUI(1);
    table.HideUI(1);
    // No view has the id 99. Hiding or showing it is ignored and leaves no entry in the record.
    table.HideUI(99);
    table.ShowUI(99);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"1:OnHideBefore", "1:OnHide(null)"}));
    EXPECT_TRUE(table.IsHide(1));
    EXPECT_FALSE(view->ViewRoot()->activeSelf());
}

TEST_F(ViewTableTest, RepeatingViewRunsItsShowHooksEveryTimeWithOneVisibleEntry) {
    auto view = MakeView(2);
    view->repeat = true;
    table.RegUIView(2, view);
    g_hooks.clear();
    // Both calls run the two show hooks, giving four entries, yet the view is listed as visible
    // only once. That is why the second of the two hides below finds nothing to hide.
    table.ShowUI(2);
    table.ShowUI(2);
    EXPECT_EQ(g_hooks,
              (std::vector<std::string>{"2:OnShowBefore", "2:OnShow(null)", "2:OnShowBefore", "2:OnShow(null)"}));
    g_hooks.clear();
    table.HideUI(2);
    table.HideUI(2);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"2:OnHideBefore", "2:OnHide(null)"})) << "one entry, one hide";
}

TEST_F(ViewTableTest, ViewRefusingToHideStaysShownWithoutHooks) {
    auto view = MakeView(3);
    view->canHide = false;
    table.RegUIView(3, view);
    table.ShowUI(3);
    g_hooks.clear();
    table.HideUI(3);
    EXPECT_TRUE(g_hooks.empty());
    EXPECT_TRUE(table.IsShow(3));
}

TEST_F(ViewTableTest, UpdateReachesShownViewsThatAskedForIt) {
    auto a = MakeView(4), b = MakeView(5), c = MakeView(6);
    table.RegUIView(4, a);
    table.RegUIView(5, b);
    table.RegUIView(6, c);
    // Asking for updates is separate from being shown and may come before it. OnUpdate reaches a
    // view only when both hold, which of the three is true for view 4 alone.
    a->StartUpdate();
    c->StartUpdate();
    table.ShowUI(4);
    table.ShowUI(5);
    g_hooks.clear();
    table.OnUpdate(0.1f);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"4:OnUpdate"})) << "5 did not ask, 6 is hidden";
}

TEST_F(ViewTableTest, RemovalDestroysTheRootAndEmptiesTheView) {
    auto view = MakeView(9);
    table.RegUIView(9, view);
    table.ShowUI(9);
    engine::GameObject* root = view->ViewRoot();
    // The reference turns false once the object is destroyed, which a raw pointer could not show.
    // The test's own shared pointer keeps the view alive after removal, so its emptied state can
    // still be read.
    engine::Ref<engine::GameObject> rootRef(root);
    table.UnregUIView(9);
    EXPECT_EQ(table.GetUIView(9), nullptr);
    EXPECT_TRUE(table.IsHide(9));
    EXPECT_EQ(view->ViewId(), -1);
    EXPECT_EQ(view->ViewRoot(), nullptr);
    engine.Step(FRAME);
    EXPECT_FALSE(rootRef) << "the root goes at the end of the frame";
}

TEST_F(ViewTableTest, FindChildSearchesEachChildsSubtreeBeforeTheNextChild) {
    engine::GameObject* parent = engine::GameObject::Create("P");
    engine::GameObject* first = engine::GameObject::Create("First", parent);
    // Builds P/First/Mid/Target and then a second Target directly under P. A search level by level
    // would return the shallow one; the expected result is the deep one, because the whole subtree
    // of First comes before its sibling.
    engine::GameObject* deep = engine::GameObject::Create("Target", engine::GameObject::Create("Mid", first));
    engine::GameObject::Create("Target", parent);
    EXPECT_EQ(UIView::FindChild(parent, "Target"), deep);
    EXPECT_EQ(UIView::FindChild(parent, "First"), first);
    EXPECT_EQ(UIView::FindChild(parent, "None"), nullptr);
    EXPECT_EQ(UIView::FindChild(nullptr, "Target"), nullptr);
}

namespace {

// Records its shows and hides under a name, so the order in which the module stack switches can be
// read from one list.
struct NamedModule : IUIModule {
    explicit NamedModule(std::string n) : name(std::move(n)) {}
    void ShowModule() override { g_hooks.push_back("show " + name); }
    void HideModule() override { g_hooks.push_back("hide " + name); }
    std::string name;
};

}  // namespace

TEST(UIModuleMgrTest, OnlyTheTopModuleIsShownAndTheLastIsNeverPopped) {
    g_hooks.clear();
    UIModuleMgr modules(nullptr);
    modules.PushModule(std::make_unique<NamedModule>("hall"));
    // With one module on the stack the pop is refused: nothing is recorded and the count stays 1.
    modules.PopModule();
    EXPECT_EQ(modules.Count(), 1);
    modules.PushModule(std::make_unique<NamedModule>("game"));
    modules.PopModule();
    modules.PushModule(std::make_unique<NamedModule>("game"));
    // Clean-up hides the modules from the top down, game and then hall, without showing hall in
    // between. An ordinary pop does show the module underneath, which explains the earlier "show
    // hall".
    modules.OnCleanup();
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"show hall", "hide hall", "show game", "hide game", "show hall",
                                                 "hide hall", "show game", "hide game", "hide hall"}));
    EXPECT_EQ(modules.Count(), 0);
}

// The view manager's whole life with two screens and a popup-free flow.
TEST_F(ViewTableTest, ManagerBuildsItsScreensAndTheirNotificationsDriveThem) {
    using Med = ScreenMediator<NotingView, 30>;
    // Filled in by the initUIViews hook while the manager starts, so the test can later look at
    // the view the manager created.
    std::shared_ptr<NotingView> view;
    uitest::TestUIMgrBehaviour* manager = AddManager([&](uitest::TestUIMgrBehaviour::Hooks& h) {
        // The manager arrives as auto&, so its type depends on the lambda's parameter, and the
        // calls with explicit template arguments need the template keyword.
        h.initUIViews = [&](auto& m) {
            view = m.template RegUIView<NotingView>(30, uitest::PLAIN_TEMPLATE, m.UIRoot(), false, true);
        };
        h.regMediators = [](auto& m) { m.template RegMediator<Med>(30); };
        h.initFinish = [](auto&) { g_hooks.push_back("InitFinish"); };
    });
    // Views are registered before mediators because a mediator drives the view with its id, which
    // should exist by then.
    EXPECT_EQ(manager->ran, (std::vector<std::string>{"OnInit", "RegProxys", "RegAysnMediators", "InitUIViews",
                                                      "RegMediators", "RegCommands", "InitFinish", "PlayBgm"}));
    EXPECT_EQ(manager->_Canvas1(), canvas1);
    EXPECT_EQ(manager->_Canvas3(), canvas3);
    EXPECT_EQ(manager->_Canvas4(), canvas4);
    EXPECT_EQ(manager->_mGlobalRoot(), global);
    EXPECT_EQ(manager->UIRoot(), canvas3);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->ViewRoot()->parent(), canvas3);
    EXPECT_EQ(view->ViewRoot()->GetName(), "Canvas4View") << "loaders drop \"(Clone)\"";
    EXPECT_FALSE(view->ViewRoot()->activeSelf());
    auto* rect = engine::RectTransform::Of(view->ViewRoot());
    ASSERT_TRUE(rect);
    // Anchors from (0, 0) to (1, 1) stretch the root over the whole of its parent canvas.
    EXPECT_EQ(rect->anchorMin(), glm::vec2(0.0f));
    EXPECT_EQ(rect->anchorMax(), glm::vec2(1.0f));
    EXPECT_TRUE(VelmarFacade::Ins().HasMediator(Med::NAME));

    g_hooks.clear();
    Send(Med::SHOW, Body::ValueFactory(std::string("hello")));
    // The view is visible already and does not repeat, so this show leaves no entry and "again"
    // never reaches OnShow.
    Send(Med::SHOW, Body::ValueFactory(std::string("again")));
    EXPECT_TRUE(manager->UIMgrObj()->IsShow(30));
    engine.Step(FRAME);
    Send(Med::HIDE, Body::ValueFactory(std::string("bye")));
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"30:OnShowBefore", "30:OnShow(hello)", "30:OnStart", "30:OnHideBefore",
                                                 "30:OnHide(bye)"}))
        << "the body travels with the notification; the root's first frame alive "
           "starts the view";
    Send(Med::SHOW);
    engine.Step(FRAME);
    EXPECT_EQ(std::count(g_hooks.begin(), g_hooks.end(), "30:OnStart"), 1) << "OnStart comes once";

    // The end: views removed, buses cleared, mediators out of the facade.
    EventMsgMgr::Ins().RegisterEvent("SOME_EVENT", EventFunc(+[](const ObjectArray&) {}));
    g_hooks.clear();
    // The view is shown at this moment, yet the record below holds OnRemove alone: removal does
    // not go through the hide hooks. The clean-up is checked after one more step.
    engine::Destroy(manager->gameObject());
    managers.clear();
    engine.Step(FRAME);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"30:OnRemove"}));
    EXPECT_FALSE(EventMsgMgr::Ins().HasEvent("SOME_EVENT"));
    EXPECT_FALSE(VelmarFacade::Ins().HasMediator(Med::NAME));
    g_hooks.clear();
    // With the mediator gone from the facade, nobody handles the notification and no hook runs.
    Send(Med::SHOW);
    EXPECT_TRUE(g_hooks.empty());
}

TEST_F(ViewTableTest, ManagerWithoutItsUiRootStaysEmptyAndShowsNothing) {
    // The object has to be gone before the manager looks for its UI root, and destruction takes
    // effect only with the step that follows.
    engine::Destroy(main);
    engine.Step(FRAME);
    engine::ScopedLogCapture log;
    // The hooks are set, but without a root the manager runs none of them. No view or mediator is
    // registered, and the later notification finds no receiver.
    uitest::TestUIMgrBehaviour* manager = AddManager([&](uitest::TestUIMgrBehaviour::Hooks& h) {
        h.initUIViews = [](auto& m) {
            m.template RegUIView<NotingView>(31, uitest::PLAIN_TEMPLATE, m.UIRoot(), false, true);
        };
        h.regMediators = [](auto& m) { m.template RegMediator<ScreenMediator<NotingView, 31>>(31); };
    });
    EXPECT_TRUE(manager->ran.empty()) << "no hook runs";
    EXPECT_EQ(manager->UIRoot(), nullptr);
    EXPECT_EQ(manager->UIMgrObj()->Count(), 0);
    EXPECT_FALSE(VelmarFacade::Ins().HasMediator(ScreenMediator<NotingView, 31>::NAME));
    Send(ScreenMediator<NotingView, 31>::SHOW);
    EXPECT_TRUE(g_hooks.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0) << "and says nothing";
}

namespace {

// Does nothing when executed, since the test asks only whether its name is registered.
struct NoopCommand : ICommand {
    void Execute(const Notification&) override {}
};

// The fixed name makes a second instance collide with the first in the facade.
struct SomeProxy : Proxy {
    SomeProxy() : Proxy("SomeProxy") {}
};

}  // namespace

TEST_F(ViewTableTest, ManagerRefusesNamesItRegisteredAlreadyAndTakesItsOwnBack) {
    using Med = ScreenMediator<NotingView, 32>;
    engine::ScopedLogCapture log;
    std::string lastStep;
    uitest::TestUIMgrBehaviour* manager = AddManager([&](uitest::TestUIMgrBehaviour::Hooks& h) {
        // Overwritten at each step the manager reports, including those of its destruction, so in
        // the end it holds the last one.
        h.noted = [&](const std::string& step) { lastStep = step; };
        h.initUIViews = [](auto& m) {
            m.template RegUIView<NotingView>(32, uitest::PLAIN_TEMPLATE, m.UIRoot(), false, false);
        };
        // Mediator, proxy and command are each registered twice. The second attempt is refused
        // with an error that names the duplicate, while the first registration stays in force.
        h.regMediators = [](auto& m) {
            m.template RegMediator<Med>(32);
            m.template RegMediator<Med>(32);
        };
        h.regProxys = [](auto& m) {
            m.template RegProxy<SomeProxy>();
            m.template RegProxy<SomeProxy>();
        };
        h.regCommands = [](auto& m) {
            m.template RegCommand<NoopCommand>("DO");
            m.template RegCommand<NoopCommand>("DO");
        };
    });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Mediator Name[ScreenMediator32]重复"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Proxy Name[SomeProxy]重复"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "command Name[DO]重复"));
    // A refused name is not recorded again; two attempts leave a single entry for the manager to
    // take back.
    EXPECT_EQ(manager->MediatorNames().size(), 1u);
    EXPECT_TRUE(VelmarFacade::Ins().HasProxy("SomeProxy"));
    EXPECT_TRUE(VelmarFacade::Ins().HasCommand("DO"));

    engine::Destroy(manager->gameObject());
    managers.clear();
    engine.Step(FRAME);
    // What the manager registered must leave the facade with it, or the next manager would meet
    // its own names as duplicates.
    EXPECT_FALSE(VelmarFacade::Ins().HasMediator(Med::NAME));
    EXPECT_FALSE(VelmarFacade::Ins().HasProxy("SomeProxy"));
    EXPECT_FALSE(VelmarFacade::Ins().HasCommand("DO"));
    EXPECT_EQ(lastStep, "StopBgm") << "the manager's clean-up ends the music";
}

TEST_F(ViewTableTest, MissingTemplateRegistersNoViewAndItsMediatorIgnoresItsNotifications) {
    using Med = ScreenMediator<NotingView, 33>;
    engine::ScopedLogCapture log;
    uitest::TestUIMgrBehaviour* manager = AddManager([&](uitest::TestUIMgrBehaviour::Hooks& h) {
        h.initUIViews = [](auto& m) {
            m.template RegUIView<NotingView>(33, "Prefabs/NoSuchView", m.UIRoot(), false, true);
        };
        h.regMediators = [](auto& m) { m.template RegMediator<Med>(33); };
    });
    EXPECT_EQ(manager->UIMgrObj()->GetUIView(33), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefabs/NoSuchView"));
    // The mediator was registered although its view is missing. It handles the notification by
    // logging a warning instead of using a view that does not exist.
    Send(Med::SHOW);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ScreenMediator33: no view to show"));
}

TEST_F(ViewTableTest, AsynchronousViewWithoutARootRegistersNeitherViewNorMediator) {
    // In the Resource mode the asynchronous loader is the development-time one,
    // which a built game does not have: the root never comes.
    using Med = ScreenMediator<NotingView, 34>;
    engine::ScopedLogCapture log;
    uitest::TestUIMgrBehaviour* manager = AddManager([&](uitest::TestUIMgrBehaviour::Hooks& h) {
        h.initUIViews = [](auto& m) {
            // The mediator's type is only recorded here, under the id of the view, and
            // registration waits for that view. Since the root does not come, neither is
            // registered.
            m.template RegMediatorAsyn<Med>(34);
            m.template RegUIViewAsyn<NotingView>(34, uitest::PLAIN_TEMPLATE, m.UIRoot(), false, true);
        };
    });
    EXPECT_EQ(manager->UIMgrObj()->GetUIView(34), nullptr);
    EXPECT_FALSE(VelmarFacade::Ins().HasMediator(Med::NAME));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "view 34 not registered"));

    // The recorded type is still there for a later RegMediator of the id.
    manager->RegMediator(34);
    EXPECT_TRUE(VelmarFacade::Ins().HasMediator(Med::NAME));
}

// Popups: the shared stack, the mask under the top one and the animation
// timings.
namespace {

using PopA = ScreenMediator<PopUIView, 40>;
using PopB = ScreenMediator<PopUIView, 41>;

// Stands in for the mask overlay: notes where each mask notification puts it.
class MaskProbe : public VelmarMediator {
public:
    MaskProbe() : VelmarMediator("MaskProbe") {}
    // One entry for each mask notification, in order of arrival: "under" with the name of an
    // object, or "hide" with a duration.
    std::vector<std::string> seen;

protected:
    void OnLocalRegister() override {
        // The body carries a Transform pointer as its value. ValueObj returns a pointer to that
        // value, hence the extra dereference before the object's name can be read.
        RegNotifyHandler("SHOW_MASK_VIEW", NotifyHandler(this, "s", [this](const Body* b) {
                             seen.push_back("under " + (*b->ValueObj<engine::Transform*>())->gameObject()->GetName());
                         }));
        // Notes the closing time the mask is given, or "null" if the notification has no body.
        RegNotifyHandler("HIDE_MASK_VIEW", NotifyHandler(this, "h", [this](const Body* b) {
                             seen.push_back("hide " + (b ? Object::FormatFloat(b->Duration) : std::string("null")));
                         }));
    }
};

class PopupTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // The popup stack is a static member and outlives a test, so popups left open earlier
        // would otherwise still be counted.
        PopUIView::PopUiMgr.Clear();
        manager = AddManager([&](uitest::TestUIMgrBehaviour::Hooks& h) {
            h.initUIViews = [this](auto& m) {
                a = m.template RegUIView<PopUIView>(40, uitest::PLAIN_TEMPLATE, m.UIRoot(), false, true);
                // A different template gives the second popup a different root name, Canvas2View
                // instead of Canvas4View. The probe's records can thus tell the two apart.
                b = m.template RegUIView<PopUIView>(41, "Common/Res/Prefabs/UI/Global/View/Canvas2View", m.UIRoot(),
                                                    false, true);
            };
            h.regMediators = [](auto& m) {
                m.template RegMediator<PopA>(40);
                m.template RegMediator<PopB>(41);
            };
        });
        // Registered after the manager and before any popup opens, so it hears each mask
        // notification a test causes.
        probe = std::make_shared<MaskProbe>();
        VelmarFacade::Ins().RegisterMediator(probe);
    }

    // Popups open and close by scaling between 0 and 1, so the x scale of the root shows how far
    // the animation has come.
    float Scale(const std::shared_ptr<PopUIView>& p) const { return p->ViewRoot()->transform()->localScale().x; }

    uitest::TestUIMgrBehaviour* manager = nullptr;
    std::shared_ptr<PopUIView> a, b;
    std::shared_ptr<MaskProbe> probe;
};

}  // namespace

TEST_F(PopupTest, MaskFollowsTheStackOfOpenPopups) {
    // Opening A puts the mask under A, and opening B moves it under B. Closing B returns it to A,
    // and closing A empties the stack, so the mask is hidden with the default closing time of 0.15
    // s.
    Send(PopA::SHOW);
    Send(PopB::SHOW);
    EXPECT_EQ(PopUIView::PopUiMgr.Count(), 2);
    EXPECT_EQ(b->ViewRoot()->GetSiblingIndex(), canvas3->childCount() - 1) << "the newest popup draws on top";
    Send(PopB::HIDE);
    Send(PopA::HIDE);
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"under Canvas4View", "under Canvas2View", "under Canvas4View", "hide 0.15"}));
    EXPECT_EQ(PopUIView::PopUiMgr.Count(), 0);

    // Hiding a popup that is not shown touches neither the stack nor the mask.
    probe->seen.clear();
    Send(PopA::HIDE);
    EXPECT_TRUE(probe->seen.empty());
}

TEST_F(PopupTest, PopupClosedOutOfOrderPopsTheTopAndTheMaskFollowsTheStack) {
    Send(PopA::SHOW);
    Send(PopB::SHOW);
    // Drops the two entries from opening, so only the mask's reaction to the close is compared.
    probe->seen.clear();
    Send(PopA::HIDE);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"under Canvas4View"}))
        << "B came off the stack, so the mask goes under A, which is the one "
           "closing";
    EXPECT_EQ(PopUIView::PopUiMgr.Count(), 1);
}

TEST_F(PopupTest, AnimationTimesComeFromTheBodyOrTheDefaults) {
    struct Case {
        std::optional<Body> body;
        float delay, duration;
    };
    // Without a body the popup opens at once over 0.35 s. The second body asks for a delay of 0.2
    // s and a duration of 1 s.
    const Case cases[] = {{std::nullopt, 0.0f, 0.35f}, {Body::BodyFactory(0.2f, 1.0f, nullptr), 0.2f, 1.0f}};
    for (const Case& c : cases) {
        VelmarFacade::Ins().SendNotification(PopA::SHOW, c.body);
        EXPECT_EQ(Scale(a), 0.0f) << "opens from nothing";
        EXPECT_TRUE(a->ViewRoot()->activeSelf());
        // Steps to the middle of the animation, which is 0.7 s for the second case. The wide
        // bounds leave the curve open and let it pass 1 before it settles.
        StepSeconds(c.delay + c.duration * 0.5f);
        EXPECT_GT(Scale(a), 0.3f);
        EXPECT_LT(Scale(a), 1.3f);
        // Only a case with a delay can show that nothing moves during it. The popup is closed
        // without a body, which 0.3 s covers at the default 0.15 s, and opened again. After 0.15 s
        // it must still be at scale 0, and a further 0.55 s brings it back to the middle.
        if (c.delay > 0.0f) {
            Send(PopA::HIDE);
            StepSeconds(0.3f);
            VelmarFacade::Ins().SendNotification(PopA::SHOW, c.body);
            StepSeconds(c.delay - 0.05f);
            EXPECT_EQ(Scale(a), 0.0f) << "nothing moves during the delay";
            StepSeconds(0.05f + c.duration * 0.5f);
        }
        // The second half plus a margin of 0.05 s, so the animation has surely ended and the scale
        // is exactly back at 1.
        StepSeconds(c.duration * 0.5f + 0.05f);
        EXPECT_FLOAT_EQ(Scale(a), 1.0f);

        VelmarFacade::Ins().SendNotification(PopA::HIDE, c.body);
        // Closing has a default of its own, 0.15 s against 0.35 s for opening; a body sets the
        // same duration for both.
        const float hide = c.body ? c.duration : 0.15f;
        // Checks both sides of the end. Without a body that is 0.10 s, still active, and then 0.20
        // s, inactive; with the body it is 1.15 s and 1.25 s around an end at 1.2 s.
        StepSeconds(c.delay + hide - 0.05f);
        EXPECT_TRUE(a->ViewRoot()->activeSelf()) << "still closing";
        StepSeconds(0.1f);
        EXPECT_FALSE(a->ViewRoot()->activeSelf()) << "deactivated once closed";
        EXPECT_FLOAT_EQ(Scale(a), 0.0f);
    }
}
