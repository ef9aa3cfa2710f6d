#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/net/HttpTransport.h"

namespace engine {

namespace {

// Until the game has an HTTP client every web request fails, loudly, rather than hanging.
class NoHttpTransport final : public HttpTransport {
public:
    void Get(const std::string& url, Done done) override {
        Log::Error("WebRequest: no HTTP transport is installed, GET " + url + " fails");
        Response response;
        response.error = "no HTTP transport is installed";
        done(std::move(response));
    }
};

std::unique_ptr<HttpTransport>& TransportSlot() {
    static std::unique_ptr<HttpTransport> transport = std::make_unique<NoHttpTransport>();
    return transport;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) { return std::make_shared<WebRequest>(std::move(url)); }

WebRequest::WebRequest(std::string url) : m_url(std::move(url)) {}

void WebRequest::SetHttpTransport(std::unique_ptr<HttpTransport> transport) {
    TransportSlot() = transport ? std::move(transport) : std::make_unique<NoHttpTransport>();
}

void WebRequest::Send() {
    if (m_sent) return;
    m_sent = true;
    if (StartsWith(m_url, "file://")) {
        SendFile();
    } else if (StartsWith(m_url, "http://") || StartsWith(m_url, "https://")) {
        std::weak_ptr<WebRequest> self = weak_from_this();
        TransportSlot()->Get(m_url, [self](HttpTransport::Response response) {
            std::shared_ptr<WebRequest> request = self.lock();
            if (!request || request->isDone()) return;
            if (!response.delivered)
                request->Finish(Result::ConnectionError, 0, {}, response.error.empty() ? "no answer" : response.error);
            else if (response.status >= 400)
                request->Finish(Result::ProtocolError, response.status, std::move(response.body),
                                "HTTP status " + std::to_string(response.status));
            else
                request->Finish(Result::Success, response.status, std::move(response.body), {});
        });
    } else {
        Finish(Result::ConnectionError, 0, {}, "unsupported URL " + m_url);
    }
}

void WebRequest::SendFile() {
    std::string path = m_url.substr(7);
    if (StartsWith(path, "localhost/")) path = path.substr(9);
    path = PercentDecode(path);
    if (path.empty() || path[0] != '/') {
        Finish(Result::ConnectionError, 0, {}, "a file URL needs an absolute path: " + m_url);
        return;
    }
    std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadBytes(path);
    if (!bytes) {
        Finish(Result::ConnectionError, 0, {}, "cannot read " + path);
        return;
    }
    Finish(Result::Success, 0, std::move(*bytes), {});
}

void WebRequest::Finish(Result result, long code, std::vector<std::uint8_t> data, std::string error) {
    m_result = result;
    m_responseCode = code;
    m_data = std::move(data);
    m_error = std::move(error);
}

}  // namespace engine
