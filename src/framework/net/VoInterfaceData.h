#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Vudura {

// The account web service's reply: ret_code 0 and the payload, or a failure code and the
// text the player is shown.
template <typename T>
struct VoInterfaceData {
    int ret_code = 0;
    std::string ret_message;
    T ret_data{};
};

// For replies whose ret_data nobody reads: any payload, or none, reads as one.
struct VoEmpty {};

inline void from_json(const nlohmann::json&, VoEmpty&) {}

// ret_data may be missing (failure replies carry none); the others must have their types.
template <typename T>
void from_json(const nlohmann::json& j, VoInterfaceData<T>& data) {
    data.ret_code = j.at("ret_code").get<int>();
    auto message = j.find("ret_message");
    data.ret_message = message == j.end() || message->is_null() ? std::string() : message->get<std::string>();
    auto payload = j.find("ret_data");
    data.ret_data = payload == j.end() || payload->is_null() ? T{} : payload->get<T>();
}

}  // namespace Vudura
