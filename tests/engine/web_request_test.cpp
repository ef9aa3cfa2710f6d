/*
 * Checks how a WebRequest ends for file URLs, for URLs it cannot serve and for HTTP through a
 * replaceable transport. File URLs and refusals finish inside Send, while HTTP requests stay open
 * until the transport calls the Done it was given. The two fake transports keep those callbacks in
 * a vector owned by the test, which can then pick the moment and content of each answer, even
 * after the request was aborted or destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/WebRequest.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/engine/fixtures";

// Answers when the test says so, as a network would some frames later.
class HeldTransport final : public HttpTransport {
public:
    // The vector belongs to the test, because WebRequest takes ownership of the transport and the
    // test still needs to reach the callbacks.
    explicit HeldTransport(std::vector<std::pair<std::string, Done>>* requests) : m_requests(requests) {}
    void Get(const std::string& url, Done done) override { m_requests->emplace_back(url, std::move(done)); }

private:
    std::vector<std::pair<std::string, Done>>* m_requests;
};

// A transport that streams bodies into the file the request names, answering when told.
class FileTransport final : public HttpTransport {
public:
    struct Held { Request request; Done done; };
    explicit FileTransport(std::vector<Held>* held) : m_held(held) {}
    // Fails the test if a request with a download file arrives here, since Get has no way to pass
    // on the file's name.
    void Get(const std::string&, Done) override { ADD_FAILURE() << "a file download goes through Send"; }
    void Send(Request request, Done done) override { m_held->push_back({std::move(request), std::move(done)}); }

private:
    std::vector<Held>* m_held;
};

class WebRequestTest : public ::testing::Test {
protected:
    // The fakes point into vectors local to a test, so none may stay installed for the next one.
    // The test for a missing transport also relies on this.
    void TearDown() override { WebRequest::SetHttpTransport(nullptr); }
};

}  // namespace

TEST_F(WebRequestTest, FileUrlsReadTheFile) {
    // The space in the name comes percent-encoded, as in any URL.
    auto request = WebRequest::Get("file://" + FIXTURES + "/Material/imageMat%201.mat");
    EXPECT_FALSE(request->isDone());
    request->Send();
    // No frame is stepped in between: a file request is complete when Send returns.
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequest::Result::Success) << request->error();
    EXPECT_NE(request->text().find("Unlit/Texture"), std::string::npos);

    // A localhost host part is accepted and left out of the path, so this reads the same fixture
    // folder as a URL with an empty host.
    auto viaLocalhost = WebRequest::Get("file://localhost" + FIXTURES + "/Config/Notes.txt");
    viaLocalhost->Send();
    EXPECT_EQ(viaLocalhost->text(), "from txt\n");
}

TEST_F(WebRequestTest, FailuresSayWhy) {
    struct Case {
        std::string url;
        std::string error;
    };
    // In the second URL "relative" stands where the host belongs, so what follows is not taken as
    // an absolute path on this machine. All three cases end as a ConnectionError, and the text
    // alone tells them apart.
    const Case cases[] = {
        {"file://" + FIXTURES + "/Config/none.txt", "cannot read"},
        {"file://relative/path", "needs an absolute path"},
        {"ftp://example.invalid/x", "unsupported URL"},
    };
    for (const Case& c : cases) {
        auto request = WebRequest::Get(c.url);
        request->Send();
        ASSERT_TRUE(request->isDone()) << c.url;
        EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError) << c.url;
        EXPECT_NE(request->error().find(c.error), std::string::npos) << c.url << ": " << request->error();
    }
}

TEST_F(WebRequestTest, HttpFailsLoudlyUntilATransportIsInstalled) {
    ScopedLogCapture log;
    auto request = WebRequest::Get("http://127.0.0.1/ip");
    request->Send();
    ASSERT_TRUE(request->isDone()) << "a request that cannot go anywhere must not hang its caller";
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no HTTP transport is installed, GET http://127.0.0.1/ip fails"));
}

TEST_F(WebRequestTest, ATransportAnswersLater) {
    std::vector<std::pair<std::string, HttpTransport::Done>> requests;
    WebRequest::SetHttpTransport(std::make_unique<HeldTransport>(&requests));
    auto ok = WebRequest::Get("https://127.0.0.1/a");
    auto missing = WebRequest::Get("http://127.0.0.1/b");
    auto dropped = WebRequest::Get("http://127.0.0.1/c");
    // Sent in this order, so requests[0], [1] and [2] below belong to ok, missing and dropped.
    for (auto* r : {&ok, &missing, &dropped}) (*r)->Send();
    ok->Send();
    ASSERT_EQ(requests.size(), 3u) << "a second Send does not ask again";
    EXPECT_FALSE(ok->isDone());

    // The response starts with whether it was delivered and its HTTP status. A delivered 404 is a
    // ProtocolError that keeps its code; an undelivered response is a ConnectionError that carries
    // the transport's own text.
    requests[0].second({true, 200, {'h', 'i'}, {}, {}, 0});
    requests[1].second({true, 404, {}, {}, {}, 0});
    requests[2].second({false, 0, {}, "timed out", {}, 0});
    EXPECT_EQ(ok->result(), WebRequest::Result::Success);
    EXPECT_EQ(ok->text(), "hi");
    EXPECT_EQ(ok->responseCode(), 200);
    EXPECT_EQ(missing->result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(dropped->result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(dropped->error(), "timed out");
}

// A transfer can finish on the transport's thread in the moment its request is dropped or
// aborted; the file it streamed into must not outlive everyone who could have moved it.
TEST_F(WebRequestTest, AFileBodyNobodyClaimsIsRemoved) {
    struct Case { const char* name; bool drop; bool abort; bool kept; };
    const Case cases[] = {
        {"claimed", false, false, true},
        {"request dropped", true, false, false},
        {"request aborted", false, true, false},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FileTransport::Held> held;
        WebRequest::SetHttpTransport(std::make_unique<FileTransport>(&held));
        const std::string file = dir.File(std::string(c.name) + ".download");
        auto request = WebRequest::Get("http://127.0.0.1/bundle.ab");
        request->SetDownloadFile(file);
        request->Send();
        ASSERT_EQ(held.size(), 1u);
        ASSERT_EQ(held[0].request.bodyFile, file);
        // Plays the part of the transport, which would have streamed these 4 bytes to disk before
        // reporting that it was done.
        ASSERT_TRUE(FileSystem::WriteAtomic(file, "body", 4));
        // Both happen before the answer arrives. In the abort case the test still holds the
        // request, so it is the abort, not the request's end, that makes the late file unwanted.
        if (c.abort) request->Abort();
        if (c.drop) request.reset();

        HttpTransport::Response delivered;
        delivered.delivered = true;
        delivered.status = 200;
        delivered.bodyFile = file;
        delivered.bodySize = 4;
        // The callback has to work although the request may be gone, and it then removes the file
        // itself.
        held[0].done(std::move(delivered));
        EXPECT_EQ(FileSystem::Exists(file), c.kept);
        if (c.kept) {
            EXPECT_EQ(request->result(), WebRequest::Result::Success);
            EXPECT_EQ(request->downloadedFile(), file);
        }
    }
}
