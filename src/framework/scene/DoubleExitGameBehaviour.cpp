#include "framework/scene/DoubleExitGameBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/Tr.h"
#include "engine/input/Input.h"
#include "engine/res/PropertyReader.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "framework/timing/TimerCountHelper.h"
#include "framework/ui/PopUIView.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace Vudura {
namespace {

// A field being typed in takes Esc to drop its edit; the screens must not act on it too.
bool TextFieldEditing() {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    engine::InputField* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->isFocused();
}

}  // namespace

void DoubleExitGameBehaviour::Deserialize(const engine::PropertyReader& reader) {
    Interval = reader.GetFloat("Interval", Interval);
}

bool DoubleExitGameBehaviour::OfferToScreens() {
    if (std::shared_ptr<PopUIView> top = PopUIView::PopUiMgr.Peek())
        if (top->OnBackKey()) return true;
    // A copy: a screen's answer may end a manager.
    const std::vector<UIMgrBehaviour*> managers = UIMgrBehaviour::Live();
    for (UIMgrBehaviour* manager : managers)
        if (UIMgr* table = manager->UIMgrObj(); table && table->OnBackKey()) return true;
    return false;
}

void DoubleExitGameBehaviour::Update() {
    // The field may have taken this Esc already and let go of the focus earlier in the frame.
    const bool fieldHadKeys = m_fieldEditing || TextFieldEditing();
    m_fieldEditing = TextFieldEditing();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !fieldHadKeys) {
        engine::Log::Info(PRESS_LOG);
        if (OfferToScreens()) {
            // A press a screen used is no first press: a later one at the hall starts over.
            fading = false;
            startFadingTimep = 0.0f;
        } else if (fading && startFadingTimep <= Interval) {
            if (engine::Engine* engine = engine::Engine::Current()) engine->Quit();
        } else {
            fading = true;
            TimerCountHelper::In(this, TOAST_DELAY, [] { TipsMediator::Show(engine::Tr(AGAIN_TOAST)); });
        }
    }
    if (fading) {
        startFadingTimep += engine::Time::deltaTime();
        if (startFadingTimep > Interval) {
            fading = false;
            startFadingTimep = 0.0f;
        }
    }
}

}  // namespace Vudura
