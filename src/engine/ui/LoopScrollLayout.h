#pragma once

namespace engine {

// The arithmetic of a recycling list, along its scroll axis only: items sit in lines of
// `cellsPerLine` (1 for a plain list, more for a grid), lines are `itemSize` long with `spacing`
// between them and `paddingStart` / `paddingEnd` before the first and after the last. The offset
// is how far the content has scrolled from its start (0 shows the first line at the start edge
// of the viewport); it may leave [0, MaxOffset()] while an elastic end is pulled.
struct LoopScrollLayout {
    int itemCount = 0;
    int cellsPerLine = 1;
    float itemSize = 100.0f;
    float spacing = 0.0f;
    float paddingStart = 0.0f;
    float paddingEnd = 0.0f;
    float viewportSize = 0.0f;

    int lineCount() const;
    int LineOf(int index) const;
    // Where a line begins and the whole content's length.
    float LineStart(int line) const;
    float ContentLength() const;
    // The largest offset that keeps the viewport inside the content (0 when everything fits).
    float MaxOffset() const;
    float Clamp(float offset) const;

    // The items any part of which is inside the viewport at `offset`: [first, end), empty when
    // there are none.
    struct Range {
        int first = 0;
        int end = 0;
        int count() const { return end - first; }
        bool Contains(int index) const { return index >= first && index < end; }
    };
    Range VisibleItems(float offset) const;
    // The offset that brings the line of `index` to the start edge, as far as the ends allow.
    float OffsetToShow(int index) const;
};

}  // namespace engine
