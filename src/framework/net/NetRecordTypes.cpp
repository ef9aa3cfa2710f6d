/*
 * Maps C++ type tokens to protobuf prototypes, with one mutex around each lookup and insertion.
 */
#include "framework/net/NetRecordTypes.h"

namespace Vudura {
namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// Built on first use, so it is ready even for a registration during static initialization.
std::unordered_map<std::type_index, const google::protobuf::Message*>& Table() {
    static std::unordered_map<std::type_index, const google::protobuf::Message*> table;
    return table;
}

}  // namespace

const google::protobuf::Message* NetRecordTypes::Find(std::type_index type) {
    std::lock_guard<std::mutex> lock(Lock());
    auto it = Table().find(type);
    return it == Table().end() ? nullptr : it->second;
}

void NetRecordTypes::Put(std::type_index type, const google::protobuf::Message* prototype) {
    std::lock_guard<std::mutex> lock(Lock());
    // emplace keeps the first prototype if a type is registered again.
    Table().emplace(type, prototype);
}

}  // namespace Vudura
