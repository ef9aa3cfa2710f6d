#pragma once

#include <memory>
#include <vector>

namespace Vudura {

class PopUIView;

// The stack of open popups, newest on top. It does not keep popups alive: one whose view is
// gone reads as null wherever it sits.
class PopUIMgr {
public:
    // Pushes unless the popup is already somewhere in the stack.
    void Push(const std::shared_ptr<PopUIView>& view);
    // Removes the top and returns the new top; null when the stack was or became empty.
    std::shared_ptr<PopUIView> Pop();
    void Clear() { mStacks.clear(); }
    int Count() const { return static_cast<int>(mStacks.size()); }
    // The top, or null.
    std::shared_ptr<PopUIView> Peek() const;

private:
    std::vector<std::weak_ptr<PopUIView>> mStacks;
};

}  // namespace Vudura
