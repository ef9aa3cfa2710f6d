#include "engine/ui/RectMask2D.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask2D::OnEnable() { RectTransform::Require(gameObject())->Attach(this); }

void RectMask2D::OnDisable() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) rt->Detach(this);
}

// Nothing to read: the rect is the mask.
void RectMask2D::Deserialize(const PropertyReader&) {}

}  // namespace engine
