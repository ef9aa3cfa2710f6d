/*
 * Carries a request from Send to one stored outcome. Send picks the path by URL prefix: file URLs
 * are read on the spot, http and https go to the transport in TransportSlot, whose callback comes
 * back through a weak pointer. Both paths meet in Answer, which sorts replies into success,
 * protocol error and connection error, and Finish stores the outcome that isDone reports. The
 * Progress object is shared with the transport, carrying byte counts one way and the cancel flag
 * the other.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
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

// The slot is filled on first use and SetHttpTransport swaps null for the refusing transport, so
// callers dereference it without a check.
std::unique_ptr<HttpTransport>& TransportSlot() {
    static std::unique_ptr<HttpTransport> transport = std::make_unique<NoHttpTransport>();
    return transport;
}

// Hands the transport's finished transfers over once per frame, before components update.
class HttpPump final : public EngineService {
public:
    void OnPreUpdate() override { WebRequest::PollTransport(); }
};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// One pass over the string: "%20" gives 2 * 16 + 0 = 32, a space, and "%2541" gives "%41", not
// "A". A percent sign without two hex digits after it is copied as it stands.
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

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    request->m_post = true;
    request->m_postBody = std::move(body);
    request->m_contentType = std::move(contentType);
    return request;
}

WebRequest::WebRequest(std::string url) : m_url(std::move(url)) {}

WebRequest::~WebRequest() { m_progress->cancelled = true; }

void WebRequest::SetHttpTransport(std::unique_ptr<HttpTransport> transport) {
    TransportSlot() = transport ? std::move(transport) : std::make_unique<NoHttpTransport>();
}

void WebRequest::PollTransport() { TransportSlot()->Poll(); }

void WebRequest::Abort() {
    if (isDone()) return;
    m_progress->cancelled = true;
    // Finishes here instead of waiting for the transport, so isDone is true on return; the
    // callback in Send drops an answer that still arrives.
    Finish(Result::ConnectionError, 0, {}, "aborted");
}

// A finished request gives 1 even if it failed. With 250 of 1000 bytes in, the result is 0.25;
// with all 1000 in but no Finish yet, 0.999.
float WebRequest::downloadProgress() const {
    if (isDone()) return 1.0f;
    std::int64_t total = m_progress->total;
    if (total <= 0) return 0.0f;
    float share = static_cast<float>(m_progress->received) / static_cast<float>(total);
    return share < 0.999f ? share : 0.999f;  // 1 means finished, and only Finish says that
}

std::uint64_t WebRequest::downloadedBytes() const {
    return static_cast<std::uint64_t>(m_progress->received.load());
}

void WebRequest::Send() {
    if (m_sent) return;
    m_sent = true;
    if (StartsWith(m_url, "file://") && m_post) {
        Finish(Result::ConnectionError, 0, {}, "a file URL cannot take a POST: " + m_url);
    } else if (StartsWith(m_url, "file://")) {
        SendFile();
    } else if (StartsWith(m_url, "http://") || StartsWith(m_url, "https://")) {
        if (Engine* engine = Engine::Current()) engine->GetService<HttpPump>();
        // A strong pointer here would keep a dropped request alive until its answer came, and the
        // destructor could not cancel the transfer.
        std::weak_ptr<WebRequest> self = weak_from_this();
        HttpTransport::Request request;
        request.url = m_url;
        request.timeoutSeconds = m_timeoutSeconds;
        request.bodyFile = m_downloadFile;
        request.maxBytes = m_maxBytes;
        request.progress = m_progress;
        request.post = m_post;
        request.body = m_postBody;
        if (!m_contentType.empty()) request.headers.push_back("Content-Type: " + m_contentType);
        TransportSlot()->Send(std::move(request), [self](HttpTransport::Response response) {
            std::shared_ptr<WebRequest> request = self.lock();
            if (request && !request->isDone()) {
                request->Answer(std::move(response));
                return;
            }
            // Nobody wants this body any more (the request was dropped or aborted while the
            // transfer finished): a file it streamed into would otherwise stay behind for good.
            if (!response.bodyFile.empty()) FileSystem::Delete(response.bodyFile);
        });
    } else {
        Finish(Result::ConnectionError, 0, {}, "unsupported URL " + m_url);
    }
}

void WebRequest::Answer(HttpTransport::Response response) {
    if (!response.delivered) {
        Finish(Result::ConnectionError, 0, {}, response.error.empty() ? "no answer" : response.error);
        return;
    }
    // The error body is kept, so data() can show what the server sent with a 404. A delivered
    // status below 400 goes on as an answer to store.
    if (response.status >= 400) {
        Finish(Result::ProtocolError, response.status, std::move(response.body),
               "HTTP status " + std::to_string(response.status));
        return;
    }
    // A transport that knows no files hands the body over in memory; the caller still gets it
    // where it asked, under the same size limit.
    if (!m_downloadFile.empty() && response.bodyFile.empty()) {
        // Negative means no limit, and the limit itself still passes: with 100, a body of 100
        // bytes is written and one of 101 fails.
        if (m_maxBytes >= 0 && static_cast<std::int64_t>(response.body.size()) > m_maxBytes) {
            Finish(Result::ConnectionError, 0, {}, "the body is larger than " + std::to_string(m_maxBytes) + " bytes");
            return;
        }
        if (!FileSystem::WriteAtomic(m_downloadFile, response.body.data(), response.body.size())) {
            Finish(Result::ConnectionError, 0, {}, "cannot write " + m_downloadFile);
            return;
        }
        m_progress->received = static_cast<std::int64_t>(response.body.size());
        // Finish moves whatever is still in body into data(), which must stay empty when the file
        // holds the answer.
        response.body.clear();
        response.bodyFile = m_downloadFile;
    }
    m_bodyFile = response.bodyFile;
    Finish(Result::Success, response.status, std::move(response.body), {});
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
    HttpTransport::Response response;
    response.delivered = true;
    response.body = std::move(*bytes);
    m_progress->received = static_cast<std::int64_t>(response.body.size());
    Answer(std::move(response));
}

// Overwrites whatever outcome was there, which is why Abort and the callback in Send check isDone
// first.
void WebRequest::Finish(Result result, long code, std::vector<std::uint8_t> data, std::string error) {
    m_result = result;
    m_responseCode = code;
    m_data = std::move(data);
    m_error = std::move(error);
}

}  // namespace engine
