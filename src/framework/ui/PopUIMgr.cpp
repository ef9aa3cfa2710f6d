/*
 * Keeps the popup stack as weak pointers, so reading an entry means locking it.
 */
#include "framework/ui/PopUIMgr.h"

#include <algorithm>

namespace Vudura {

void PopUIMgr::Push(const std::shared_ptr<PopUIView>& view) {
    if (!view) return;
    // A popup already stacked keeps its place rather than moving to the top. Expired entries lock
    // to null and never match.
    const bool present = std::any_of(mStacks.begin(), mStacks.end(),
                                     [&view](const std::weak_ptr<PopUIView>& entry) { return entry.lock() == view; });
    if (!present) mStacks.push_back(view);
}

std::shared_ptr<PopUIView> PopUIMgr::Pop() {
    if (mStacks.empty()) return nullptr;
    mStacks.pop_back();
    return Peek();
}

std::shared_ptr<PopUIView> PopUIMgr::Peek() const { return mStacks.empty() ? nullptr : mStacks.back().lock(); }

}  // namespace Vudura
