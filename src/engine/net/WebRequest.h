#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpTransport;

// A GET of a URL whose answer arrives later; routines wait for it with
//   auto request = WebRequest::Get(url); request->Send();
//   co_await WaitUntil{[request] { return request->isDone(); }};
// file:// URLs read the local file at once. http:// and https:// go through the installed
// HttpTransport (see there). Everything runs on the main thread.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };

    static std::shared_ptr<WebRequest> Get(std::string url);

    // Starts the request; a second call does nothing.
    void Send();

    const std::string& url() const { return m_url; }
    bool isDone() const { return m_result != Result::InProgress; }
    Result result() const { return m_result; }
    // Empty on success; otherwise what went wrong, for log lines.
    const std::string& error() const { return m_error; }
    // The HTTP status of an answered http(s) request; 0 for file:// and for no answer.
    long responseCode() const { return m_responseCode; }
    float downloadProgress() const { return isDone() ? 1.0f : 0.0f; }
    const std::vector<std::uint8_t>& data() const { return m_data; }
    std::string text() const { return std::string(m_data.begin(), m_data.end()); }

    // Replaces the process's HTTP transport; null puts back the one that refuses requests.
    static void SetHttpTransport(std::unique_ptr<HttpTransport> transport);

    explicit WebRequest(std::string url);

private:
    void SendFile();
    void Finish(Result result, long code, std::vector<std::uint8_t> data, std::string error);

    std::string m_url;
    bool m_sent = false;
    Result m_result = Result::InProgress;
    long m_responseCode = 0;
    std::vector<std::uint8_t> m_data;
    std::string m_error;
};

}  // namespace engine
