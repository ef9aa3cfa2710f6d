#include "framework/messaging/Singleton.h"

#include <utility>
#include <vector>

namespace Vudura {
namespace {

struct RegistryState {
    std::vector<void (*)()> deleters;
    std::vector<std::function<void()>> resets;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

}  // namespace

void SingletonRegistry::RegisterReset(std::function<void()> reset) {
    if (reset) State().resets.push_back(std::move(reset));
}

void SingletonRegistry::TrackInstance(void (*deleteInstance)()) { State().deleters.push_back(deleteInstance); }

void SingletonRegistry::ResetAllForTesting() {
    // A destructor may reach for a singleton already deleted in this walk, which recreates it;
    // further passes release those too. The bound stops two destructors that keep recreating
    // each other.
    constexpr int MAX_PASSES = 8;
    for (int pass = 0; pass < MAX_PASSES && !State().deleters.empty(); ++pass) {
        std::vector<void (*)()> deleters;
        deleters.swap(State().deleters);
        for (auto it = deleters.rbegin(); it != deleters.rend(); ++it) (*it)();
    }

    // Copied, so a reset function that registers another does not invalidate the walk.
    const std::vector<std::function<void()>> resets = State().resets;
    for (const auto& reset : resets) reset();
}

}  // namespace Vudura
