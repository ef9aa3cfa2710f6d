/*
 * Checks a scrolling list that shows a thousand items with a handful of objects, first its
 * arithmetic and then the component. LoopScrollLayout works out from an offset which items are in
 * view; the component places, fills and reuses objects to match. The render callback notes the
 * index each object was last filled with, and ExpectItemsMatchOffset compares these notes with the
 * layout's range, so the component tests rely on the layout tests holding. The offset grows
 * towards later items and turns negative when the list is pulled past its start.
 */
#include <gtest/gtest.h>

#include <set>
#include <unordered_map>

#include "UiTestScreen.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/LoopScrollLayout.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::Placement;
using uitest::ScopedScreen;

using uitest::DT;

using uitest::Box;

// ---- The arithmetic ----

struct RangeCase {
    const char* name;
    LoopScrollLayout layout;
    float offset;
    // The range is half open: end is one past the last visible item, and equal values mean that
    // nothing shows.
    int first, end;
};

TEST(LoopScrollLayoutTest, VisibleItemsAtAnOffset) {
    // count, perLine, size, spacing, padStart, padEnd, viewport
    const LoopScrollLayout list{1000, 1, 100, 0, 0, 0, 400};
    const LoopScrollLayout spaced{1000, 1, 100, 20, 10, 10, 400};
    // 30 items at 4 to a line make 8 lines, the last holding only 2.
    const LoopScrollLayout grid{30, 4, 100, 0, 0, 0, 250};
    const RangeCase cases[] = {
        {"top of the list", list, 0, 0, 4},
        {"an item cut at each end", list, 50, 0, 5},
        {"exactly on a boundary", list, 100, 1, 5},
        {"pulled past the start", list, -150, 0, 3},
        {"the end", list, 99600, 996, 1000},
        {"pulled past the end", list, 99900, 999, 1000},
        {"padding before the first line", spaced, -5, 0, 4},
        // Lines at 10, 130, 250, 370, 490...: at 125 line 0 has ended (110) and line 4 (490) has
        // begun before the view ends (525).
        {"spacing between lines", spaced, 125, 1, 5},
        {"the view starting in a gap", spaced, 112, 1, 5},
        {"the view ending in a gap", spaced, 80, 0, 4},
        {"whole lines of a grid", grid, 0, 0, 12},
        {"last line of a grid is short", grid, 600, 24, 30},
        {"nothing past everything", list, 200000, 0, 0},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LoopScrollLayout::Range r = c.layout.VisibleItems(c.offset);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.end, c.end);
    }
}

TEST(LoopScrollLayoutTest, LengthsAndScrollTargets) {
    const LoopScrollLayout spaced{10, 1, 100, 20, 10, 30, 400};
    // Start padding, ten items, the nine gaps between them and end padding: 10 + 1000 + 180 + 30 =
    // 1220.
    EXPECT_FLOAT_EQ(spaced.ContentLength(), 10 + 10 * 100 + 9 * 20 + 30);
    EXPECT_FLOAT_EQ(spaced.MaxOffset(), 1220 - 400);
    EXPECT_FLOAT_EQ(spaced.OffsetToShow(2), 10 + 2 * 120);
    // Item 9 starts at 10 + 9 * 120 = 1090, but the furthest offset is 820.
    EXPECT_FLOAT_EQ(spaced.OffsetToShow(9), spaced.MaxOffset());  // cannot scroll past the end
    // A negative index is treated as item 0, whose line starts after the padding of 10.
    EXPECT_FLOAT_EQ(spaced.OffsetToShow(-3), 10);
    const LoopScrollLayout grid{30, 4, 100, 0, 0, 0, 250};
    EXPECT_EQ(grid.lineCount(), 8);
    EXPECT_FLOAT_EQ(grid.OffsetToShow(9), 200);  // item 9 is on line 2
    const LoopScrollLayout fits{3, 1, 100, 0, 0, 0, 400};
    // 300 of content in a view of 400 would give -100; the maximum stops at 0, so such a list does
    // not scroll.
    EXPECT_FLOAT_EQ(fits.MaxOffset(), 0);
    EXPECT_FLOAT_EQ(fits.OffsetToShow(2), 0);
}

// ---- The component ----

