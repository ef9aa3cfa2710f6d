// The link's records against the reference server's own description of them: every record the
// client knows is encoded here and decoded there (and the other way), so a field number, a
// type or a name that differs between the two shows up as a difference in the fields.
#include <gtest/gtest.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/crypto/Base64.h"
#include "framework/util/ToolMgrBehaviour.h"
#include "net/proto/express.pb.h"
#include "net/proto/login.pb.h"
#include "net/proto/user.pb.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the converter
// runs with the test's own environment.
extern char** environ;

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using nlohmann::json;

// Every record of the login, user and express families.
const std::vector<std::string> kRecords = {
    "Platform.Login.UserLoginReq2", "Platform.Login.MobileLoginReq2", "Platform.Login.YouKeLoginReq2",
    "Platform.Login.WeiXinLoginReq2", "Platform.Login.WeiXinCreateReq", "Platform.Login.YouKeCreateReq",
    "Platform.Login.WeiXinLoginReq", "Platform.Login.YoukeLoginReq", "Platform.Login.RobertCreateReq",
    "Platform.Login.RobertLoginReq", "Platform.Login.RebortGetOneSvrInfoReq", "Platform.Login.RebortStopServiceReq",
    "Platform.Login.MobileReturn2", "Platform.Login.YoukeReturn2", "Platform.Login.WeiXinReturn",
    "Platform.Login.WeiXinReturn2", "Platform.Login.YoukeReturn", "Platform.Login.BackToGameReturn",
    "Platform.Login.RobertCreateReturn", "Platform.Login.RobertLoginReturn", "Platform.Login.RebortGetOneSvrInfoReturn",
    "Platform.Login.CreateOrLoginErrorReturn", "Platform.User.BankerOnListReq", "Platform.User.BankerOnListReturn",
    "Platform.User.BankerList", "Platform.User.PlayerBasinInfoUpdateReturn", "Platform.User.NoticeMsg",
    "Platform.Express.FaceReq", "Platform.Express.FaceReturn", "Platform.Express.WordsReq",
    "Platform.Express.WordsReturn", "Platform.Express.VoiceReq", "Platform.Express.VoiceReturn",
    "Platform.Express.InterActReq", "Platform.Express.InterActReturn"};

// One record of each family, which also keeps its generated code linked into the test.
const Descriptor* const kFamilies[] = {Platform::Login::UserLoginReq2::descriptor(),
                                       Platform::User::NoticeMsg::descriptor(),
                                       Platform::Express::FaceReq::descriptor()};

// Cuts a full name down to its last part: "Platform.Login.MobileReturn2" gives "MobileReturn2".
// Without a dot, rfind returns npos, and npos + 1 wraps to 0, so the whole name comes back. The
// converter is asked by this short name, while the descriptor pool needs the full one.
std::string ShortName(const std::string& full) { return full.substr(full.rfind('.') + 1); }

