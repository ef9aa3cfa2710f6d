/*
 * Finds the three parts of a toast item, first from the template's references and then, for those
 * still empty, from the object itself. A part may stay null after both, so users must check each
 * one.
 */
#include "framework/ui/overlays/TipBehaviour.h"

#include "engine/res/PropertyReader.h"

namespace Vudura {

void TipBehaviour::Deserialize(const engine::PropertyReader& reader) {
    // A reference of another type casts to null, which Awake then treats like a part left out.
    if (reader.Has("rectTransform")) m_rectTransform = dynamic_cast<engine::RectTransform*>(reader.GetReference("rectTransform"));
    if (reader.Has("canvasGroup")) m_canvasGroup = dynamic_cast<engine::CanvasGroup*>(reader.GetReference("canvasGroup"));
    if (reader.Has("text")) m_text = dynamic_cast<engine::Text*>(reader.GetReference("text"));
}

void TipBehaviour::Awake() {
    if (!m_rectTransform) m_rectTransform = GetComponent<engine::RectTransform>();
    if (!m_canvasGroup) m_canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!m_text) m_text = gameObject()->GetComponentInChildren<engine::Text>(true);
}

}  // namespace Vudura
