// The server link against the reference server over loopback: request/reply round trips one
// after another, and a flood of small frames dispatched across frames of the main thread.
// Both report the reference server's own CPU time beside ours, since it is part of the figure.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/messaging/Singleton.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/INetHandler.h"
#include "framework/net/NetMsgMgr.h"
#include "framework/net/PacketDispatcherHandler.h"
#include "framework/net/PacketHandler.h"
#include "framework/net/PacketParseHandler.h"
#include "framework/net/TcpConnection.h"
#include "net/proto/express.pb.h"
#include "../tests/support/LinkServer.h"

namespace {

using namespace Vudura;
using Clock = std::chrono::steady_clock;

struct QuietHandler : INetHandler {
    void OnConnectedSuccess() override {}
    void OnConnectedUpdate() override {}
    void OnConnectedTimeout() override {}
    void OnConnectedFailed() override {}
    void OnDisconnected() override {}
    void OnException(const std::string&, const std::string&) override {}
    float GetConnectingTimeout() override { return 10; }
};

// CPU seconds (user + system) a process has used so far.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double SelfCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The stack a network manager builds, connected to a reference server in `mode`.
struct Link {
    explicit Link(const std::string& mode, int flood = 0) : server(mode, flood) {
        engine::PlayerPrefs::UseInMemory();
        parser.RegMsgTypeHandler<Platform::Express::FaceReturn>(103, 2000);
        connection = std::make_unique<TcpConnection>(NetType::Login);
        connection->SetNetHandler(&handler);
        connection->SetPacketHandler(&codec);
        connection->SetPacketDispatcherHandler(&dispatcher);
        AppBaseDataVO::Ins().LoginIp = "127.0.0.1";
        AppBaseDataVO::Ins().LoginPort = server.Port();
        connection->Connect("127.0.0.1", server.Port());
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (!connection->OnUpdate(0.001f) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Link() {
        connection.reset();
        engine::PlayerPrefs::Close();
    }
    static Packet Face(int id) {
        auto face = std::make_shared<Platform::Express::FaceReq>();
        face->set_nplayerid(7);
        face->set_nfaceid(id);
        return Packet(0, 1, 7, 103, 1000, Object(NetMessage(face)), 0);
    }

    testsupport::LinkServer server;
    PacketParseHandler parser;
    NetMsgMgr msgs;
    PacketDispatcherHandler dispatcher{&msgs};
    PacketHandler codec{&parser, testsupport::LinkServer::KEY};
    QuietHandler handler;
    std::unique_ptr<TcpConnection> connection;
};

// One request, wait for its echo, the next: the main thread polls as fast as it can.
void BM_RoundTrips10k(benchmark::State& state) {
    constexpr int kTrips = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        Link link("normal");
        int echoes = 0;
        link.msgs.RegNetMsgHandler(103, 2000, NetMsgHandler(&link, "echo", [&](const Object&, std::int64_t) { ++echoes; }));
        const double serverBefore = ProcessCpuSeconds(link.server.Pid());
        const double selfBefore = SelfCpuSeconds();
        state.ResumeTiming();
        const auto start = Clock::now();
        for (int i = 0; i < kTrips; ++i) {
            link.connection->SendPacket(Link::Face(i));
            while (echoes <= i) link.connection->OnUpdate(0);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        state.counters["wall_s"] = wall;
        state.counters["client_cpu_s"] = SelfCpuSeconds() - selfBefore;
        state.counters["server_cpu_s"] = ProcessCpuSeconds(link.server.Pid()) - serverBefore;
        state.counters["us_per_trip"] = wall / kTrips * 1e6;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoundTrips10k)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 frames sent in one go; the main thread runs 60 Hz frames that each poll the link
// once, and the slowest such poll is reported with the frames it took and the memory it grew.
void BM_Flood100k(benchmark::State& state) {
    constexpr int kFrames = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        Link link("flood", kFrames);
        std::size_t got = 0;
        link.msgs.RegNetMsgHandler(103, 2000, NetMsgHandler(&link, "flood", [&](const Object&, std::int64_t) { ++got; }));
        const long rssBefore = ResidentKiB();
        long rssPeak = rssBefore;
        const double serverBefore = ProcessCpuSeconds(link.server.Pid());
        state.ResumeTiming();
        link.connection->SendPacket(Link::Face(1));
        double slowest = 0;
        int frames = 0;
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::seconds(60);
        while (got < kFrames && Clock::now() < deadline) {
            const auto frameStart = Clock::now();
            link.connection->OnUpdate(1.0f / 60);
            const auto frameEnd = Clock::now();
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
            ++frames;
            rssPeak = std::max(rssPeak, ResidentKiB());
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        state.counters["dispatched"] = static_cast<double>(got);
        state.counters["frames"] = frames;
        state.counters["slowest_poll_ms"] = slowest;
        state.counters["rss_growth_MiB"] = static_cast<double>(rssPeak - rssBefore) / 1024.0;
        state.counters["wall_s"] = wall;
        state.counters["server_cpu_s"] = ProcessCpuSeconds(link.server.Pid()) - serverBefore;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Flood100k)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
