// The chapter table against the .NET runtime's own BinaryFormatter (Mono): what it writes we
// must read, and what we ship it must read. A small C# program is compiled here at test time.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/serial/NrbfReader.h"
#include "game/progress/ChapterSerializer.h"
#include "support/TempDir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(CUBEPAIRS_TEST_DIR) / "game" / "fixtures" / "chapter_peer";

struct ShellRun {
    int status;
    std::string out;
};

// Runs a shell command, its stderr folded into the output.
ShellRun Shell(const std::string& command) {
    ShellRun run{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    run.status = pclose(pipe);
    return run;
}

bool OnPath(const char* tool) { return Shell(std::string("command -v ") + tool).status == 0; }

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// "id BoxGrade RegroupNum PropNum Time Bg" per row, by id: what the peer prints.
std::string Listing(const chapter& table) {
    std::ostringstream out;
    for (const auto& [id, r] : table.Dict)
        out << id << ' ' << r.BoxGrade << ' ' << r.RegroupNum << ' ' << r.PropNum << ' ' << r.Time << ' ' << r.Bg << '\n';
    return out.str();
}

class ChapterMonoPeerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!OnPath("mcs") || !OnPath("mono")) {
            s_skip = "mcs or mono is missing: install the Debian packages mono-mcs and mono-runtime (scripts/setup)";
            return;
        }
        // One folder per process, since CTest runs each test of the suite in a process of its
        // own, at once, and each compiles the peer.
        s_temp = std::make_unique<testsupport::TempDir>("chapter_peer");
        s_dir = s_temp->Path();
        // The classes live in a library named as the game's own assembly, so the type names in
        // the stream resolve to them.
        const ShellRun library = Shell("mcs -target:library -out:" + Quoted(s_dir / "Assembly-CSharp.dll") + " " +
                                  Quoted(kSources / "ChapterTable.cs"));
        const ShellRun program = Shell("mcs -r:" + Quoted(s_dir / "Assembly-CSharp.dll") + " -out:" +
                                  Quoted(s_dir / "ChapterPeer.exe") + " " + Quoted(kSources / "ChapterPeer.cs"));
        if (library.status != 0 || program.status != 0) s_buildError = library.out + program.out;
    }

    void SetUp() override {
        if (!s_skip.empty()) GTEST_SKIP() << s_skip;
        ASSERT_TRUE(s_buildError.empty()) << "the C# peer did not compile:\n" << s_buildError;
    }

    static void TearDownTestSuite() {
        s_temp.reset();
        s_dir.clear();
    }

    static ShellRun Peer(const std::string& args) { return Shell("mono " + Quoted(s_dir / "ChapterPeer.exe") + " " + args); }

    // The peer serializes these rows in this order.
    static std::vector<std::uint8_t> PeerWrites(const std::vector<std::array<int, 6>>& rows, const std::string& name) {
        std::string args = "write " + Quoted(s_dir / name);
        for (const auto& row : rows)
            for (int v : row) args += " " + std::to_string(v);
        const ShellRun run = Peer(args);
        EXPECT_EQ(run.status, 0) << run.out;
        return ReadBytes(s_dir / name);
    }

    static inline std::string s_skip;
    static inline std::string s_buildError;
    static inline std::unique_ptr<testsupport::TempDir> s_temp;
    static inline fs::path s_dir;
};

const std::vector<std::array<int, 6>> kRows = {
    {5, 2, 2, 1, 115, 1}, {1, 0, 0, 0, 90, 1}, {-3, 1, 1, 1, 100, 4}, {2147483647, -2147483647 - 1, 0, 7, 2147483647, 0}};

chapter TableOf(const std::vector<std::array<int, 6>>& rows) {
    chapter table;
    for (const auto& r : rows) table.Dict[r[0]] = {r[1], r[2], r[3], r[4], r[5]};
    return table;
}

TEST_F(ChapterMonoPeerTest, WeReadWhatTheRuntimeWrites) {
    for (const auto& rows : {kRows, std::vector<std::array<int, 6>>{}}) {
        const auto bytes = PeerWrites(rows, "from_runtime.bin");
        auto graph = engine::NrbfReader().Read(bytes);
        ASSERT_NE(graph, nullptr);
        auto table = ChapterSerializer::FromGraph(*graph);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Listing(*table), Listing(TableOf(rows)));
    }
}

// Rows inserted in id order are the map our writer stores, so the streams must agree byte for
// byte: ids, bucket count, comparer and all.
TEST_F(ChapterMonoPeerTest, OurStreamMatchesTheRuntimesByteForByte) {
    // Enough rows for the runtime's map to grow its buckets a few times.
    std::vector<std::array<int, 6>> rows = kRows;
    for (int id = 10; id < 70; ++id) rows.push_back({id, id % 3, 1, 2, 60 + id, id % 5});
    const chapter table = TableOf(rows);
    std::vector<std::array<int, 6>> ordered;
    for (const auto& [id, r] : table.Dict) ordered.push_back({id, r.BoxGrade, r.RegroupNum, r.PropNum, r.Time, r.Bg});
    EXPECT_EQ(PeerWrites(ordered, "ordered.bin"), ChapterSerializer::ToBytes(table));
}

TEST_F(ChapterMonoPeerTest, TheRuntimeReadsWhatWeWrite) {
    const auto bytes = ChapterSerializer::ToBytes(TableOf(kRows));
    std::ofstream(s_dir / "from_us.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
    const ShellRun run = Peer("read " + Quoted(s_dir / "from_us.bin"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, Listing(TableOf(kRows)));
}

// The shipped resource, read by the runtime, holds exactly the designers' table.
TEST_F(ChapterMonoPeerTest, TheRuntimeReadsTheShippedTableAsTheDesignersWroteIt) {
    std::ifstream tsv(fs::path(CUBEPAIRS_TEST_DIR) / ".." / "content" / "chapter.tsv");
    ASSERT_TRUE(tsv) << "content/chapter.tsv";
    chapter expected;
    std::string line;
    bool header = true;
    while (std::getline(tsv, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            ASSERT_EQ(line, "id\tBoxGrade\tRegroupNum\tPropNum\tTime\tBg");
            header = false;
            continue;
        }
        std::istringstream cells(line);
        int id = 0;
        chapterItem r;
        cells >> id >> r.BoxGrade >> r.RegroupNum >> r.PropNum >> r.Time >> r.Bg;
        expected.Dict[id] = r;
    }
    ASSERT_FALSE(expected.Dict.empty());
    const ShellRun run = Peer("read " + Quoted(fs::path(CUBEPAIRS_ASSET_DIR) / "BinConfigData" / "chapter.bytes"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, Listing(expected));
}

}  // namespace
}  // namespace game
