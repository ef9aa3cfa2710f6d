#pragma once

namespace Vudura {

// A label of a connection; nothing behaves differently by it.
enum class NetType { none = 0, Login = 1, Battle = 2 };

}  // namespace Vudura
