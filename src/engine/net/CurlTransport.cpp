/*
 * Runs HTTP transfers on one worker thread and hands the results back on the thread that calls
 * Poll. Send wraps a request in a Transfer and queues it in m_incoming; WorkerLoop takes it from
 * there, sets up a curl handle and lets the multi handle drive it, while OnBody and OnProgress
 * collect data and enforce limits. Finish turns the outcome into a Response in m_finished, where
 * Poll picks it up. m_lock guards the two queues, m_pending and m_stop; running transfers belong
 * to the worker alone. Until the worker is joined, other threads touch the multi handle just to
 * wake it.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <cstdio>
#include <map>

#include "engine/core/Log.h"

namespace engine {

// One request on its way from Send to Finish. It stays at one heap address, because curl holds raw
// pointers to it, to errorText and to the request's body. The destructor frees just the header
// list; `easy` and `file` are released by the worker.
struct CurlTransport::Transfer {
    Request request;
    Done done;
    Response response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::FILE* file = nullptr;
    std::int64_t limit = -1;  // the tighter of maxBytes and, for memory bodies, the memory cap
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// Curl takes a return value other than n as failure and ends the transfer. The limit is tested
// before the chunk is stored: with a limit of 100 and 90 bytes held, a chunk of 20 is refused
// whole.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<CurlTransport::Transfer*>(user);
    std::size_t n = size * count;
    if (t.limit >= 0 && t.response.bodySize + static_cast<std::int64_t>(n) > t.limit) {
        t.tooLarge = true;
        return 0;  // stops the transfer with a write error
    }
    if (t.file) {
        if (std::fwrite(data, 1, n, t.file) != n) return 0;
    } else {
        t.response.body.insert(t.response.body.end(), data, data + n);
    }
    t.response.bodySize += static_cast<std::int64_t>(n);
    if (t.request.progress) t.request.progress->received = t.response.bodySize;
    return n;
}

// A nonzero return makes curl abort. `total` is 0 while the length is unknown, so a body without
// an announced length is caught by OnBody instead, and the progress total keeps its -1.
int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<CurlTransport::Transfer*>(user);
    // A server that announces more than we may take is refused before the body comes.
    if (t.limit >= 0 && total > t.limit) {
        t.tooLarge = true;
        return 1;
    }
    if (t.request.progress) {
        if (total > 0) t.request.progress->total = total;
        if (t.request.progress->cancelled) return 1;
    }
    return 0;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0; }

}  // namespace

CurlTransport::CurlTransport() : CurlTransport(Options()) {}

CurlTransport::CurlTransport(Options options) : m_options(std::move(options)) {
    InitCurlOnce();
    m_multi = curl_multi_init();
    // The worker uses m_multi at once, so it starts last.
    m_worker = std::thread([this] { WorkerLoop(); });
}

CurlTransport::~CurlTransport() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    // Cuts short the worker's wait so that it sees m_stop now. The join must come before the
    // cleanup, as the worker takes its running handles off m_multi on the way out.
    curl_multi_wakeup(Multi(m_multi));
    m_worker.join();
    curl_multi_cleanup(Multi(m_multi));
}

void CurlTransport::Get(const std::string& url, Done done) {
    Request request;
    request.url = url;
    Send(std::move(request), std::move(done));
}

void CurlTransport::Send(Request request, Done done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    // With the default cap of 16 MiB, a memory body with maxBytes -1 gets 16777216 and one with
    // 1000 keeps 1000; a body going to a file keeps maxBytes as given, where -1 means no limit.
    t->limit = t->request.maxBytes;
    if (t->request.bodyFile.empty() && (t->limit < 0 || t->limit > m_options.memoryBodyLimit))
        t->limit = m_options.memoryBodyLimit;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_incoming.push_back(std::move(t));
        ++m_pending;
    }
    curl_multi_wakeup(Multi(m_multi));
}

void CurlTransport::Poll() {
    std::vector<std::pair<Done, Response>> finished;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The swap empties the queue under the lock and the callbacks run after it is released, so
        // a `done` may call Send or Pending without deadlock.
        finished.swap(m_finished);
        m_pending -= static_cast<int>(finished.size());
    }
    for (auto& [done, response] : finished)
        if (done) done(std::move(response));
}

int CurlTransport::Pending() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pending;
}

void CurlTransport::WorkerLoop() {
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop) break;
            incoming.swap(m_incoming);
        }
        for (auto& t : incoming) {
            CURL* easy = curl_easy_init();
            t->easy = easy;
            if (!t->request.bodyFile.empty()) {
                t->file = std::fopen(t->request.bodyFile.c_str(), "wb");
                if (!t->file) {
                    std::snprintf(t->errorText, sizeof t->errorText, "cannot write %s", t->request.bodyFile.c_str());
                    // The handle was never added to m_multi, so no curl message will come for it
                    // and the request is finished here.
                    Finish(*t, CURLE_WRITE_ERROR);
                    curl_easy_cleanup(easy);
                    continue;
                }
            }
            curl_easy_setopt(easy, CURLOPT_URL, t->request.url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(m_options.maxRedirects));
            // A secure request never continues over plain HTTP.
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(t->request.url) ? "https" : "http,https");
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!m_options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, m_options.caFile.c_str());
            // Keeps curl from using signals for time-outs, which do not suit a program with
            // several threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_options.connectTimeoutSeconds));
            if (t->request.timeoutSeconds > 0)
                curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(t->request.timeoutSeconds));
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "cubepairs/" CUBEPAIRS_VERSION);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
            if (t->request.post) {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                // Curl does not copy this body; it reads it from the Transfer while sending.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->request.body.data());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
                // Small bodies go at once instead of waiting for the server's 100-continue.
                t->headers = curl_slist_append(t->headers, "Expect:");
            }
            for (const std::string& header : t->request.headers) t->headers = curl_slist_append(t->headers, header.c_str());
            if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
            curl_multi_add_handle(Multi(m_multi), easy);
            running.emplace(easy, std::move(t));
        }

        int stillRunning = 0;
        curl_multi_perform(Multi(m_multi), &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(Multi(m_multi), &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = running.find(msg->easy_handle);
            int code = msg->data.result;
            curl_multi_remove_handle(Multi(m_multi), msg->easy_handle);
            if (it != running.end()) {
                Finish(*it->second, code);
                running.erase(it);
            }
            curl_easy_cleanup(msg->easy_handle);
        }
        // Sleeps up to a second, less when a socket or a curl timer needs attention or
        // curl_multi_wakeup is called. Setting `cancelled` wakes nothing; it takes effect when
        // curl next calls OnProgress.
        curl_multi_poll(Multi(m_multi), nullptr, 0, 1000, nullptr);
    }
    // Shutting down: nobody will poll for these answers any more.
    for (auto& [easy, t] : running) {
        curl_multi_remove_handle(Multi(m_multi), easy);
        curl_easy_cleanup(easy);
        if (t->file) std::fclose(t->file);
        if (!t->request.bodyFile.empty()) std::remove(t->request.bodyFile.c_str());
    }
}

void CurlTransport::Finish(Transfer& t, int curlCode) {
    Response& r = t.response;
    if (t.easy) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
    }
    bool written = true;
    // fclose writes out buffered data, so a full disk may show up only here.
    if (t.file) written = std::fclose(t.file) == 0;
    t.file = nullptr;
    // The limit and cancelling are tested first, because curl reports both as a plain write or
    // callback error that would hide the cause.
    if (t.tooLarge) {
        r.error = "the body is larger than " + std::to_string(t.limit) + " bytes";
    } else if (t.request.progress && t.request.progress->cancelled) {
        r.error = "cancelled";
    } else if (curlCode != CURLE_OK) {
        r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        if (curlCode == CURLE_OPERATION_TIMEDOUT) r.error = "timed out: " + r.error;
    } else if (!written) {
        r.error = "cannot write " + t.request.bodyFile;
    } else {
        r.delivered = true;
    }
    if (!r.delivered) r.body.clear();
    if (!t.request.bodyFile.empty()) {
        // A 404 answer still counts as delivered and keeps its status, but its file is removed and
        // r.bodyFile stays empty.
        if (r.delivered && r.status < 400)
            r.bodyFile = t.request.bodyFile;
        else
            std::remove(t.request.bodyFile.c_str());
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_finished.emplace_back(std::move(t.done), std::move(r));
}

}  // namespace engine
