/*
 * Pairs one VoLoginData configuration with a list of gateways, as plain data.
 */
#pragma once

#include <vector>

#include "framework/net/VoGateWayItem.h"
#include "framework/net/VoLoginData.h"

namespace Vudura {

struct VoGameConfig {
    VoLoginData gameConfig;
    std::vector<VoGateWayItem> clientGateWayList;
};

}  // namespace Vudura
