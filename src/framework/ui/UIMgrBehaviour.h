#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "framework/mvc/VelmarFacade.h"
#include "framework/ui/LifecycleBehaviour.h"
#include "framework/ui/PopUIMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "framework/ui/UIView.h"

namespace Vudura {

// The per-scene view manager: a component that, when created, finds the four screen layers
// ("Canvas1".."Canvas4", and "Global" under "Canvas2") and its UI root (GetUIRootName(),
// "Main/Canvas3" unless a subclass says otherwise), then runs its hooks in this order:
//   OnInit, RegProxys, RegAysnMediators, InitUIViews, RegMediators, RegCommands, InitFinish, PlayBgm
// Without a UI root no hook runs and the manager stays empty, silently.
// When destroyed (normally with its scene) it hides its modules, removes its views, runs
// OnCleanup (base: both event buses cleared), StopBgm, and takes every mediator, proxy and
// command it registered back out of the facade.
//
// A subclass registers its screens in the hooks, views before their mediators:
//   void InitUIViews() override { RegUIView<GameHallUIView>(1017, "Prefabs/GameHallView", UIRoot(), false, true); }
//   void RegMediators() override { RegMediator<GameHallMediator>(1017); }
class UIMgrBehaviour : public engine::Component {
public:
    UIMgrBehaviour();
    ~UIMgrBehaviour() override;

    engine::GameObject* _Canvas1() const { return m_Canvas1.Get(); }
    engine::GameObject* _Canvas2() const { return m_Canvas2.Get(); }
    engine::GameObject* _Canvas3() const { return m_Canvas3.Get(); }
    engine::GameObject* _Canvas4() const { return m_Canvas4.Get(); }
    engine::GameObject* _mGlobalRoot() const { return m_GlobalRoot.Get(); }
    engine::GameObject* UIRoot() const { return m_UIRoot.Get(); }
    UIMgr* UIMgrObj() const { return m_UIMgrObj.get(); }
    UIModuleMgr* UIModuleMgrObj() const { return m_UIModuleMgrObj.get(); }
    PopUIMgr* PopUIMgrObj() const { return m_PopUIMgrObj.get(); }

    const std::vector<std::string>& MediatorNames() const { return mMediatorNames; }
    const std::vector<std::string>& ProxyNames() const { return mProxyNames; }
    const std::vector<std::string>& CommandNames() const { return mCommandNames; }

    // Builds the root from the template under `root`, makes T(viewId, viewRoot, this), lets a
    // LifecycleBehaviour on the root call the view's OnStart when asked, and registers the view.
    // A template that yields no root is logged and registers nothing. Returns the view (null
    // when none was made).
    template <class T>
    std::shared_ptr<T> RegUIView(int viewId, const std::string& viewResource, engine::GameObject* root,
                                 bool inactive, bool isTrackingLifeCycle) {
        return Register<T>(viewId, viewResource, UIMgr::CreateUIViewObj(viewResource, root, inactive),
                           isTrackingLifeCycle);
    }
    // The same, the template read from the built-in resources whatever the resource mode.
    template <class T>
    std::shared_ptr<T> RegResUIView(int viewId, const std::string& viewResource, engine::GameObject* root,
                                    bool inactive, bool isTrackingLifeCycle) {
        return Register<T>(viewId, viewResource, UIMgr::CreateResUIViewObj(viewResource, root, inactive),
                           isTrackingLifeCycle);
    }
    // The same with the asynchronous builder; once the root has come and the view is registered,
    // the mediator type recorded for the id (RegMediatorAsyn) is registered too. No root, no
    // mediator.
    template <class T>
    void RegUIViewAsyn(int viewId, const std::string& viewResource, engine::GameObject* root, bool inactive,
                       bool isTrackingLifeCycle) {
        engine::Ref<UIMgrBehaviour> self(this);
        UIMgr::CreateUIViewObj(
            viewResource, root,
            [self, viewId, viewResource, isTrackingLifeCycle](engine::GameObject* viewRoot) {
                UIMgrBehaviour* manager = self.Get();
                if (!manager || !manager->m_UIMgrObj) return;
                if (manager->Register<T>(viewId, viewResource, viewRoot, isTrackingLifeCycle))
                    manager->RegMediator(viewId);
            },
            inactive);
    }

