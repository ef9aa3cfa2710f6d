/*
 * Checks the statistics kept about frame durations, both on hand-filled FrameTimes and on an
 * engine stepping real frames. Durations go in as seconds, while the cases and the texts use
 * milliseconds, so the tests convert in both directions. The engine test uses a small component
 * that marks frames from within its Update, which puts them into a named group beside the whole
 * run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FrameTimes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Keeps the given order, so cases can pass unsorted values; an empty list gives a FrameTimes with
// nothing added.
FrameTimes Of(std::initializer_list<double> milliseconds) {
    FrameTimes times;
    for (double ms : milliseconds) times.Add(ms / 1000.0);
    return times;
}

TEST(FrameTimes, MedianP95AndMaxByNearestRank) {
    struct Case {
        const char* name;
        FrameTimes times;
        double median, p95, max;  // milliseconds
    };
    FrameTimes twenty;
    for (int i = 20; i >= 1; --i) twenty.Add(i / 1000.0);  // 1..20 ms, added out of order
    // Nearest rank takes the value at position p/100 * n, rounded up, in sorted order. For four
    // values the median is position 2 and p95 is 3.8, so position 4; for ten values p95 is 9.5, so
    // position 10, the 90 ms frame.
    const Case cases[] = {
        {"none", Of({}), 0, 0, 0},
        {"one", Of({7}), 7, 7, 7},
        {"even count takes the lower middle", Of({4, 1, 3, 2}), 2, 4, 4},
        {"twenty", twenty, 10, 19, 20},
        {"one long frame shows at the max, not the median", Of({5, 5, 5, 5, 5, 5, 5, 5, 5, 90}), 5, 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.times.Median() * 1000.0, c.median, 1e-9);
        EXPECT_NEAR(c.times.Percentile(95.0) * 1000.0, c.p95, 1e-9);
        EXPECT_NEAR(c.times.Max() * 1000.0, c.max, 1e-9);
    }
}

TEST(FrameTimes, SummaryGivesCountAndMilliseconds) {
    EXPECT_EQ(Of({4, 1, 3, 2}).Summary(), "4 frames, median 2.00 ms, p95 4.00 ms, max 4.00 ms");
    EXPECT_EQ(Of({}).Summary(), "0 frames, median 0.00 ms, p95 0.00 ms, max 0.00 ms");
}

// Marks the frames its Update runs in while `on` says so.
class FrameMarker : public Component {
public:
    std::function<bool()> on;

protected:
    void Update() override {
        // `on` may be unset, and calling an empty std::function throws, so it is tested first.
        if (on && on()) Engine::Current()->MarkFrame("marked");
    }
};

TEST(FrameTimes, MarkedFramesAreCountedInTheirGroupAsWellAsInTheRun) {
    struct Case { bool recording; std::size_t run, marked; };
    const Case cases[] = {{true, 6, 3}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recording);
        Engine engine;
        engine.RecordFrameTimes(c.recording);
        int frame = 0;
        // The counter rises once per Update, and frames 2, 4 and 6 of the six are marked, which
        // gives the expected 3. The marker runs the same way with recording off, where both counts
        // must stay 0.
        GameObject::Create("Marker")->AddComponent<FrameMarker>()->on = [&frame] { return ++frame % 2 == 0; };
        engine.StepFrames(6, 1.0f / 60.0f);
        EXPECT_EQ(engine.frameTimes().Count(), c.run);
        auto group = engine.frameGroups().find("marked");
        // A group that was never recorded is missing from the map; that counts as 0 here.
        EXPECT_EQ(group == engine.frameGroups().end() ? 0u : group->second.Count(), c.marked);
    }
}

TEST(FrameTimes, SlowestFramesKeepTheirPhasesSlowestFirst) {
    FrameTimes times;
    EXPECT_EQ(times.Slowest(), "");
    // Frame i takes i ms except frame 3, the spike; twice as many frames as are kept.
    const int frames = static_cast<int>(FrameTimes::SLOWEST_KEPT) * 2;
    for (int i = 1; i <= frames; ++i) {
        FrameTimes::Phases phases;
        phases.frame = static_cast<std::uint64_t>(i);
        const double ms = i == 3 ? 90.0 : i;
        // The phases split the frame into half, a quarter and a quarter: 45, 22.5 and 22.5 of the
        // spike's 90 ms. The end phase is left untouched and shows as 0.00.
        phases.update = ms * 0.5 / 1000.0;
        phases.render = ms * 0.25 / 1000.0;
        phases.finish = ms * 0.25 / 1000.0;
        times.Add(ms / 1000.0, phases);
    }
    EXPECT_EQ(times.Count(), static_cast<std::size_t>(frames));
    const std::string slowest = times.Slowest();
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this.
    EXPECT_EQ(slowest.rfind("frame 3 90.00 ms (update 45.00, render 22.50, finish 22.50, end 0.00); frame 16 16.00 ms", 0), 0u)
        << slowest;
    // The spike and the seven longest of the rest; the eighth longest (frame 9) is left out.
    EXPECT_NE(slowest.find("; frame 10 10.00 ms"), std::string::npos) << slowest;
    EXPECT_EQ(slowest.find("frame 9 "), std::string::npos) << slowest;
    // The space after the number matters: without it "frame 1" would also be found in "frame 10"
    // and "frame 16".
    EXPECT_EQ(slowest.find("frame 1 "), std::string::npos) << slowest;
    times.Clear();
    EXPECT_EQ(times.Slowest(), "");
}

}  // namespace
}  // namespace engine
