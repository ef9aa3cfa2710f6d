// Content delivery: MD5 throughput, an asset read out of a cached bundle, and 100 bundles of
// 100 KB fetched from a loopback nginx eleven at a time (as the hot update starts them), and the
// resident memory a 256 MB download costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/ContentServer.h"
#include "engine/crypto/Md5.h"
#include "engine/io/FileSystem.h"
#include "engine/io/ZipArchive.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"
#include "framework/res/AssetBundle.h"

namespace {

namespace fs = std::filesystem;

std::string TempDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("cubepairs_bench_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::vector<std::uint8_t> Noise(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t x = 12345;
    for (auto& b : bytes) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    return bytes;
}

void BM_Md5(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = Noise(64 << 20);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Md5::Of(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Md5)->Unit(benchmark::kMillisecond);

void BM_AssetFromCachedBundle(benchmark::State& state) {
    std::string dir = TempDir("bundle");
    std::map<std::string, std::vector<std::uint8_t>> entries;
    for (int i = 0; i < 20; ++i) entries["asset" + std::to_string(i) + ".bytes"] = Noise(64 * 1024);
    engine::ZipArchive::WriteDeterministic(dir + "/b.ab", entries);
    Vudura::AssetBundle bundle(engine::ZipArchive::Open(dir + "/b.ab"));
    for (auto _ : state) benchmark::DoNotOptimize(bundle.LoadText("asset7"));
    state.SetBytesProcessed(state.iterations() * 64 * 1024);
    fs::remove_all(dir);
}
BENCHMARK(BM_AssetFromCachedBundle)->Unit(benchmark::kMicrosecond);

void BM_HundredBundlesElevenAtATime(benchmark::State& state) {
    std::string dir = TempDir("download");
    fs::create_directories(dir + "/www");
    std::vector<std::uint8_t> body = Noise(100 * 1024);
    for (int i = 0; i < 100; ++i)
        engine::FileSystem::WriteAtomic(dir + "/www/b" + std::to_string(i) + ".ab", body.data(), body.size());
    ContentServer server(dir + "/www", dir + "/nginx");
    if (!server.Running()) {
        state.SkipWithError(server.Error().c_str());
        return;
    }
    const bool tls = state.range(0) == 1;
    engine::CurlTransport::Options options;
    options.caFile = server.CaFile();
    engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>(options));
    const std::string base = tls ? server.TlsUrl() : server.PlainUrl();
    for (auto _ : state) {
        int next = 0, done = 0;
        std::vector<std::shared_ptr<engine::WebRequest>> running;
        auto start = [&] {
            auto request = engine::WebRequest::Get(base + "b" + std::to_string(next) + ".ab");
            request->SetDownloadFile(dir + "/got" + std::to_string(next) + ".part");
            request->Send();
            running.push_back(request);
            ++next;
        };
        while (next < 11) start();
        while (done < 100) {
            engine::WebRequest::PollTransport();  // one frame's worth of answers
            for (auto it = running.begin(); it != running.end();) {
                if (!(*it)->isDone()) {
                    ++it;
                    continue;
                }
                if ((*it)->result() != engine::WebRequest::Result::Success) state.SkipWithError((*it)->error().c_str());
                ++done;
                it = running.erase(it);
                if (next < 100) start();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    state.SetBytesProcessed(state.iterations() * 100 * 100 * 1024);
    engine::WebRequest::SetHttpTransport(nullptr);
    server.Stop();
    fs::remove_all(dir);
}
BENCHMARK(BM_HundredBundlesElevenAtATime)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// A 256 MB bundle streamed to a file: the resident memory it costs is reported as rss_growth_MB.
void BM_BigBundleResidentMemory(benchmark::State& state) {
    std::string dir = TempDir("big");
    fs::create_directories(dir + "/www");
    {
        std::vector<std::uint8_t> block = Noise(1 << 20);
        std::ofstream out(dir + "/www/big.ab", std::ios::binary);
        for (int i = 0; i < 256; ++i) out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
    }
    ContentServer server(dir + "/www", dir + "/nginx");
    if (!server.Running()) {
        state.SkipWithError(server.Error().c_str());
        return;
    }
    engine::WebRequest::SetHttpTransport(std::make_unique<engine::CurlTransport>());
    long before = ResidentKb(), peak = before;
    for (auto _ : state) {
        auto request = engine::WebRequest::Get(server.PlainUrl() + "big.ab");
        request->SetDownloadFile(dir + "/big.part");
        request->Send();
        while (!request->isDone()) {
            engine::WebRequest::PollTransport();
            peak = std::max(peak, ResidentKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (request->result() != engine::WebRequest::Result::Success) state.SkipWithError(request->error().c_str());
    }
    state.counters["rss_growth_MB"] = double(peak - before) / 1024.0;
    state.SetBytesProcessed(state.iterations() * (256ll << 20));
    engine::WebRequest::SetHttpTransport(nullptr);
    server.Stop();
    fs::remove_all(dir);
}
BENCHMARK(BM_BigBundleResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
