#pragma once

#include <google/protobuf/message.h>

#include <mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace Vudura {

// The record type behind a type token. Proxies record a handler's record type as a bare type
// token before any network component exists; the network manager needs the record's prototype
// to decode bodies, so the typed registrations leave the prototype here on the way.
class NetRecordTypes {
public:
    template <class T>
    static void Register() {
        if constexpr (std::is_base_of_v<google::protobuf::Message, T>) Put(typeid(T), &T::default_instance());
    }
    // Null when the type was never registered or is not a record.
    static const google::protobuf::Message* Find(std::type_index type);

private:
    static void Put(std::type_index type, const google::protobuf::Message* prototype);
};

}  // namespace Vudura
