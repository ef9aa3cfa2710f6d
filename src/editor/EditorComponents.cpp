#include "editor/EditorComponents.h"

#include "editor/Card3DEditor.h"
#include "editor/Checkerboard.h"
#include "editor/CreateJson.h"
#include "editor/Frame.h"
#include "editor/InAppFileChooser.h"
#include "editor/UIControl.h"
#include "engine/res/ComponentRegistry.h"

namespace editor {

void RegisterEditorComponents() {
    engine::ComponentRegistry::Register<Card3DEditor>("Card3DEditor");
    engine::ComponentRegistry::Register<Checkerboard>("Checkerboard");
    engine::ComponentRegistry::Register<CreateJson>("CreateJson");
    engine::ComponentRegistry::Register<Frame>("Frame");
    engine::ComponentRegistry::Register<InAppFileChooser>("InAppFileChooser");
    engine::ComponentRegistry::Register<UIControl>("UIControl");
}

}  // namespace editor
