#include "framework/scene/DoubleExitGameBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/Tr.h"
#include "engine/input/Input.h"
#include "engine/res/PropertyReader.h"
#include "framework/timing/TimerCountHelper.h"
#include "framework/ui/overlays/TipsMediator.h"

namespace Vudura {

void DoubleExitGameBehaviour::Deserialize(const engine::PropertyReader& reader) {
    Interval = reader.GetFloat("Interval", Interval);
}

void DoubleExitGameBehaviour::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        engine::Log::Info(PRESS_LOG);
        if (fading && startFadingTimep <= Interval) {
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
