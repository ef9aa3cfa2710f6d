/*
 * Converts between item indices, lines and distances along the scroll axis, using plain numbers
 * and no UI objects. VisibleItems turns an offset into a range of items, and OffsetToShow turns an
 * item back into an offset.
 */
#include "engine/ui/LoopScrollLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int PerLine(int cells) { return std::max(cells, 1); }

}  // namespace

int LoopScrollLayout::lineCount() const {
    if (itemCount <= 0) return 0;
    // Rounds up: 10 items at 4 per line make (10 + 3) / 4 = 3 lines.
    return (itemCount + PerLine(cellsPerLine) - 1) / PerLine(cellsPerLine);
}

int LoopScrollLayout::LineOf(int index) const { return std::max(index, 0) / PerLine(cellsPerLine); }

float LoopScrollLayout::LineStart(int line) const { return paddingStart + static_cast<float>(line) * (itemSize + spacing); }

float LoopScrollLayout::ContentLength() const {
    const int lines = lineCount();
    // With no lines the formula below would subtract one spacing.
    if (lines == 0) return paddingStart + paddingEnd;
    return paddingStart + static_cast<float>(lines) * itemSize + static_cast<float>(lines - 1) * spacing + paddingEnd;
}

float LoopScrollLayout::MaxOffset() const { return std::max(ContentLength() - viewportSize, 0.0f); }

float LoopScrollLayout::Clamp(float offset) const { return std::clamp(offset, 0.0f, MaxOffset()); }

LoopScrollLayout::Range LoopScrollLayout::VisibleItems(float offset) const {
    Range range;
    const int lines = lineCount();
    const float pitch = itemSize + spacing;
    if (lines == 0 || pitch <= 0.0f || viewportSize <= 0.0f) return range;
    // A line is visible when it ends after the viewport's start and begins before its end.
    const float start = offset - paddingStart;
    const float end = offset + viewportSize - paddingStart;
    int firstLine = static_cast<int>(std::floor((start + spacing) / pitch));
    int lastLine = static_cast<int>(std::ceil(end / pitch)) - 1;
    firstLine = std::clamp(firstLine, 0, lines);
    lastLine = std::clamp(lastLine, -1, lines - 1);
    if (lastLine < firstLine) return range;
    range.first = firstLine * PerLine(cellsPerLine);
    // The last line may be only partly filled.
    range.end = std::min((lastLine + 1) * PerLine(cellsPerLine), itemCount);
    return range;
}

float LoopScrollLayout::OffsetToShow(int index) const {
    if (itemCount <= 0) return 0.0f;
    return Clamp(LineStart(LineOf(std::min(index, itemCount - 1))));
}

}  // namespace engine
