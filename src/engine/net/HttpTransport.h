#pragma once

#include <cstdint>
#include <functional>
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
    };
    using Done = std::function<void(Response)>;

    virtual ~HttpTransport() = default;
    // Calls `done` exactly once, on the main thread, possibly before returning.
    virtual void Get(const std::string& url, Done done) = 0;
};

}  // namespace engine
