/*
 * Works out which screen rects must be drawn again by comparing this frame's items with the last
 * frame's. A pass calls Begin, then Add for each item in draw order, then Finish, which picks the
 * outcome, sets the rects and pixel count, and makes the current list the baseline for the next
 * pass. Item rects are corners (min x, min y, max x, max y) until Compare turns the joined ones
 * into origin and size, the form the viewport has.
 */
#include "engine/render/SceneDiff.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

bool Empty(const glm::ivec4& r) { return r.z <= r.x || r.w <= r.y; }

std::int64_t Area(const glm::ivec4& r) {
    return Empty(r) ? 0 : std::int64_t(r.z - r.x) * std::int64_t(r.w - r.y);
}

glm::ivec4 Union(const glm::ivec4& a, const glm::ivec4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

// Past this many rects the pairwise joining costs more than drawing their bounding box.
constexpr size_t MAX_JOINED = 48;

}  // namespace

void SceneDiff::Begin(std::uint64_t passKey, const glm::ivec4& viewport) {
    m_key = passKey;
    m_viewport = viewport;
    m_current.clear();
}

void SceneDiff::Add(const void* id, std::uint64_t look, const glm::ivec4& rect) { m_current.push_back({id, look, rect}); }

// With no previous list, the next Finish answers Whole.
void SceneDiff::Forget() {
    m_previous.clear();
    m_previousIndex.clear();
    m_hasPrevious = false;
}

SceneDiff::Outcome SceneDiff::Finish(bool pictureHoldsLast) {
    Outcome outcome = Outcome::Whole;
    if (pictureHoldsLast && m_hasPrevious && m_key == m_previousKey && m_viewport == m_previousViewport)
        outcome = Compare();
    const std::int64_t view = std::int64_t(m_viewport.z) * std::int64_t(m_viewport.w);
    if (outcome == Outcome::Partial) {
        m_pixels = 0;
        for (const glm::ivec4& r : m_rects) m_pixels += std::int64_t(r.z) * std::int64_t(r.w);
        // Joined rects can still overlap, and pixels they share count twice here, which tips the
        // choice to Whole a little sooner.
        if (m_pixels > std::int64_t(MOST_OF_VIEW * float(view))) outcome = Outcome::Whole;
    }
    if (outcome == Outcome::Whole) {
        m_rects.clear();
        m_pixels = view;
    } else if (outcome == Outcome::Unchanged) {
        m_pixels = 0;
    }
    // Runs last, whatever the outcome: Compare reads the old list, and Keep replaces it.
    Keep();
    return outcome;
}

SceneDiff::Outcome SceneDiff::Compare() {
    m_matched.assign(m_previous.size(), 0);
    m_dirty.clear();
    // Items that kept their look must keep their order among themselves too: two of them that
    // swapped would change the pixels they share, and those lie outside every dirty rect.
    std::int64_t lastSteady = -1;
    for (const Entry& entry : m_current) {
        const auto found = m_previousIndex.find(entry.id);
        if (found != m_previousIndex.end()) {
            const std::uint32_t j = found->second;
            if (m_matched[j]) return Outcome::Whole;  // drawn twice: identity says nothing
            m_matched[j] = 1;
            const Entry& before = m_previous[j];
            if (before.look == entry.look && before.rect == entry.rect) {
                // With A, B last time (0, 1) and B, A now, B sets lastSteady to 1 and A's 0 falls
                // below it.
                if (std::int64_t(j) < lastSteady) return Outcome::Whole;
                lastSteady = j;
                continue;
            }
            // The old place is drawn again too, or the item's former pixels would stay in the kept
            // picture.
            m_dirty.push_back(before.rect);
        }
        m_dirty.push_back(entry.rect);
    }
    for (size_t j = 0; j < m_previous.size(); ++j)
        if (!m_matched[j]) m_dirty.push_back(m_previous[j].rect);
    Join(m_dirty, MAX_RECTS);
    // Join drops empty rects, so changes that cover no pixels end here too.
    if (m_dirty.empty()) return Outcome::Unchanged;
    m_rects.clear();
    for (const glm::ivec4& r : m_dirty) m_rects.push_back({r.x, r.y, r.z - r.x, r.w - r.y});
    return Outcome::Partial;
}

void SceneDiff::Keep() {
    m_previous.swap(m_current);
    m_current.clear();
    m_previousIndex.clear();
    m_previousIndex.reserve(m_previous.size());
    // emplace keeps the first index of a repeated id; later copies stay unmatched, so Compare
    // marks their rects dirty unless it answers Whole.
    for (std::uint32_t j = 0; j < m_previous.size(); ++j) m_previousIndex.emplace(m_previous[j].id, j);
    m_previousKey = m_key;
    m_previousViewport = m_viewport;
    m_hasPrevious = true;
}

void SceneDiff::Join(std::vector<glm::ivec4>& corners, int maxRects) {
    corners.erase(std::remove_if(corners.begin(), corners.end(), Empty), corners.end());
    if (corners.size() > MAX_JOINED) {
        glm::ivec4 all = corners.front();
        for (const glm::ivec4& r : corners) all = Union(all, r);
        corners.assign(1, all);
        return;
    }
    const size_t limit = static_cast<size_t>(std::max(1, maxRects));
    for (;;) {
        if (corners.size() < 2) return;
        // The pair whose bounding box adds least over the two on their own; overlapping or
        // neighbouring rects usually add nothing, or even save what they share.
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        size_t bi = 0, bj = 1;
        for (size_t i = 0; i < corners.size(); ++i)
            for (size_t j = i + 1; j < corners.size(); ++j) {
                const std::int64_t cost = Area(Union(corners[i], corners[j])) - Area(corners[i]) - Area(corners[j]);
                if (cost < best) {
                    best = cost;
                    bi = i;
                    bj = j;
                }
            }
        // Two 10 by 10 squares side by side cost 200 - 100 - 100 = 0 and join; with a gap of 10
        // between them the cost is 300 - 200 = 100, and they join only while there are more rects
        // than the limit.
        if (best > 0 && corners.size() <= limit) return;
        corners[bi] = Union(corners[bi], corners[bj]);
        // bi is below bj, so filling bj from the back leaves the joined rect where it is.
        corners[bj] = corners.back();
        corners.pop_back();
    }
}

}  // namespace engine