// The reference server's record converter, one process for the whole table.
class Converter {
public:
    // Starts the converter with its standard input and output joined to two pipes. If a pipe
    // cannot be made, both streams stay null and Ask answers with an error line instead of
    // touching them.
    Converter() {
        // Index 0 is the read end and 1 the write end. The child reads requests from in[0] and
        // writes answers to out[1]; the test keeps in[1] and out[0].
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions run in the child in the order they are added.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // A child that kept its copy of in[1] would hold its own standard input open and would not
        // see it end when the test closes its side.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string script = std::string(CUBEPAIRS_TEST_DIR) + "/../tools/linkserver/linkserver.py";
        std::vector<std::string> args = {"/usr/bin/python3", script, "--convert"};
        // The pointers lead into the strings of args, so args must stay alive and unchanged until
        // the spawn call returns. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The test gives up the child's two ends. While out[1] stayed open here, reading from a
        // child that had died would block instead of reaching the end of the stream.
        close(in[0]);
        close(out[1]);
        // From here the streams own the descriptors, and the fclose calls in the destructor close
        // them.
        m_to = fdopen(in[1], "w");
        m_from = fdopen(out[0], "r");
    }
    // Closes the streams before waiting. waitpid blocks until the child exits, and a child still
    // waiting for a request on an open pipe would not do so.
    ~Converter() {
        if (m_to) std::fclose(m_to);
        if (m_from) std::fclose(m_from);
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    }
    // The server's fields of the record these bytes encode, or {"ERROR": why}.
    json Decode(const std::string& record, const std::string& bytes) {
        const std::string line = Ask("decode " + record + " " + Hex(bytes));
        // The reason becomes a field of the result, so a comparison with the expected fields fails
        // and prints it.
        if (line.rfind("ERROR", 0) == 0) return json{{"ERROR", line}};
        // With exceptions turned off, an answer that is not JSON becomes a discarded value. It
        // equals no expected object, so the test fails at its comparison instead of stopping on a
        // throw.
        return json::parse(line, nullptr, false);
    }
    // The server's encoding of the record with these fields ("" and `error` set when it refused).
    std::string Encode(const std::string& record, const json& fields, std::string& error) {
        // dump() without an indent writes a single line and escapes newlines inside strings, which
        // the one-line-per-request exchange depends on.
        const std::string line = Ask("encode " + record + " " + fields.dump());
        if (line.rfind("ERROR", 0) == 0) {
            // The error is written only on refusal and is not cleared on success, so callers pass
            // in an empty string.
            error = line;
            return {};
        }
        const auto bytes = Vudura::ToolMgrBehaviour::StrToToHexByte(line);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    static std::string Hex(const std::string& bytes) {
        return Vudura::ToolMgrBehaviour::BytesToStr16(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    // Sends one line and waits for one line back, so requests and answers stay paired. Refusals, a
    // converter that did not start and an empty answer come back alike as text beginning with
    // "ERROR", which Decode and Encode test for.
    std::string Ask(const std::string& line) {
        if (!m_to || !m_from) return "ERROR the converter did not start";
        std::fputs((line + "\n").c_str(), m_to);
        // The stream to a pipe is buffered. Without the flush the request could stay in this
        // process while the read below waits for its answer.
        std::fflush(m_to);
        std::string answer;
        char buffer[4096];
        // fgets returns at most 4095 characters at a time, so a long answer arrives in pieces. The
        // piece that ends in a newline completes it; a null result means the converter closed its
        // output.
        while (std::fgets(buffer, sizeof buffer, m_from)) {
            answer += buffer;
            if (!answer.empty() && answer.back() == '\n') break;
        }
        while (!answer.empty() && answer.back() == '\n') answer.pop_back();
        return answer.empty() ? "ERROR no answer" : answer;
    }

    // Stays -1 when nothing was spawned, which keeps the destructor from waiting for a child that
    // does not exist.
    pid_t m_pid = -1;
    FILE* m_to = nullptr;
    FILE* m_from = nullptr;
};

// Looks the full name up among the records whose generated code is linked into the test. The
// result is null for an unknown name, and callers check it.
const Descriptor* Find(const std::string& record) {
    return google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(record);
}

// The prototype belongs to the factory, while New() hands over a fresh message that the caller
// must delete, hence the unique_ptr. The descriptor has to come from the generated pool, as those
// from Find do.
std::unique_ptr<Message> New(const Descriptor* d) {
    return std::unique_ptr<Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

// The client's record as the fields the server prints: bytes as Base64, lists as arrays.
json ToJson(const Message& m) {
    json out = json::object();
    const Descriptor* d = m.GetDescriptor();
    const auto* r = m.GetReflection();
    // Walks the fields of the descriptor rather than those that were set. A field lost on the way
    // therefore appears with its default, such as 0 or "", and differs from the value Sample gave
    // it.
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32: out[f->name()] = r->GetInt32(m, f); break;
            case FieldDescriptor::CPPTYPE_INT64: out[f->name()] = r->GetInt64(m, f); break;
            case FieldDescriptor::CPPTYPE_STRING: {
                const std::string s = r->GetString(m, f);
                // JSON text must be valid UTF-8 and raw bytes need not be, so byte fields travel
                // as Base64 and text fields as they are.
                out[f->name()] = f->type() == FieldDescriptor::TYPE_BYTES
                                     ? engine::Base64::Encode(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()))
                                     : s;
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE: {
                // Record fields are read as repeated ones, the form FieldSize and
                // GetRepeatedMessage require. Starting from an array makes an empty list print as
                // [] and not as null.
                json list = json::array();
                for (int k = 0; k < r->FieldSize(m, f); ++k) list.push_back(ToJson(r->GetRepeatedMessage(m, f, k)));
                out[f->name()] = list;
                break;
            }
            default: ADD_FAILURE() << "a field type the link does not use: " << f->full_name();
        }
    }
    return out;
}

// The inverse of ToJson: sets the named fields and leaves the others at their defaults. It returns
// void because the fatal assertions leave the function with a plain return; in a nested call they
// end just that inner call.
void FromJson(const json& fields, Message& m) {
    const Descriptor* d = m.GetDescriptor();
    const auto* r = m.GetReflection();
    for (const auto& [name, value] : fields.items()) {
        const FieldDescriptor* f = d->FindFieldByName(name);
        ASSERT_NE(f, nullptr) << d->full_name() << " has no field " << name;
        switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&m, f, value.get<std::int32_t>()); break;
            case FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&m, f, value.get<std::int64_t>()); break;
            case FieldDescriptor::CPPTYPE_STRING:
                if (f->type() == FieldDescriptor::TYPE_BYTES) {
                    const auto bytes = engine::Base64::Decode(value.get<std::string>());
                    r->SetString(&m, f, std::string(bytes->begin(), bytes->end()));
                } else {
                    r->SetString(&m, f, value.get<std::string>());
                }
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // AddMessage appends an entry owned by the outer record and returns it, so the
                // recursion fills it in place.
                for (const json& item : value) FromJson(item, *r->AddMessage(&m, f));
                break;
            default: FAIL() << "a field type the link does not use: " << f->full_name();
        }
    }
}

