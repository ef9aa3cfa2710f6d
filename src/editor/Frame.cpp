#include "editor/Frame.h"

#include "editor/EditorDynamicData.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/res/SimpleResMgr.h"

namespace editor {

void Frame::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick().AddListener([this] { OnClick(); });
}

bool Frame::HoldsBlock() const {
    engine::GameObject* mark = curChildObj.Get();
    return mark && !mark->IsDestroying();
}

void Frame::OnClick() {
    EditorDynamicData& shared = EditorDynamicData::Ins();
    Vudura::EventMsgMgr& bus = Vudura::EventMsgMgr::Ins();
    if (HoldsBlock()) {
        engine::Destroy(curChildObj.Get());
        curChildObj = nullptr;
        shared.iCard3DPos = iPosition;
        bus.SendEvent(Vudura::MessageDef::EDITOR_DESTROY_CARD3D, {});
        bus.SendEvent(Vudura::MessageDef::EDITOR_CREATE_CLICK_FRAME, {Vudura::Object(iPosition)});
        return;
    }
    curChildObj = Vudura::SimpleResMgr::Ins().Instantiation(MAPPING_PATH, gameObject());
    shared.iCard3DPos = iPosition;
    bus.SendEvent(Vudura::MessageDef::EDITOR_CREATE_CARD3D, {});
    bus.SendEvent(Vudura::MessageDef::EDITOR_DESTROY_NOTCLICK_FRAME, {Vudura::Object(iPosition)});
}

}  // namespace editor
