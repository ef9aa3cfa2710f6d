#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vudura {

// One toast item ("Prefabs/tip"): the parts TipsMgr animates. In a template:
//   {"type": "TipBehaviour", "properties": {"rectTransform": ".:RectTransform",
//       "canvasGroup": ".:CanvasGroup", "text": "./Label:Text"}}
// A part left out is looked for on the object itself (the text also among its children).
class TipBehaviour : public engine::Component {
public:
    engine::RectTransform* rectTransform() const { return m_rectTransform.Get(); }
    engine::CanvasGroup* canvasGroup() const { return m_canvasGroup.Get(); }
    engine::Text* text() const { return m_text.Get(); }

    std::string TypeName() const override { return "TipBehaviour"; }
    void Deserialize(const engine::PropertyReader& reader) override;

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Ref<engine::RectTransform> m_rectTransform;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::Text> m_text;
};

}  // namespace Vudura
