/*
 * Ties the names used in data files to the C++ types of the interface toolkit.
 */
#include "engine/ui/UiComponents.h"

#include "engine/res/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoopScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void RegisterUiComponents() {
    // A repeated registration is refused by the registry, so calling this twice is harmless.
    ComponentRegistry::Register<RectTransform>("RectTransform");
    // The string is what files contain and is separate from the type, so renaming a class must
    // leave its string alone or existing files stop matching.
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Mask>("Mask");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    // Listed beside Button because it can be placed on an object by itself, not just serve as a
    // base class.
    ComponentRegistry::Register<Selectable>("Selectable");
    ComponentRegistry::Register<Button>("Button");
    // Widgets:
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<Dropdown>("Dropdown");
    // A new widget needs a line here to be found by name. Cloning is a separate matter: it takes a
    // copier in UiCloner, whose built-in list does not cover every type named here.
    ComponentRegistry::Register<LoopScrollList>("LoopScrollList");
}

}  // namespace engine