// A 400 x 400 list in the middle of a 1080 x 1920 screen (a unit a pixel), items 400 x 100,
// so four show at a time.
class LoopScrollListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("Canvas");
        Image* viewport = MakeImage("List", canvas->gameObject(), Box({0, 0}, {400, 400}));
        viewport->SetColor(glm::vec4(0.0f));
        Image* templ = MakeImage("ItemTemplate", viewport->gameObject(), Box({0, 0}, {400, 100}));
        list = viewport->gameObject()->AddComponent<LoopScrollList>();
        list->SetItemTemplate(templ->gameObject());
        // Set before the item count, so that the very first items are already recorded. A reused
        // object overwrites its entry, and one that was moved but not filled again shows up as a
        // wrong index.
        list->SetRenderItem([this](int index, GameObject* item) {
            shownIndex[item] = index;
            ++renders;
        });
        list->SetItemCount(1000);
        // The list covers x 340..740 and y 760..1160, so this point is outside it.
        InputInjector::PointerMove({100, 100});
        Step();
    }

    void Step(int frames = 1) { engine.StepFrames(frames, DT); }

    // Every item in view is shown by an object last filled with its own index, at its place.
    void ExpectItemsMatchOffset() {
        const LoopScrollLayout::Range range = list->layout().VisibleItems(list->scrollOffset());
        // An empty range would skip the loop and let the check pass without looking at an item.
        ASSERT_GT(range.count(), 0);
        for (int i = range.first; i < range.end; ++i) {
            GameObject* item = list->ItemAt(i);
            ASSERT_NE(item, nullptr) << "item " << i;
            EXPECT_TRUE(item->activeSelf());
            EXPECT_EQ(shownIndex[item], i);
            // Places are fixed within the content and do not depend on the offset: item 3 is at
            // -300 whether or not the list has scrolled.
            EXPECT_FLOAT_EQ(RectTransform::Of(item)->anchoredPosition().y, -100.0f * i);
        }
        // At the top this asks for index -1, so ItemAt must answer null for a negative index too.
        EXPECT_EQ(list->ItemAt(range.first - 1), nullptr);
        EXPECT_EQ(list->ItemAt(range.end), nullptr);
    }

    ScopedScreen screen{1080, 1920};
    Engine engine;
    LoopScrollList* list = nullptr;
    std::unordered_map<GameObject*, int> shownIndex;
    int renders = 0;
};

TEST_F(LoopScrollListTest, AThousandItemsCostOnlyWhatShows) {
    // At offset 0 the view of 400 holds exactly four items of 100, each filled once.
    EXPECT_EQ(list->createdItemCount(), 4);
    EXPECT_EQ(renders, 4);
    ExpectItemsMatchOffset();
    // SetUp adds no mask, so the list must have put this one on its object itself.
    EXPECT_NE(list->gameObject()->GetComponent<RectMask2D>(), nullptr);
    EXPECT_FALSE(list->gameObject()->FindChild("ItemTemplate")->activeSelf());
}

TEST_F(LoopScrollListTest, ScrollingHandsItemsOnWithTheirNewIndices) {
    std::set<GameObject*> objects;
    // Steps of 37 do not line up with the item height of 100, so the view stops at many different
    // cuts, with four items showing at some and five at others.
    for (float offset = 0; offset <= 3000; offset += 37) {
        list->SetScrollOffset(offset);
        Step();
        ExpectItemsMatchOffset();
        const LoopScrollLayout::Range range = list->layout().VisibleItems(offset);
        for (int i = range.first; i < range.end; ++i) objects.insert(list->ItemAt(i));
    }
    // Five can show at once (one cut at each end); nothing more is ever made.
    EXPECT_EQ(list->createdItemCount(), 5);
    // The set gathers every object seen on the way down; a size of 5 shows that the same ones were
    // handed on.
    EXPECT_EQ(objects.size(), 5u);
    // And back up again, reusing the same objects.
    list->SetScrollOffset(250);
    // The view is now 250..650, cutting items 2 and 6, so all five objects are in use.
    Step();
    ExpectItemsMatchOffset();
    EXPECT_EQ(list->createdItemCount(), 5);
}

TEST_F(LoopScrollListTest, RefreshCellsFillsTheVisibleItemsAgain) {
    const int before = renders;
    list->RefreshCells();
    // Read without a step in between: the four visible items are filled during the call.
    EXPECT_EQ(renders, before + 4);
    ExpectItemsMatchOffset();
}

