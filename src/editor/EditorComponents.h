#pragma once

namespace editor {

// Makes the editor's component types known to templates and scene files.
void RegisterEditorComponents();

}  // namespace editor