    // Records T as the mediator of the id, for RegMediator(viewId); a later call replaces it.
    template <class T>
    void RegMediatorAsyn(int viewId) {
        mdicMediator[viewId] = [this](int id) { RegMediator<T>(id); };
    }
    // Registers the mediator type recorded for the id, if any.
    void RegMediator(int viewId);
    // T() for view id -1, otherwise T(view of the id, view table). A name this manager registered
    // already is refused with the error "Mediator Name[<name>]重复".
    template <class T>
    std::shared_ptr<T> RegMediator(int viewId) {
        std::shared_ptr<T> mediator;
        if (viewId == -1) {
            if constexpr (std::is_default_constructible_v<T>) mediator = std::make_shared<T>();
        } else {
            if constexpr (std::is_constructible_v<T, std::shared_ptr<UIView>, UIMgr*>)
                mediator = std::make_shared<T>(m_UIMgrObj ? m_UIMgrObj->GetUIView(viewId) : nullptr, m_UIMgrObj.get());
        }
        if (!mediator) {
            engine::Log::Error("mediator for view " + std::to_string(viewId) + " cannot be made with these arguments");
            return nullptr;
        }
        const std::string name = mediator->GetMediatorName();
        if (Contains(mMediatorNames, name)) {
            engine::Log::Error("Mediator Name[" + name + "]重复");
            return nullptr;
        }
        // Registered before it is recorded: if another manager holds the name, the facade throws
        // and this manager must not take that manager's mediator out at its end.
        VelmarFacade::Ins().RegisterMediator(mediator);
        mMediatorNames.push_back(name);
        return mediator;
    }
    // A duplicate name is refused with the error "Proxy Name[<name>]重复".
    template <class T>
    std::shared_ptr<T> RegProxy() {
        auto proxy = std::make_shared<T>();
        const std::string name = proxy->GetProxyName();
        if (Contains(mProxyNames, name)) {
            engine::Log::Error("Proxy Name[" + name + "]重复");
            return nullptr;
        }
        VelmarFacade::Ins().RegisterProxy(proxy);
        mProxyNames.push_back(name);
        return proxy;
    }
    // A duplicate name is refused with the error "command Name[<name>]重复".
    template <class T>
    bool RegCommand(const std::string& command) {
        if (Contains(mCommandNames, command)) {
            engine::Log::Error("command Name[" + command + "]重复");
            return false;
        }
        VelmarFacade::Ins().RegisterCommand<T>(command);
        mCommandNames.push_back(command);
        return true;
    }

    // A new empty object with a RectTransform stretched over UIRoot (or `parent`), at local
    // position zero, no rotation, scale one.
    engine::GameObject* CreateLayoutObject(const std::string& name, engine::GameObject* parent = nullptr);

    std::string TypeName() const override { return "UIMgrBehaviour"; }

    // Every view manager alive, oldest first: the back key asks their screens in turn.
    static const std::vector<UIMgrBehaviour*>& Live() { return s_live; }

protected:
    virtual void OnInit() {}
    virtual void OnStart() {}
    // Base: clears both event buses.
    virtual void OnCleanup();
    virtual void RegAysnMediators() {}
    virtual void InitUIViews() {}
    virtual void RegProxys() {}
    virtual void RegMediators() {}
    virtual void RegCommands() {}
    virtual std::string GetUIRootName() { return "Main/Canvas3"; }
    virtual void InitFinish() {}
    virtual void PlayBgm() {}
    virtual void StopBgm() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::vector<std::string> mMediatorNames;
    std::vector<std::string> mProxyNames;
    std::vector<std::string> mCommandNames;
    std::map<int, std::function<void(int)>> mdicMediator;

private:
    static bool Contains(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    template <class T>
    std::shared_ptr<T> Register(int viewId, const std::string& viewResource, engine::GameObject* viewRoot,
                                bool isTrackingLifeCycle) {
        if (!viewRoot) {
            engine::Log::Error("view " + std::to_string(viewId) + " not registered: \"" + viewResource +
                               "\" built no root");
            return nullptr;
        }
        auto view = std::make_shared<T>(viewId, viewRoot, this);
        if (isTrackingLifeCycle) viewRoot->AddComponent<LifecycleBehaviour>()->TrackingObj = view;
        if (m_UIMgrObj) m_UIMgrObj->RegUIView(viewId, view);
        return view;
    }

    void End();

    static inline std::vector<UIMgrBehaviour*> s_live;

    engine::Ref<engine::GameObject> m_Canvas1, m_Canvas2, m_Canvas3, m_Canvas4, m_GlobalRoot, m_UIRoot;
    std::unique_ptr<UIMgr> m_UIMgrObj;
    std::unique_ptr<UIModuleMgr> m_UIModuleMgrObj;
    std::unique_ptr<PopUIMgr> m_PopUIMgrObj;
    bool m_ended = false;
};

}  // namespace Vudura
