#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class InputField;

// The caret and selection highlight of an input field: a graphic the field puts right after its
// text, over the same rect, so it draws on top of this frame's text layout. It never takes the
// pointer; clicks go through to the field.
class InputFieldCaret final : public Graphic {
public:
    InputFieldCaret();

    InputField* owner() const { return m_owner.Get(); }
    void SetOwner(InputField* owner) { m_owner = owner; }

    void OnDraw(Painter2D& painter, const GraphicDrawContext& context) override;

    std::string TypeName() const override { return "InputFieldCaret"; }

private:
    Ref<InputField> m_owner;
};

}  // namespace engine
