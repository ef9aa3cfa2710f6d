/*
 * Lists the states of a connection, each with a fixed value.
 */
#pragma once

namespace Vudura {

enum class NetState { None = 0, Connecting = 1, ConnectedFailed = 2, ConnectedTimeout = 3, Connected = 4, Disconneted = 5 };

}  // namespace Vudura