// A value for every field that tells the fields apart and reaches the encodings' corners:
// negative int32s take ten bytes, int64s past 2^53, text past ASCII, bytes with 0 and 0xFF.
json Sample(const Descriptor* d) {
    json out = json::object();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        // The field number goes into the values below, so two fields whose numbers were swapped
        // would show different contents.
        const int n = f->number();
        switch (f->cpp_type()) {
            // Field 1 gets -1000003 and field 2 gets 2000006. The product fits an int32 up to
            // field number 2147.
            case FieldDescriptor::CPPTYPE_INT32: out[f->name()] = (n % 2 ? -1 : 1) * (1000003 * n); break;
            case FieldDescriptor::CPPTYPE_INT64:
                // Field 2 gets -9007199254740995. Beyond 2^53 a double holds just the even
                // integers, so a converter that passed this value through a double would change
                // it.
                out[f->name()] = (n % 2 ? 1 : -1) * ((std::int64_t(1) << 53) + 1 + n);
                break;
            case FieldDescriptor::CPPTYPE_STRING:
                if (f->type() == FieldDescriptor::TYPE_BYTES) {
                    // The zero would cut the value short if it were handled as a C string, and
                    // 0xFF and 0x80 are not valid UTF-8. The last byte carries the field number.
                    const std::uint8_t raw[] = {0x00, 0xFF, 0x80, static_cast<std::uint8_t>(n)};
                    out[f->name()] = engine::Base64::Encode(raw);
                } else {
                    // Field 3 becomes "v3 游客", whose two Chinese characters take three bytes each
                    // in UTF-8.
                    out[f->name()] = "v" + std::to_string(n) + " 游客";
                }
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // Two entries show that a list keeps its length and order. The recursion ends
                // because no record in the table contains itself.
                out[f->name()] = json::array({Sample(f->message_type()), Sample(f->message_type())});
                // Makes the second entry differ from the first. The 7 needs the entry's first
                // declared field to be an integer.
                out[f->name()][1][f->message_type()->field(0)->name()] = 7;
                break;
            default: ADD_FAILURE() << "a field type the link does not use: " << f->full_name();
        }
    }
    return out;
}

// Turns fields into the client's wire bytes. An unknown record is reported as a failure and gives
// an empty string, so the calling test runs on.
std::string Encoded(const std::string& record, const json& fields) {
    const Descriptor* d = Find(record);
    if (!d) {
        ADD_FAILURE() << "the client has no record " << record;
        return {};
    }
    auto m = New(d);
    // A failed assertion in there returns to this point, so a partly filled record is still
    // encoded; the test is already marked as failed by then.
    FromJson(fields, *m);
    std::string bytes;
    EXPECT_TRUE(m->SerializeToString(&bytes)) << record;
    return bytes;
}