TEST_F(LoopScrollListTest, ScrollToIndexLandsTheItemInViewAfterTheDuration) {
    list->ScrollToIndex(500, 0.3f);
    Step(3);
    EXPECT_GT(list->scrollOffset(), 0.0f);
    // Item 500 starts at 500 * 100 = 50000.
    EXPECT_LT(list->scrollOffset(), 50000.0f);  // on the way
    // Longer than the whole 0.3 s scroll, so it must have finished, and on the exact offset.
    engine.StepSeconds(0.35f, DT);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 50000.0f);
    GameObject* item = list->ItemAt(500);
    ASSERT_NE(item, nullptr);
    const ScreenRect shown = RectTransform::Of(item)->GetScreenRect();
    const ScreenRect view = RectTransform::Of(list->gameObject())->GetScreenRect();
    EXPECT_NEAR(shown.Top(), view.Top(), 0.01f);  // at the top of the view
    EXPECT_GE(shown.Bottom(), view.Bottom());
    ExpectItemsMatchOffset();
    // The last item can only come to the bottom.
    list->ScrollToIndex(999, 0.0f);
    // A duration of 0 jumps within the call. Item 999 starts at 99900, but the furthest offset is
    // 100000 - 400 = 99600.
    EXPECT_FLOAT_EQ(list->scrollOffset(), 100000.0f - 400.0f);
    Step();
    ExpectItemsMatchOffset();
}

TEST_F(LoopScrollListTest, WheelScrollsAndTheEndSpringsBack) {
    // The wheel acts on what is under the pointer, so it first moves over the middle of the list.
    InputInjector::PointerMove({540, 960});
    Step();
    InputInjector::Scroll({0, -2});  // towards the player: later items
    Step();
    EXPECT_FLOAT_EQ(list->scrollOffset(), 2 * list->scrollSensitivity());
    // Two notches forward and five back leave the list three before the start; the offset may go
    // negative for a while.
    InputInjector::Scroll({0, 5});  // past the start
    Step();
    EXPECT_LT(list->scrollOffset(), 0.0f);
    engine.StepSeconds(1.0f, DT);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0.0f);
    // The spring has to stop completely, not keep a tiny speed that would go on moving the list.
    EXPECT_FLOAT_EQ(list->velocity(), 0.0f);
    ExpectItemsMatchOffset();
}

TEST_F(LoopScrollListTest, DragGlidesOnThenComesToRest) {
    // Ten moves of 20 carry the pointer from y 900 to 1100, inside the list all the way. Moving up
    // raises the offset.
    glm::vec2 p{540, 900};
    InputInjector::PointerDown(p);
    Step();
    for (int i = 0; i < 10; ++i) {
        p.y += 20;
        InputInjector::PointerMove(p);
        Step();
    }
    InputInjector::PointerUp(p);
    Step();
    EXPECT_FALSE(list->isDragging());
    const float released = list->scrollOffset();
    // Moved with the finger (less the drag threshold), content up.
    EXPECT_GT(released, 150.0f);
    // The pointer moved 200 in total; the part used up before the drag began is not made good.
    EXPECT_LE(released, 200.0f);
    EXPECT_GT(list->velocity(), 0.0f);
    Step(10);
    EXPECT_GT(list->scrollOffset(), released + 50.0f);  // gliding
    engine.StepSeconds(6.0f, DT);
    const float rest = list->scrollOffset();
    EXPECT_FLOAT_EQ(list->velocity(), 0.0f);
    Step(5);
    // Once the velocity is 0, further frames must leave the offset exactly where it is.
    EXPECT_FLOAT_EQ(list->scrollOffset(), rest);
    ExpectItemsMatchOffset();
}

TEST_F(LoopScrollListTest, DragPastTheStartStretchesThenSpringsBack) {
    // Ten moves of 30 end at y 700, below the list's edge at 760, so the drag has to go on outside
    // the list.
    glm::vec2 p{540, 1000};
    InputInjector::PointerDown(p);
    Step();
    for (int i = 0; i < 10; ++i) {
        p.y -= 30;
        InputInjector::PointerMove(p);
        Step();
    }
    const float pulled = list->scrollOffset();
    EXPECT_LT(pulled, 0.0f);
    // The pointer moved 300 down, but past the start the list gives way by less than that.
    EXPECT_GT(pulled, -250.0f);  // less than the finger moved
    InputInjector::PointerUp(p);
    engine.StepSeconds(1.0f, DT);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0.0f);
    ExpectItemsMatchOffset();
}

TEST_F(LoopScrollListTest, FewerItemsThanTheViewHidesTheRest) {
    list->SetItemCount(2);
    Step();
    EXPECT_NE(list->ItemAt(1), nullptr);
    EXPECT_EQ(list->ItemAt(2), nullptr);
    int shown = 0;
    // Counts the active children, because ItemAt(2) being null does not show that the objects used
    // for items 2 and 3 have left the screen.
    for (int i = 0; i < list->content()->gameObject()->childCount(); ++i)
        shown += list->content()->gameObject()->GetChild(i)->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace engine
