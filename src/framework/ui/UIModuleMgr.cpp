/*
 * Keeps a stack of owned modules: a push hides the module below the new one, and a pop shows it
 * again.
 */
#include "framework/ui/UIModuleMgr.h"

namespace Vudura {

void UIModuleMgr::PushModule(std::unique_ptr<IUIModule> module) {
    if (!module) return;
    if (!mUIModule.empty()) mUIModule.back()->HideModule();
    mUIModule.push_back(std::move(module));
    mUIModule.back()->ShowModule();
}

void UIModuleMgr::PopModule() {
    if (mUIModule.size() <= 1) return;
    // Kept until its HideModule has returned, whatever that does to the stack.
    std::unique_ptr<IUIModule> popped = std::move(mUIModule.back());
    // The entry leaves the stack before its HideModule runs, so Top and Count no longer report it
    // during that call.
    mUIModule.pop_back();
    popped->HideModule();
    if (!mUIModule.empty()) mUIModule.back()->ShowModule();
}

void UIModuleMgr::OnCleanup() {
    Behaviour = nullptr;
    // The stack is read afresh each turn, so a module pushed during a HideModule is drained too.
    while (!mUIModule.empty()) {
        std::unique_ptr<IUIModule> popped = std::move(mUIModule.back());
        mUIModule.pop_back();
        popped->HideModule();
    }
}

}  // namespace Vudura
