/*
 * Answers each query from the current engine's InputService, which State() looks up and syncs
 * before a value is read. State() gives null when there is no engine, and each function turns that
 * into an idle value or does nothing. The one thing kept here between calls is the set of unknown
 * axis names already logged.
 */
#include "engine/input/Input.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputService.h"

namespace engine {

namespace {

// The engine is looked up on each call and no pointer is kept, so a query never reaches the
// service of an engine that has since been replaced.
InputService* State() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    InputService& service = engine->GetService<InputService>();
    // A service made mid-frame, or read by a service that steps before it, still sees this frame.
    service.Sync();
    return &service;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    InputService* s = State();
    return s && s->MouseButtonDown(button);
}

bool Input::GetMouseButton(int button) {
    InputService* s = State();
    return s && s->MouseButton(button);
}

bool Input::GetMouseButtonUp(int button) {
    InputService* s = State();
    return s && s->MouseButtonUp(button);
}

glm::vec3 Input::mousePosition() {
    InputService* s = State();
    // With no engine this reads the same as a pointer resting in the bottom-left corner.
    return s ? glm::vec3(s->PointerPosition(), 0.0f) : glm::vec3(0.0f);
}

glm::vec2 Input::mouseScrollDelta() {
    InputService* s = State();
    return s ? s->ScrollDelta() : glm::vec2(0.0f);
}

float Input::GetAxis(std::string_view axisName) {
    InputService* s = State();
    // A pointer that moved 25 pixels to the right this frame reads 2.5; for the wheel below, one
    // notch reads 0.1.
    if (axisName == "Mouse X") return s ? s->PointerMotion().x * MOUSE_AXIS_SCALE : 0.0f;
    if (axisName == "Mouse Y") return s ? s->PointerMotion().y * MOUSE_AXIS_SCALE : 0.0f;
    if (axisName == "Mouse ScrollWheel") return s ? s->ScrollDelta().y * MOUSE_AXIS_SCALE : 0.0f;
    // Once per name: code asking every frame would otherwise flood the log.
    static std::set<std::string, std::less<>> reported;
    // insert returns true in `second` only for a name not yet in the set. The set is static, so a
    // name logged under one engine stays silent under the next.
    if (reported.insert(std::string(axisName)).second)
        Log::Warning("Input: unknown axis \"" + std::string(axisName) + "\"");
    return 0.0f;
}

int Input::touchCount() {
    InputService* s = State();
    return s ? static_cast<int>(s->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputService* s = State();
    // The size is cast to int so the comparison stays signed. With two touches, indices 0 and 1
    // pass; -1 and 2 give the default touch.
    if (!s || index < 0 || index >= static_cast<int>(s->Touches().size())) return Touch{};
    return s->Touches()[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) {
    InputService* s = State();
    return s && s->KeyDown(key);
}

bool Input::GetKey(KeyCode key) {
    InputService* s = State();
    return s && s->Key(key);
}

bool Input::GetKeyUp(KeyCode key) {
    InputService* s = State();
    return s && s->KeyUp(key);
}

bool Input::GetKeyRepeat(KeyCode key) {
    InputService* s = State();
    return s && s->KeyRepeat(key);
}

bool Input::anyKeyDown() {
    InputService* s = State();
    return s && s->AnyKeyDown();
}

std::string Input::inputString() {
    InputService* s = State();
    return s ? s->TextTyped() : std::string();
}

std::string Input::compositionString() {
    InputService* s = State();
    return s ? s->Composition() : std::string();
}

std::string Input::GetClipboardText() {
    InputService* s = State();
    return s ? s->ClipboardText() : std::string();
}

void Input::SetClipboardText(const std::string& text) {
    if (InputService* s = State()) s->SetClipboardText(text);
}

// With no engine the query is dropped, not kept for a later one, so it has to be set again once an
// engine is current.
void Input::SetPointerOverUiQuery(std::function<bool(int pointerId)> query) {
    if (InputService* s = State()) s->SetPointerOverUiQuery(std::move(query));
}

bool Input::IsPointerOverUi(int pointerId) {
    InputService* s = State();
    return s && s->PointerOverUi(pointerId);
}

}  // namespace engine
