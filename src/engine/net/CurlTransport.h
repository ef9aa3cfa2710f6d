#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

// HTTP and HTTPS over libcurl on one worker thread that drives every transfer at once.
// Certificates and host names are always checked, against the system's store or `caFile`.
// Redirects are followed (up to ten; from https only to https). Finished transfers wait in one
// locked queue until Poll, which WebRequest calls once per frame on the main thread, so every
// `done` runs there.
class CurlTransport final : public HttpTransport {
public:
    struct Options {
        std::string caFile;  // empty: the system's certificate store
        int connectTimeoutSeconds = 30;
        int maxRedirects = 10;
        // Bodies kept in memory are refused above this; larger ones go to a file.
        std::int64_t memoryBodyLimit = 16 * 1024 * 1024;
    };

    CurlTransport();
    explicit CurlTransport(Options options);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void Get(const std::string& url, Done done) override;
    void Send(Request request, Done done) override;
    void Poll() override;

    // Transfers started and not yet handed back by Poll (tests, shutdown).
    int Pending() const;

    struct Transfer;

private:
    void WorkerLoop();
    void Finish(Transfer& transfer, int curlCode);

    Options m_options;
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<Transfer>> m_incoming;
    std::vector<std::pair<Done, Response>> m_finished;
    int m_pending = 0;
    bool m_stop = false;
    void* m_multi = nullptr;
    std::thread m_worker;
};

}  // namespace engine
