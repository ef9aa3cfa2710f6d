#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Vudura {
class UIMgr;
}  // namespace Vudura

namespace game {

// The desktop keys beside the back key (which DoubleExitGameBehaviour owns): P or Space pauses a
// level and resumes it, F1 opens and closes the controls help, Ctrl+Q quits — at once outside a
// level, after a confirmation inside one, since the level's progress would be lost. Keys typed
// into a text field are the field's. It works the screens of the view manager on its object.
class GameKeysBehaviour final : public engine::Component {
public:
    static inline const std::string QUIT_QUESTION = "Quit the game? This level's progress will be lost.";

    std::string TypeName() const override { return "GameKeysBehaviour"; }

protected:
    void Update() override;

private:
    Vudura::UIMgr* Screens() const;
    void TogglePause();
    void ToggleHelp();
    void AskToQuit();
    // Set while this behaviour's confirmation is up with the clock stopped for it.
    bool m_askingStoppedClock = false;
    // A text field was being edited at the end of the last frame.
    bool m_fieldEditing = false;
};

}  // namespace game