// The framework builds a new fixture for each test, so each test has its own converter process,
// shared by the records it loops over.
class LinkRecordsTest : public ::testing::Test {
protected:
    Converter server;
};

// Holds kRecords to the top-level messages of the three descriptor files, in both directions. A
// record added to one of them but not to the list fails here, which keeps the two round-trip tests
// below complete.
TEST_F(LinkRecordsTest, TheClientKnowsEveryRecordOfItsFamiliesAndNoOther) {
    std::set<std::string> known;
    for (const Descriptor* family : kFamilies) {
        const auto* fd = family->file();
        for (int i = 0; i < fd->message_type_count(); ++i) known.insert(fd->message_type(i)->full_name());
    }
    EXPECT_EQ(known, std::set<std::string>(kRecords.begin(), kRecords.end()));
}

TEST_F(LinkRecordsTest, EveryRecordTheClientEncodesTheServerDecodesFieldForField) {
    for (const std::string& record : kRecords) {
        const Descriptor* d = Find(record);
        ASSERT_NE(d, nullptr) << record;
        const json fields = Sample(d);
        // The sample passes through the client's encoder and the server's decoder, and must come
        // back unchanged.
        EXPECT_EQ(server.Decode(ShortName(record), Encoded(record, fields)), fields) << record;
    }
}

TEST_F(LinkRecordsTest, EveryRecordTheServerEncodesTheClientParsesFieldForField) {
    for (const std::string& record : kRecords) {
        const Descriptor* d = Find(record);
        ASSERT_NE(d, nullptr) << record;
        const json fields = Sample(d);
        std::string error;
        const std::string bytes = server.Encode(ShortName(record), fields, error);
        // Checked before parsing, because a refusal also gives empty bytes and would otherwise be
        // reported without its reason.
        ASSERT_TRUE(error.empty()) << record << ": " << error;
        auto parsed = New(d);
        ASSERT_TRUE(parsed->ParseFromString(bytes)) << record;
        EXPECT_EQ(ToJson(*parsed), fields) << record;
    }
}

// Pins the exact bytes, which a round trip alone does not show. Decoding them again also checks
// that the server reports empty strings and an unwritten list as fields.
TEST_F(LinkRecordsTest, WireFormsOfTheEdgeCases) {
    struct Case {
        const char* record;
        json fields;
        const char* hex;  // the client's bytes
    };
    // In the hex, a tag byte is the field number times 8 plus the wire type: 08 is field 1 as a
    // varint, 12 is field 2 with a length, 18 is field 3 as a varint. In the last case 0F is the
    // length 15, five characters of three bytes.
    const Case cases[] = {
        // Field 1 is the varint 12, and every field is written, empty ones too.
        {"Platform.Login.UserLoginReq2",
         {{"nPlayerId", 12}, {"szPassWord", ""}, {"szTimeStamp", ""}, {"szSign", ""}, {"sIp", ""}},
         "080C12001A0022002A00"},
        // No banker entries: field 3 is not written at all.
        {"Platform.User.BankerOnListReturn",
         {{"llBankOkGold", 5}, {"nBankCycleNumber", 2}, {"nList", json::array()}},
         "08051002"},
        // Field 2 is not used by the face record.
        {"Platform.Express.FaceReq", {{"nPlayerId", 1}, {"nFaceId", 3}}, "08011803"},
        // A negative int32 is the ten-byte varint of its 64-bit two's complement.
        {"Platform.Login.CreateOrLoginErrorReturn", {{"nLoginType", -1}, {"sMsg", "验证码错误"}},
         "08FFFFFFFFFFFFFFFFFF01120FE9AA8CE8AF81E7A081E99499E8AFAF"},
    };
    for (const Case& c : cases) {
        const std::string bytes = Encoded(c.record, c.fields);
        EXPECT_EQ(Vudura::ToolMgrBehaviour::BytesToStr16(
                      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
                  c.hex)
            << c.record;
        EXPECT_EQ(server.Decode(ShortName(c.record), bytes), c.fields) << c.record;
    }
}

}  // namespace
