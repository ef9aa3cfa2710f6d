/*
 * Writes the record's fields as one line of JSON.
 */
#include "framework/sdk/ThirlPartWeiXinDate.h"

#include <nlohmann/json.hpp>

namespace Vudura {

std::string ThirlPartWeiXinDate::ToJson() const {
    nlohmann::ordered_json json;
    json["Openid"] = Openid;
    json["Unionid"] = Unionid;
    json["Sex"] = Sex;
    json["Nickname"] = Nickname;
    json["HeadUrl"] = HeadUrl;
    // Invalid UTF-8 is replaced by U+FFFD; the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Vudura
