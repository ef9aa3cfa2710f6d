/*
 * Checks which UI object lies under a screen point. Each test builds overlapping images and asks
 * the event system for the topmost hit or for all hits, and the expected order follows drawing
 * order: sorting order between canvases, then position in the tree. Masks, canvas groups and
 * switches take objects out of the running. A change shows up in the next raycast without an
 * explicit layout call, except while a LayoutHold is alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScreen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::Placement;
using uitest::ScopedScreen;

using uitest::DT;

// Screen 1080 x 1920 with the reference canvas: canvas units are pixels, centre (540, 960).
using uitest::Box;
using uitest::At;

// The event system is looked up last, after the engine and first canvas have been made; the
// declaration order keeps it so. Tests add their images under root or on further canvases.
class UiRaycastTest : public ::testing::Test {
protected:
    // Gives an empty name when nothing is hit, so tests can compare a miss like any other result.
    std::string HitName(glm::vec2 p) {
        GameObject* go = events.Raycast(p).gameObject;
        return go ? go->GetName() : "";
    }
    // Keeps the order of RaycastAll, topmost first.
    std::vector<std::string> AllNames(glm::vec2 p) {
        std::vector<std::string> names;
        for (const UiRaycastResult& r : events.RaycastAll(p)) names.push_back(r.gameObject->GetName());
        return names;
    }

    ScopedScreen screen{1080, 1920};
    Engine engine;
    Canvas* canvas = MakeCanvas("Canvas3");
    GameObject* root = canvas->gameObject();
    EventSystem& events = *EventSystem::current();
};

TEST_F(UiRaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    Image* back = MakeImage("Back", root, Box({0, 0}, {400, 400}));
    // Front covers x -100 to 300 and Back -200 to 200, so they overlap at 0 while Back alone is
    // reached at -150.
    MakeImage("Front", root, Box({100, 0}, {400, 400}));
    MakeImage("Child", back->gameObject(), Box({-150, 0}, {50, 50}));
    EXPECT_EQ(HitName(At(0, 0)), "Front");
    EXPECT_EQ(HitName(At(-150, 0)), "Child");
    EXPECT_EQ(HitName(At(-150, 150)), "Back");
    EXPECT_EQ(HitName(At(0, 300)), "");
    EXPECT_EQ(AllNames(At(0, 0)), (std::vector<std::string>{"Front", "Back"}));
    // Sibling order is draw order: moving the back panel last puts it (and its child) on top.
    back->transform()->SetAsLastSibling();
    EXPECT_EQ(HitName(At(0, 0)), "Back");
}

TEST_F(UiRaycastTest, CanvasesStackBySortingOrderThenCreation) {
    MakeImage("Low", root, Box({0, 0}, {200, 200}));
    Canvas* high = MakeCanvas("High", 5);
    MakeImage("HighImage", high->gameObject(), Box({0, 0}, {200, 200}));
    Canvas* tie = MakeCanvas("Tie", 5);  // same order, made later: above "High"
    // Shifted by 50 so that it covers x -50 to 150; at -80 the lower "High" canvas shows through.
    MakeImage("TieImage", tie->gameObject(), Box({50, 0}, {200, 200}));
    EXPECT_EQ(HitName(At(0, 0)), "TieImage");
    EXPECT_EQ(HitName(At(-80, 0)), "HighImage");
    ASSERT_EQ(events.Canvases().size(), 3u);
    EXPECT_EQ(events.Canvases().front(), canvas);
    // Raises the first canvas over the two at 5, and the list, kept from bottom to top, must be
    // sorted again.
    canvas->SetSortingOrder(10);
    EXPECT_EQ(HitName(At(0, 0)), "Low");
    EXPECT_EQ(events.Canvases().back(), canvas);
    tie->gameObject()->SetActive(false);
    canvas->SetSortingOrder(0);
    EXPECT_EQ(HitName(At(0, 0)), "HighImage");
}

TEST_F(UiRaycastTest, ANestedCanvasJoinsItsParentUnlessItOverridesTheSorting) {
    GameObject* dropdown = uitest::MakeElement("Dropdown", root, Box({-100, 0}, {200, 200}));
    Canvas* popup = uitest::MakeElement("Popup", dropdown, Box({100, 0}, {200, 200}))->AddComponent<Canvas>();
    // Without an override this order has no effect: the canvas stays part of its parent's tree and
    // is not listed separately.
    popup->SetSortingOrder(10);
    MakeImage("Option", popup->gameObject(), Box({0, 0}, {200, 200}));
    MakeImage("Later", root, Box({0, 0}, {100, 100}));
    EXPECT_EQ(events.Canvases().size(), 1u);
    EXPECT_EQ(HitName(At(0, 0)), "Later") << "part of the outer tree, under its later sibling";
    popup->SetOverrideSorting(true);
    EXPECT_EQ(events.Canvases().size(), 2u);
    EXPECT_EQ(HitName(At(0, 0)), "Option") << "its own layer, above";
    EXPECT_EQ(AllNames(At(0, 0)), (std::vector<std::string>{"Option", "Later"})) << "and not hit twice";
    // Placed by its parents all the same.
    dropdown->GetComponent<RectTransform>()->SetAnchoredPosition({-300, 0});
    EXPECT_EQ(HitName(At(-150, 0)), "Option");
    EXPECT_EQ(HitName(At(0, 0)), "Later");
}

TEST_F(UiRaycastTest, MasksClipHitsOfTheirChildren) {
    struct Case {
        const char* kind;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*addMask)(GameObject*);
    };
    const Case cases[] = {
        {"Mask", [](GameObject* go) { go->AddComponent<Mask>()->SetShowMaskGraphic(false); }},
        {"RectMask2D", [](GameObject* go) { go->AddComponent<RectMask2D>(); }},
    };
    for (const Case& c : cases) {
        GameObject* under = MakeImage("Under", root, Box({0, 0}, {1000, 1000}))->gameObject();
        GameObject* viewport = uitest::MakeElement("Viewport", root, Box({0, 0}, {200, 200}));
        c.addMask(viewport);
        GameObject* content = MakeImage("Content", viewport, Box({0, 0}, {600, 600}))->gameObject();
        EXPECT_EQ(HitName(At(50, 50)), "Content") << c.kind;
        EXPECT_EQ(HitName(At(250, 0)), "Under") << c.kind << ": outside the mask the content takes nothing";
        // Nested masks clip to their intersection.
        GameObject* inner = uitest::MakeElement("Inner", content, Box({150, 0}, {200, 200}));
        c.addMask(inner);
        MakeImage("Deep", inner, Box({0, 0}, {400, 400}));
        EXPECT_EQ(HitName(At(80, 0)), "Deep") << c.kind;
        EXPECT_EQ(HitName(At(30, 0)), "Content") << c.kind << ": inside the outer mask, outside the inner";
        EXPECT_EQ(HitName(At(120, 0)), "Under") << c.kind << ": inside the inner mask, outside the outer";
        // Both kinds share one engine and no frame is stepped between them, so the first set is
        // switched off at once and cannot take hits meant for the second.
        for (GameObject* go : {under, viewport}) {
            go->SetActive(false);
            Destroy(go);
        }
    }
}

TEST_F(UiRaycastTest, AMaskGraphicHiddenFromViewStillTakesThePointer) {
    Image* frame = MakeImage("Frame", root, Box({0, 0}, {200, 200}));
    frame->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    EXPECT_EQ(HitName(At(0, 0)), "Frame");
    canvas->UpdateLayout();
    ASSERT_EQ(canvas->Frame().Items().size(), 3u);  // the graphic, then the clip's push and pop
    // The hidden graphic keeps its item and is marked not visible, which lets it still be hit.
    EXPECT_FALSE(canvas->Frame().Items()[0].visible);
}

TEST_F(UiRaycastTest, TargetsOffGroupsAndHiddenObjectsLetThePointerThrough) {
    MakeImage("Back", root, Box({0, 0}, {400, 400}));
    Image* front = MakeImage("Front", root, Box({0, 0}, {400, 400}));
    ASSERT_EQ(HitName(At(0, 0)), "Front");

    front->SetRaycastTarget(false);
    EXPECT_EQ(HitName(At(0, 0)), "Back") << "raycastTarget off";
    // Each switch is put back before the next is tried, so every miss has a single cause.
    front->SetRaycastTarget(true);

    front->SetEnabled(false);
    EXPECT_EQ(HitName(At(0, 0)), "Back") << "disabled graphic";
    front->SetEnabled(true);

    front->gameObject()->SetActive(false);
    EXPECT_EQ(HitName(At(0, 0)), "Back") << "inactive object";
    front->gameObject()->SetActive(true);

    // A group that blocks no raycasts hides the whole branch from the pointer, unless a group
    // below ignores its parents.
    GameObject* panel = uitest::MakeElement("Panel", root, Box({0, 0}, {400, 400}));
    MakeImage("InPanel", panel, Box({0, 0}, {100, 100}));
    GameObject* island = uitest::MakeElement("Island", panel, Box({150, 0}, {100, 100}));
    MakeImage("OnIsland", island, Box({0, 0}, {100, 100}));
    panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(HitName(At(0, 0)), "Front");
    EXPECT_EQ(HitName(At(150, 0)), "Front");
    CanvasGroup* own = island->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitName(At(150, 0)), "OnIsland");
    // The island's own group blocks raycasts, yet that does not outweigh a parent that does not;
    // both must allow the hit unless the parent is ignored.
    own->SetIgnoreParentGroups(false);
    EXPECT_EQ(HitName(At(150, 0)), "Front");
}

TEST_F(UiRaycastTest, PointerOverUiFollowsTheMouseAndFingers) {
    MakeImage("Button", root, Box({0, 0}, {200, 100}));
    InputInjector::PointerMove(At(0, 0));
    engine.Step(DT);
    EXPECT_TRUE(events.IsPointerOverGameObject());
    EXPECT_TRUE(Input::IsPointerOverUi());
    InputInjector::PointerMove(At(0, 300));
    engine.Step(DT);
    // The id -1 stands for the mouse, which is now 300 units above the centre, well past the
    // button's half height of 50.
    EXPECT_FALSE(events.IsPointerOverGameObject(-1));
    EXPECT_FALSE(Input::IsPointerOverUi(-1));

    InputInjector::TouchBegin(3, At(0, 300));
    // Fingers are told apart by id: 3 misses the button and 4, at 50 from its centre, is inside
    // its half width of 100.
    InputInjector::TouchBegin(4, At(50, 0));
    engine.Step(DT);
    EXPECT_FALSE(Input::IsPointerOverUi(3));
    EXPECT_TRUE(Input::IsPointerOverUi(4));
    EXPECT_FALSE(Input::IsPointerOverUi(7)) << "no such finger";
}

// A search over many points holds the layout: what moves during the hold is seen once the
// last hold ends; a canvas first tested during a hold is laid out then.
TEST_F(UiRaycastTest, ALayoutHoldKeepsTheLayoutItsFirstTestSawUntilTheLastHoldEnds) {
    Image* button = MakeImage("Button", root, Box({0, 0}, {100, 100}));
    {
        const EventSystem::LayoutHold outer(&events);
        // This first test lays out the canvas, and the hold keeps that layout although the button
        // is moved on the next line.
        EXPECT_EQ(HitName(At(0, 0)), "Button");
        RectTransform::Of(button->gameObject())->SetAnchoredPosition({-300, 0});
        {
            const EventSystem::LayoutHold inner(&events);
            EXPECT_EQ(HitName(At(0, 0)), "Button");
            // Ending the inner hold must not release the layout, since the outer one is still
            // alive.
            EXPECT_EQ(HitName(At(-300, 0)), "");
        }
        EXPECT_EQ(AllNames(At(0, 0)), (std::vector<std::string>{"Button"})) << "the outer hold still holds";
        Canvas* late = MakeCanvas("Late", 5);
        MakeImage("Badge", late->gameObject(), Box({300, 0}, {100, 100}));
        EXPECT_EQ(HitName(At(300, 0)), "Badge");
    }
    // Both holds are gone, so the move made during them is seen at last.
    EXPECT_EQ(HitName(At(0, 0)), "");
    EXPECT_EQ(HitName(At(-300, 0)), "Button");
    const EventSystem::LayoutHold none(nullptr);
    RectTransform::Of(button->gameObject())->SetAnchoredPosition({0, 0});
    EXPECT_EQ(HitName(At(0, 0)), "Button") << "a hold of no event system holds nothing";
}

}  // namespace
}  // namespace engine
