/*
 * Renders a message as text for the trace with its secret fields masked. MessageJson copies the
 * record, Mask walks the copy through protobuf reflection, and IsSecretFieldName decides by field
 * name what to overwrite. The copy matters because the received record is shared and still has to
 * reach its handlers unchanged.
 */
#include "framework/net/PacketLog.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include <algorithm>

#include "framework/net/Packet.h"

namespace Vudura {
namespace {

// Changes the message in place and calls itself for nested messages, so a secret field is found at
// any depth.
void Mask(google::protobuf::Message& message) {
    const google::protobuf::Descriptor* descriptor = message.GetDescriptor();
    const google::protobuf::Reflection* reflection = message.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const google::protobuf::FieldDescriptor* field = descriptor->field(i);
        if (field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(message, field); ++j)
                    Mask(*reflection->MutableRepeatedMessage(&message, field, j));
            } else if (reflection->HasField(message, field)) {
                Mask(*reflection->MutableMessage(&message, field));
            }
            continue;
        }
        // Unset fields are passed over, so masking does not make them appear in the output.
        if (field->is_repeated() || !PacketLog::IsSecretFieldName(field->name()) || !reflection->HasField(message, field))
            continue;
        // A number (a verification code) has no "***": it shows as 0. Clearing it instead would
        // leave a required field unset, which the printer refuses.
        using Cpp = google::protobuf::FieldDescriptor::CppType;
        switch (field->cpp_type()) {
            case Cpp::CPPTYPE_STRING: reflection->SetString(&message, field, "***"); break;
            case Cpp::CPPTYPE_INT32: reflection->SetInt32(&message, field, 0); break;
            case Cpp::CPPTYPE_INT64: reflection->SetInt64(&message, field, 0); break;
            case Cpp::CPPTYPE_UINT32: reflection->SetUInt32(&message, field, 0); break;
            case Cpp::CPPTYPE_UINT64: reflection->SetUInt64(&message, field, 0); break;
            default: break;
        }
    }
}

}  // namespace

// Matches any part of the name, ignoring case: "AccessToken" becomes "accesstoken" and matches
// "token". Harmless names can match too, as "monkey" does through "key".
bool PacketLog::IsSecretFieldName(const std::string& name) {
    std::string lower = name;
    // The unsigned char parameter matters, since tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"password", "passwd", "key", "sign", "token", "secret", "checkcode"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

std::string PacketLog::MessageJson(const Object& msg) {
    if (msg.IsNull()) return "null";
    // A heartbeat reply holds a plain number instead of a record and is printed as such.
    if (const std::int64_t* time = msg.TryAs<std::int64_t>()) return std::to_string(*time);
    const NetMessage* message = msg.TryAs<NetMessage>();
    if (!message || !*message) return msg.ToString();
    // New() makes an empty message of the same concrete type, which CopyFrom requires.
    std::unique_ptr<google::protobuf::Message> copy((*message)->New());
    copy->CopyFrom(**message);
    Mask(*copy);
    std::string json;
    google::protobuf::util::JsonPrintOptions options;
    // Keeps field names as the .proto file spells them instead of turning them into
    // lowerCamelCase.
    options.preserve_proto_field_names = true;
    if (!google::protobuf::util::MessageToJsonString(*copy, &json, options).ok()) return "{}";
    return json;
}

}  // namespace Vudura
