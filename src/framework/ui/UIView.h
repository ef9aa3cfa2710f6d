#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/IDisplay.h"
#include "framework/ui/ILifecycle.h"
#include "framework/ui/IRepeat.h"
#include "framework/ui/IUIView.h"
#include "framework/ui/IUpdate.h"

namespace Vudura {

class UIMgrBehaviour;

// A screen: a plain object owning one scene object, its root, built from a template. The view
// table (UIMgr) registers it, runs its set-up steps once and shows and hides it; the hooks
// below do nothing unless a subclass says so, except that showing activates the root, hiding
// deactivates it and removal destroys it.
//
// Views are shared: the table, the screen's mediator and the popup stack may all refer to one.
// After removal a view is an empty shell (id -1, no root, no manager) that ignores what reaches it.
// Every view class has exactly the constructor (viewId, viewRoot, behaviour), because view
// managers make views from their type with these three arguments.
class UIView : public IUIView,
               public IDisplay,
               public IUpdate,
               public IRepeat,
               public ILifecycle,
               public std::enable_shared_from_this<UIView> {
public:
    UIView(int viewId, engine::GameObject* viewRoot, UIMgrBehaviour* behaviour);
    ~UIView() override = default;

    int ViewId() const { return m_ViewId; }
    // Null after removal, or once the root object has been destroyed.
    engine::GameObject* ViewRoot() const { return m_ViewRoot.Get(); }
    UIMgrBehaviour* Behaviour() const { return m_Behaviour; }

    // IUIView
    void OnControlInit() override {}
    void OnValueInit0() override {}
    void OnRegControlEvent() override {}
    virtual void OnValueInit1() {}
    // Destroys the root and lets go of the id and the manager.
    void OnRemove() override;

    // IUpdate
    void StartUpdate() override { mIsUpdate = true; }
    void StopUpdate() override { mIsUpdate = false; }
    bool IsUpdate() const override { return mIsUpdate; }
    void OnUpdate(float) override {}

    // IDisplay
    bool IsCanShow(const Body*) override { return true; }
    void OnShowBefore() override {}
    // Activates the root when it exists and is not active in the hierarchy.
    void OnShow(const Body* body) override;
    bool IsCanHide(const Body*) override { return true; }
    void OnHideBefore() override {}
    // Deactivates the root when it exists and is active.
    void OnHide(const Body* body) override;

    // IRepeat
    bool IsRepeat() override { return false; }

    // ILifecycle
    void OnStart() override {}

    // The back key (Esc) reached this shown screen; true when the screen used the press, so it
    // goes no further (a level pauses instead of the game quitting). Base: not used.
    virtual bool OnBackKey() { return false; }

    // The root's child at this name or path ("Panel/BtnClose"); null without a root.
    engine::GameObject* FindChildObject(const std::string& name) const;
    template <class T>
    T* FindChildComponent(const std::string& name) const {
        engine::GameObject* child = FindChildObject(name);
        return child ? child->GetComponent<T>() : nullptr;
    }
    // Depth first: each child in order is the answer when its name matches, otherwise its own
    // subtree is searched before the next child.
    static engine::GameObject* FindChild(const engine::GameObject* parent, const std::string& name);

protected:
    void SetViewRoot(engine::GameObject* root) { m_ViewRoot = root; }

    bool mIsUpdate = false;

private:
    int m_ViewId;
    engine::Ref<engine::GameObject> m_ViewRoot;
    UIMgrBehaviour* m_Behaviour;
};

}  // namespace Vudura
