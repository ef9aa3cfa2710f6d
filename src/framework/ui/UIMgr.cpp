/*
 * Keeps two maps by id, one of registered views and one of shown views, and runs the view hooks
 * from them. Registering sets a view up, ShowUI and HideUI move it in and out of the shown map,
 * and OnUpdate and OnBackKey walk that map. Hooks may call back into the table, so the maps change
 * before the show and hide steps run, and the walks go over copies.
 */
#include "framework/ui/UIMgr.h"

#include <vector>

#include "engine/ui/RectTransform.h"
#include "framework/res/SimpleResMgr.h"

namespace Vudura {

void UIMgr::RegUIView(int id, std::shared_ptr<UIView> view) {
    if (!view || mUIViewDict.count(id)) return;
    // Entered before the hooks run, so they can already look the view up by id.
    mUIViewDict.emplace(id, view);
    view->OnControlInit();
    view->OnValueInit0();
    view->OnRegControlEvent();
    view->OnValueInit1();
}

void UIMgr::UnregUIView(int id) {
    auto it = mUIViewDict.find(id);
    if (it == mUIViewDict.end()) return;
    // Holds the view through OnRemove, since erasing may drop the last other reference. By then
    // lookups of the id already miss it.
    std::shared_ptr<UIView> view = it->second;
    mUIViewDict.erase(it);
    mVisibleUIViewDict.erase(id);
    view->OnRemove();
}

std::shared_ptr<UIView> UIMgr::GetUIView(int id) const {
    auto it = mUIViewDict.find(id);
    return it == mUIViewDict.end() ? nullptr : it->second;
}

void UIMgr::ShowUI(int id, const Body* body) {
    std::shared_ptr<UIView> view = GetUIView(id);
    // Asked on every call, even when the view is already shown.
    if (!view || !view->IsCanShow(body)) return;
    // Marked as shown before the hooks, so IsShow is true inside them and a nested ShowUI counts
    // as a repeat.
    if (!IsShow(id))
        mVisibleUIViewDict.emplace(id, view);
    else if (!view->IsRepeat())
        return;
    view->OnShowBefore();
    view->OnShow(body);
}

void UIMgr::HideUI(int id, const Body* body) {
    auto visible = mVisibleUIViewDict.find(id);
    if (visible == mVisibleUIViewDict.end()) return;
    std::shared_ptr<UIView> view = GetUIView(id);
    if (!view || !view->IsCanHide(body)) return;
    // Erased by id, not by the iterator found above, because IsCanHide may have changed the map. A
    // nested HideUI from the hooks below then finds nothing to do.
    mVisibleUIViewDict.erase(id);
    view->OnHideBefore();
    view->OnHide(body);
}

void UIMgr::OnUpdate(float delta) {
    std::vector<std::pair<int, std::shared_ptr<UIView>>> shown(mVisibleUIViewDict.begin(), mVisibleUIViewDict.end());
    for (const auto& [id, view] : shown) {
        auto still = mVisibleUIViewDict.find(id);
        // The view is compared as well as the id, because an earlier update may have put another
        // view under the same id.
        if (still == mVisibleUIViewDict.end() || still->second != view) continue;
        if (view->IsUpdate()) view->OnUpdate(delta);
    }
}

bool UIMgr::OnBackKey() {
    // A copy: the screen that takes the press may show or hide others.
    std::vector<std::pair<int, std::shared_ptr<UIView>>> shown(mVisibleUIViewDict.rbegin(), mVisibleUIViewDict.rend());
    for (const auto& [id, view] : shown) {
        // Skips screens hidden by one that was offered the press earlier but did not use it.
        if (!mVisibleUIViewDict.count(id)) continue;
        if (view->OnBackKey()) return true;
    }
    return false;
}

engine::GameObject* UIMgr::Prepare(engine::GameObject* root, bool inactive) {
    if (!root) return nullptr;
    // The flag goes to SetActive as it is: true makes the root active, despite the parameter's
    // name.
    root->SetActive(inactive);
    if (engine::RectTransform* rect = engine::RectTransform::Of(root)) rect->StretchToParent();
    return root;
}

void UIMgr::CreateUIViewObj(const std::string& uiTemplatePath, engine::GameObject* parent,
                            std::function<void(engine::GameObject*)> callback, bool inactive) {
    SimpleResMgr::Ins().InstantiationAsyn(uiTemplatePath, parent,
                                          [callback = std::move(callback), inactive](engine::GameObject* root) {
                                              // A null root passes through Prepare unchanged, so
                                              // the callback must handle null.
                                              root = Prepare(root, inactive);
                                              if (callback) callback(root);
                                          });
}

engine::GameObject* UIMgr::CreateUIViewObj(const std::string& uiTemplatePath, engine::GameObject* parent,
                                           bool inactive) {
    return Prepare(SimpleResMgr::Ins().Instantiation(uiTemplatePath, parent), inactive);
}

engine::GameObject* UIMgr::CreateResUIViewObj(const std::string& uiTemplatePath, engine::GameObject* parent,
                                              bool inactive) {
    return Prepare(SimpleResMgr::Ins().InstantiationRes(uiTemplatePath, parent), inactive);
}

void UIMgr::OnCleanup() {
    std::vector<std::shared_ptr<UIView>> views;
    // Collected first so that an OnRemove that unregisters views cannot break the walk. The maps
    // still hold the views while these hooks run.
    for (const auto& [id, view] : mUIViewDict) views.push_back(view);
    for (const auto& view : views) view->OnRemove();
    mUIViewDict.clear();
    mVisibleUIViewDict.clear();
}

}  // namespace Vudura
