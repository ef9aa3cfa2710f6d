/*
 * Answers a payment request with a logged error, ignoring the order.
 */
#include "framework/sdk/DefaultSdk.h"

#include "engine/core/Log.h"

namespace Vudura {

void DefaultSdk::WxPay(const std::string&) { engine::Log::Error(WX_PAY_ERROR); }

}  // namespace Vudura
