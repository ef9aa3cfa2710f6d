#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

// A GET of a URL whose answer arrives later; routines wait for it with
//   auto request = WebRequest::Get(url); request->Send();
//   co_await WaitUntil{[request] { return request->isDone(); }};
// file:// URLs read the local file at once. http:// and https:// go through the installed
// HttpTransport (see there), whose answers are handed over once per frame; everything a caller
// sees happens on the main thread. A request dropped before its answer stops its transfer.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };

    static std::shared_ptr<WebRequest> Get(std::string url);
    // A POST of `body` with the given Content-Type; only http:// and https:// can take one.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);

    ~WebRequest();

    // Before Send: the whole request may take at most this long (0 or less: no limit).
    void SetTimeout(int seconds) { m_timeoutSeconds = seconds; }
    // Before Send: the body streams into this file instead of memory; on success the file
    // holds it (data() stays empty), on failure the file is gone.
    void SetDownloadFile(std::string path) { m_downloadFile = std::move(path); }
    // Before Send: a body larger than this fails the request ("larger than N bytes").
    void SetMaxBytes(std::int64_t bytes) { m_maxBytes = bytes; }

    // Starts the request; a second call does nothing.
    void Send();
    // Stops a request in flight; it finishes as a connection error "aborted".
    void Abort();

    const std::string& url() const { return m_url; }
    bool isDone() const { return m_result != Result::InProgress; }
    Result result() const { return m_result; }
    // Empty on success; otherwise what went wrong, for log lines.
    const std::string& error() const { return m_error; }
    // The HTTP status of an answered http(s) request; 0 for file:// and for no answer.
    long responseCode() const { return m_responseCode; }
    // The share of the body received, 0 to 1; 1 once finished. 0 until the size is known.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const;
    // The file the body went to (SetDownloadFile), or "" when the body is in data().
    const std::string& downloadedFile() const { return m_bodyFile; }
    const std::vector<std::uint8_t>& data() const { return m_data; }
    std::string text() const { return std::string(m_data.begin(), m_data.end()); }

    // Replaces the process's HTTP transport; null puts back the one that refuses requests.
    static void SetHttpTransport(std::unique_ptr<HttpTransport> transport);
    // Hands finished transfers to their requests. The running engine calls it once per frame;
    // code without an engine (tools, tests) calls it itself.
    static void PollTransport();

    explicit WebRequest(std::string url);

private:
    void SendFile();
    void Finish(Result result, long code, std::vector<std::uint8_t> data, std::string error);
    void Answer(HttpTransport::Response response);

    std::string m_url;
    bool m_sent = false;
    Result m_result = Result::InProgress;
    long m_responseCode = 0;
    std::vector<std::uint8_t> m_data;
    std::string m_error;
    int m_timeoutSeconds = -1;
    std::string m_downloadFile;
    std::int64_t m_maxBytes = -1;
    bool m_post = false;
    std::string m_postBody;
    std::string m_contentType;
    std::string m_bodyFile;
    std::shared_ptr<HttpTransport::Progress> m_progress = std::make_shared<HttpTransport::Progress>();
};

}  // namespace engine
