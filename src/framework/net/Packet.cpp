/*
 * Builds a packet whose player id is read from AppPlayerDataVO at the moment of construction.
 */
#include "framework/net/Packet.h"

#include "framework/net/AppPlayerDataVO.h"

namespace Vudura {

Packet::Packet(int svrId, int svrType, int main, int sub, Object msg, std::int64_t now)
    : Packet(svrId, svrType, AppPlayerDataVO::Ins().PlayerId, main, sub, std::move(msg), now) {}

}  // namespace Vudura
