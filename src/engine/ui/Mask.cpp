/*
 * Registers an enabled Mask with its object's RectTransform, added if absent, and unregisters it
 * on disable through Of, which adds none.
 */
#include "engine/ui/Mask.h"

#include "engine/res/PropertyReader.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Mask::OnEnable() { RectTransform::Require(gameObject())->Attach(this); }

void Mask::OnDisable() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) rt->Detach(this);
}

void Mask::Deserialize(const PropertyReader& reader) {
    m_showMaskGraphic = reader.GetBool("showMaskGraphic", m_showMaskGraphic);
}

}  // namespace engine
