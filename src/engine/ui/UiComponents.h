#pragma once

namespace engine {

// Makes the interface toolkit's components ("RectTransform", "Canvas", "Image", "Text", "Button"
// and the widgets) known to templates and scene files. Safe to call more than once.
void RegisterUiComponents();

}  // namespace engine
