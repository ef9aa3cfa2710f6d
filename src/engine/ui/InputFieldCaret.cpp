/*
 * Passes each draw on to the owning field, and draws nothing when there is no owner.
 */
#include "engine/ui/InputFieldCaret.h"

#include "engine/ui/InputField.h"

namespace engine {

InputFieldCaret::InputFieldCaret() { SetRaycastTarget(false); }

void InputFieldCaret::OnDraw(Painter2D& painter, const GraphicDrawContext& context) {
    if (InputField* field = m_owner.Get()) field->DrawCaret(painter, context);
}

}  // namespace engine
