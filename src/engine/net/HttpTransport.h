#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What carries WebRequest's http:// and https:// requests. The engine installs one that refuses
// every request (and says so in the log) until a real HTTP client is plugged in through
// WebRequest::SetHttpTransport; tests plug in their own.
class HttpTransport {
public:
    struct Response {
        bool delivered = false;  // false: no answer came (no route, time-out, no transport)
        long status = 0;         // the HTTP status when delivered
        std::vector<std::uint8_t> body;
        std::string error;  // why it was not delivered
        // When the request asked for a file: the body is there, not in `body`.
        std::string bodyFile;
        std::int64_t bodySize = 0;
    };
    using Done = std::function<void(Response)>;

    // Written by the transport's thread, read by the main thread.
    struct Progress {
        std::atomic<std::int64_t> received{0};
        std::atomic<std::int64_t> total{-1};  // -1 until the server says
        std::atomic<bool> cancelled{false};   // set by the caller; the transfer stops soon after
    };

    struct Request {
        std::string url;
        int timeoutSeconds = -1;  // the whole request; 0 or less: none
        // Stream the body into this file instead of memory (it is removed again when the
        // request fails).
        std::string bodyFile;
        // A body larger than this is cut off and the request fails; -1: no limit beyond the
        // transport's own cap on bodies kept in memory.
        std::int64_t maxBytes = -1;
        std::shared_ptr<Progress> progress;
        // A POST of `body` when set (sent with its length, never chunked); a GET otherwise.
        bool post = false;
        std::string body;
        // Extra request headers, each "Name: value".
        std::vector<std::string> headers;
    };

    virtual ~HttpTransport() = default;
    // Calls `done` exactly once, on the main thread, possibly before returning.
    virtual void Get(const std::string& url, Done done) = 0;
    // The full form; a transport that knows nothing of time-outs, files or progress answers
    // through Get (and WebRequest writes the file itself). Such a transport refuses a POST
    // rather than turning it into a GET the server never asked for.
    virtual void Send(Request request, Done done) {
        if (request.post) {
            Response refused;
            refused.error = "this HTTP transport cannot POST";
            done(std::move(refused));
            return;
        }
        Get(request.url, std::move(done));
    }
    // Hands finished requests to their `done` on the calling (main) thread; WebRequest calls it
    // once per frame.
    virtual void Poll() {}
};

}  // namespace engine
