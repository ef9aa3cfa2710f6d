/*
 * Measures play time by listening to the level clock's messages instead of counting ticks.
 * Finished stretches are summed in m_banked, and the current one is the distance from m_since to
 * now, so reading it needs no per-frame update.
 */
#include "game/screens/LevelStopwatch.h"

#include "engine/core/Time.h"
#include "framework/messaging/EventMsgMgr.h"
#include "framework/messaging/MessageDef.h"

namespace game {
namespace {

constexpr const char* ON_CHANGE_TIME = "LevelStopwatch.OnChangeTime";
constexpr const char* ON_START_TIME = "LevelStopwatch.OnStartTimeUpdate";

bool RunArg(const Vudura::ObjectArray& args, bool& run) {
    if (args.empty()) return false;
    if (const bool* value = args[0].TryAs<bool>()) {
        run = *value;
        return true;
    }
    return false;
}

}  // namespace

LevelStopwatch::LevelStopwatch() {
    auto& bus = Vudura::EventMsgMgr::Ins();
    bus.RegisterEvent(Vudura::MessageDef::CHANGE_TIME,
                      Vudura::EventFunc(this, ON_CHANGE_TIME, [this](const Vudura::ObjectArray&) { Restart(); }));
    bus.RegisterEvent(Vudura::MessageDef::START_TIME_UPDATE,
                      Vudura::EventFunc(this, ON_START_TIME, [this](const Vudura::ObjectArray& args) {
                          bool run = false;
                          if (RunArg(args, run)) SetRunning(run);
                      }));
}

LevelStopwatch::~LevelStopwatch() {
    auto& bus = Vudura::EventMsgMgr::Ins();
    // Removal is given the same owner and name as registration but an empty lambda, so those two
    // are what identify the handler and must stay the same in both places.
    bus.RemoveEvent(Vudura::MessageDef::CHANGE_TIME, Vudura::EventFunc(this, ON_CHANGE_TIME, [](const Vudura::ObjectArray&) {}));
    bus.RemoveEvent(Vudura::MessageDef::START_TIME_UPDATE,
                    Vudura::EventFunc(this, ON_START_TIME, [](const Vudura::ObjectArray&) {}));
}

float LevelStopwatch::ElapsedSeconds() const {
    return m_banked + (m_running ? engine::Time::time() - m_since : 0.0f);
}

void LevelStopwatch::Restart() {
    // The debug panel sets a new level's time while the clock runs on: that attempt starts now.
    m_banked = 0.0f;
    m_since = engine::Time::time();
}

void LevelStopwatch::SetRunning(bool run) {
    // A repeated "run" must not move m_since, or the stretch already under way would be lost.
    // Example: run at 10 s, stop at 25 s, run at 40 s; at 45 s the reading is 15 banked + 5 = 20.
    if (run == m_running) return;
    const float now = engine::Time::time();
    if (run)
        m_since = now;
    else
        m_banked += now - m_since;
    m_running = run;
}

}  // namespace game
