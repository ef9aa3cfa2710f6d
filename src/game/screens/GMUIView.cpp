/*
 * Turns text typed into the tuning panel into live changes. The three material values leave as a
 * CHANGE_MATERIAL event, the other floats and the animation number are written straight into
 * DynamicData, and a level number sets off a chain of events that ends with the clock.
 * OnRegControlEvent attaches the listeners and skips controls the template does not have.
 */
#include "game/screens/GMUIView.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "engine/i18n/Tr.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"
#include "game/core/DynamicData.h"
#include "game/screens/HallLevelStarter.h"
#include "game/screens/ViewControls.h"

namespace game {
namespace {

// std::from_chars accepts neither leading blanks nor a plus sign, so both are removed here, blanks
// first. " +5 " becomes "5", but "+ 5" leaves " 5", which fails to parse. The result points into
// the given text and must not outlive it.
std::string_view Trimmed(const std::string& text) {
    std::string_view view(text);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front()))) view.remove_prefix(1);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back()))) view.remove_suffix(1);
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    return view;
}

template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    const std::string_view view = Trimmed(text);
    if (view.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // from_chars stops at the first character it cannot use, so "12abc" would pass as 12 without
    // the end check. "12.5" read as an int is refused the same way; a number too large for the
    // type comes back as an error.
    if (error != std::errc() || end != view.data() + view.size()) return std::nullopt;
    return value;
}

void SendFloats(float dynamicFriction, float staticFriction, float bounciness) {
    Vudura::EventMsgMgr::Ins().SendEvent(
        Vudura::MessageDef::CHANGE_MATERIAL,
        Vudura::ObjectArray{Vudura::Object(dynamicFriction), Vudura::Object(staticFriction), Vudura::Object(bounciness)});
}

}  // namespace

std::optional<int> GMUIView::ParseInt(const std::string& text) { return ParseWhole<int>(text); }

std::optional<float> GMUIView::ParseFloat(const std::string& text) {
    const std::optional<float> value = ParseWhole<float>(text);
    // "inf" and "nan" parse, but no tuning value means anything by them.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

void GMUIView::OnRegControlEvent() {
    const auto* refs = ViewReferences(*this);
    if (auto* field = ViewControl<engine::InputField>(refs, "LevelIDInputField"))
        field->onEndEdit().AddListener([this](const std::string& text) { OnLevelIDEndEdit(text); });

    // The lambdas refer to the DynamicData object itself, so they stay usable after this method
    // returns. The table does not live that long, hence the copy of apply in the listener.
    DynamicData& data = DynamicData::Ins();
    const std::pair<const char*, std::function<void(float)>> floatFields[] = {
        {"DynamicFriction", [](float v) { SendFloats(v, -1.0f, -1.0f); }},
        {"StaticFriction", [](float v) { SendFloats(-1.0f, v, -1.0f); }},
        {"Bounciness", [](float v) { SendFloats(-1.0f, -1.0f, v); }},
        {"RotateSpeed", [&data](float v) { data.fRotateSpeed = v; }},
        {"RotateFinSpeed", [&data](float v) { data.fRotateFinSpeed = v; }},
        {"Distance", [&data](float v) { data.fDistance = v; }},
        {"ScaleInput", [&data](float v) { data.fScale = v; }},
        {"ScaleTimeInput", [&data](float v) { data.fScaleTime = v; }},
        {"DownForceInput", [&data](float v) { data.fDownForce = v; }},
    };
    for (const auto& [key, apply] : floatFields) {
        auto* field = ViewControl<engine::InputField>(refs, key);
        if (!field) continue;
        // Copied by an init-capture: clang before 16 cannot capture a structured binding.
        field->onEndEdit().AddListener([apply = apply](const std::string& text) {
            if (const std::optional<float> value = ParseFloat(text)) apply(*value);
        });
    }
    for (int anim = 1; anim <= 4; ++anim) {
        if (auto* button = ViewControl<engine::Button>(refs, "AnimBtn_" + std::to_string(anim))) {
            SetCaption(button->gameObject(), engine::TrFormat("Anim {0}", {std::to_string(anim)}));
            // The number is captured by value, since the loop variable is gone by the time of a
            // press.
            button->onClick().AddListener([anim] { DynamicData::Ins().iAnimID = anim; });
        }
    }
}

void GMUIView::OnLevelIDEndEdit(const std::string& text) {
    const std::optional<int> level = ParseInt(text);
    if (!level) return;
    auto& bus = Vudura::EventMsgMgr::Ins();
    // CHECK_LEVEL goes first because the lines below read back the level id it leaves in
    // DynamicData.
    bus.SendEvent(Vudura::MessageDef::CHECK_LEVEL, Vudura::ObjectArray{Vudura::Object(*level)});
    bus.SendEvent(Vudura::MessageDef::SHOW_LEVELID, Vudura::ObjectArray{Vudura::Object(*level)});
    // The board may have fallen back to level 1: the clock follows the level actually built.
    DynamicData& data = DynamicData::Ins();
    // A level without a positive time keeps the previous total, and that total is what CHANGE_TIME
    // then sends.
    if (const int seconds = HallLevelStarter::LevelSeconds(data.LevelID()); seconds > 0) data.SetAllTime(seconds);
    bus.SendEvent(Vudura::MessageDef::CHANGE_TIME, Vudura::ObjectArray{Vudura::Object(data.allTime())});
}

}  // namespace game
