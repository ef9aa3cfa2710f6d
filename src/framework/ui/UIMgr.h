#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "framework/messaging/Body.h"
#include "framework/ui/UIView.h"

namespace Vudura {

// The view table of one view manager: every registered view by id, and the ones shown.
// Showing and hiding go only through here, so the hooks run in one fixed order:
//   register: OnControlInit, OnValueInit0, OnRegControlEvent, OnValueInit1 (once)
//   show:     IsCanShow, OnShowBefore, OnShow   (again while shown only when IsRepeat)
//   hide:     IsCanHide, OnHideBefore, OnHide   (only when shown)
class UIMgr {
public:
    // An id registered already keeps its first view; the new one is dropped unopened.
    void RegUIView(int id, std::shared_ptr<UIView> view);
    // Out of both maps, then OnRemove.
    void UnregUIView(int id);
    std::shared_ptr<UIView> GetUIView(int id) const;
    bool IsShow(int id) const { return mVisibleUIViewDict.count(id) > 0; }
    bool IsHide(int id) const { return !IsShow(id); }

    void ShowUI(int id, const Body* body = nullptr);
    void HideUI(int id, const Body* body = nullptr);

    // Each shown view with its update switched on. Views shown or hidden by an update take
    // effect from the next one: the walk goes over the views shown when it began, skipping any
    // hidden on the way.
    void OnUpdate(float delta);

    // A root built from a template under `parent`, given the active state `inactive` (false: made
    // hidden) and, when it has a RectTransform, stretched over its parent. Null, logged, when the
    // template is missing. The asynchronous form hands the root (or null) to `callback`.
    static void CreateUIViewObj(const std::string& uiTemplatePath, engine::GameObject* parent,
                                std::function<void(engine::GameObject*)> callback, bool inactive);
    static engine::GameObject* CreateUIViewObj(const std::string& uiTemplatePath, engine::GameObject* parent,
                                               bool inactive);
    // From the built-in resources only, whatever the resource mode.
    static engine::GameObject* CreateResUIViewObj(const std::string& uiTemplatePath, engine::GameObject* parent,
                                                  bool inactive);

    // Offers the back key to the shown views, highest id first, until one uses it; whether one did.
    bool OnBackKey();

    // OnRemove of every view (which destroys the roots), then both maps emptied.
    void OnCleanup();

    int Count() const { return static_cast<int>(mUIViewDict.size()); }

private:
    static engine::GameObject* Prepare(engine::GameObject* root, bool inactive);

    std::map<int, std::shared_ptr<UIView>> mUIViewDict;
    std::map<int, std::shared_ptr<UIView>> mVisibleUIViewDict;
};

}  // namespace Vudura
