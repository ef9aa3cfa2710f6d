/*
 * Ties one set of UI managers to a scene component's life. Awake finds the canvases and the UI
 * root, creates the managers and runs the registration hooks; Update drives the view table. End
 * undoes this once, cleaning up modules and views before removing the recorded mediators, proxies
 * and commands from the facade.
 */
#include "framework/ui/UIMgrBehaviour.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/EventSystemMgr.h"

namespace Vudura {

UIMgrBehaviour::UIMgrBehaviour() { s_live.push_back(this); }

UIMgrBehaviour::~UIMgrBehaviour() { s_live.erase(std::remove(s_live.begin(), s_live.end(), this), s_live.end()); }

void UIMgrBehaviour::Awake() {
    m_Canvas1 = engine::GameObject::Find("Canvas1");
    m_Canvas2 = engine::GameObject::Find("Canvas2");
    m_Canvas3 = engine::GameObject::Find("Canvas3");
    m_Canvas4 = engine::GameObject::Find("Canvas4");
    if (engine::GameObject* canvas2 = m_Canvas2.Get()) m_GlobalRoot = canvas2->FindChild("Global");

    m_UIRoot = engine::GameObject::Find(GetUIRootName());
    // The managers are created before the hooks that may use them, and even when there is no UI
    // root.
    m_UIMgrObj = std::make_unique<UIMgr>();
    m_UIModuleMgrObj = std::make_unique<UIModuleMgr>(this);
    m_PopUIMgrObj = std::make_unique<PopUIMgr>();
    // Without a root none of the set-up hooks run, though Start still calls OnStart.
    if (!m_UIRoot) return;

    OnInit();
    RegProxys();
    RegAysnMediators();
    InitUIViews();
    RegMediators();
    RegCommands();
    InitFinish();
    PlayBgm();
}

void UIMgrBehaviour::Start() { OnStart(); }

void UIMgrBehaviour::Update() {
    // The table is null once End has run, so later frames do nothing.
    if (m_UIMgrObj) m_UIMgrObj->OnUpdate(engine::Time::deltaTime());
}

void UIMgrBehaviour::OnDestroy() { End(); }

void UIMgrBehaviour::OnCleanup() {
    EventMsgMgr::Ins().AllRemoveEvent();
    EventSystemMgr::Ins().AllRemoveEvent();
}

void UIMgrBehaviour::RegMediator(int viewId) {
    auto it = mdicMediator.find(viewId);
    if (it == mdicMediator.end()) return;
    // A copy: registering may record further mediator types.
    const std::function<void(int)> make = it->second;
    make(viewId);
}

engine::GameObject* UIMgrBehaviour::CreateLayoutObject(const std::string& name, engine::GameObject* parent) {
    // Without a parent the object goes under the UI root.
    engine::GameObject* object = engine::GameObject::Create(name, parent ? parent : m_UIRoot.Get());
    engine::RectTransform::Require(object)->StretchToParent();
    engine::Transform* transform = object->transform();
    transform->SetLocalPosition(glm::vec3(0.0f));
    // GLM takes w first, so this is the identity rotation.
    transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform->SetLocalScale(glm::vec3(1.0f));
    return object;
}

void UIMgrBehaviour::End() {
    // Makes a second call harmless, such as OnDestroy after an explicit End.
    if (m_ended) return;
    m_ended = true;
    // Modules are cleaned up while the view table still exists, so their clean-up can still reach
    // it.
    if (m_UIModuleMgrObj) m_UIModuleMgrObj->OnCleanup();
    if (m_UIMgrObj) m_UIMgrObj->OnCleanup();
    OnCleanup();

    // Out of reach from here on, but kept alive until the mediators holding the table are gone.
    std::unique_ptr<UIModuleMgr> modules = std::move(m_UIModuleMgrObj);
    // Moving the pointers nulls the members at once, while the locals destroy the objects only
    // when this function returns, after the facade removals below.
    std::unique_ptr<UIMgr> table = std::move(m_UIMgrObj);
    m_UIRoot = nullptr;
    StopBgm();

    VelmarFacade& facade = VelmarFacade::Ins();
    for (const std::string& name : mMediatorNames) facade.RemoveMediator(name);
    for (const std::string& name : mProxyNames) facade.RemoveProxy(name);
    for (const std::string& name : mCommandNames) facade.RemoveCommand(name);
    mMediatorNames.clear();
    mProxyNames.clear();
    mCommandNames.clear();
    // Drops the stored factories, so RegMediator finds nothing for any id afterwards.
    mdicMediator.clear();
}

}  // namespace Vudura
