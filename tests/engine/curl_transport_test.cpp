/*
 * Runs the curl transport against a local web server over HTTP and TLS, and against a listener
 * that never answers. The fixture writes the served files, starts the server and installs a
 * transport that trusts the server's test authority; a test then sends a request and polls until
 * it is done. Results reach the request only through that polling, which stands in for the
 * engine's frames. The installed transport is global to WebRequest, so each test sets its own and
 * removes it at the end.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/io/FileSystem.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"
#include "support/TempDir.h"
#include "support/ContentServer.h"

using namespace engine;

namespace {

// A listener that takes connections and never says a word: what a stalled server looks like.
class SilentServer {
public:
    // Binding with port 0 lets the system pick a free port, which getsockname then reads back for
    // the URL. There is no accept call: the kernel completes the handshake for a listening socket,
    // so a client connects and then waits for an answer.
    SilentServer() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_fd, 8);
        socklen_t len = sizeof addr;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(m_fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/x"; }

private:
    int m_fd = -1;
    int m_port = 0;
};

class CurlTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.File("www/big"));
        FileSystem::WriteText(dir.File("www/hello.txt"), "hello over the wire\n");
        // At 3 MiB the body exceeds the 1 MiB memory limit set in Install.
        std::string big(3 * 1024 * 1024, 'x');
        // Scatters varying letters through the body, so pieces that are lost or out of order would
        // show up in the comparison.
        for (std::size_t i = 0; i < big.size(); i += 997) big[i] = char('a' + i % 26);
        FileSystem::WriteText(dir.File("www/big/blob.bin"), big);
        bigBody = big;
        server = std::make_unique<ContentServer>(dir.File("www"), dir.File("nginx"));
        // Stops setup with the server's own message, so the tests do not go on to fail with
        // misleading connection errors.
        ASSERT_TRUE(server->Running()) << server->Error();
        Install(server->CaFile());
    }
    // Runs before the fixture's members are destroyed, so the transport is taken out while the
    // server and its directory still exist.
    void TearDown() override { WebRequest::SetHttpTransport(nullptr); }

    // Replaces whatever transport is in place, so a test can change the trusted authority halfway
    // through.
    void Install(const std::string& caFile) {
        CurlTransport::Options options;
        options.caFile = caFile;
        options.memoryBodyLimit = 1024 * 1024;
        WebRequest::SetHttpTransport(std::make_unique<CurlTransport>(options));
    }

    // Frames until the answer is in (a frame here is one poll of the transport).
    static std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> request) {
        request->Send();
        // An upper bound, so a request that never finishes shows up as a failed check instead of
        // hanging the whole run.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
            WebRequest::PollTransport();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return request;
    }
    static std::shared_ptr<WebRequest> Fetch(const std::string& url) { return Fetch(WebRequest::Get(url)); }

    // Declared before the server because members are destroyed in reverse order: the server goes
    // first, and the directory it serves from after it.
    testsupport::TempDir dir;
    std::unique_ptr<ContentServer> server;
    std::string bigBody;
};

TEST_F(CurlTransportTest, AnswersOverPlainAndTls) {
    for (const std::string& base : {server->PlainUrl(), server->TlsUrl()}) {
        auto ok = Fetch(base + "hello.txt");
        ASSERT_TRUE(ok->isDone()) << base;
        EXPECT_EQ(ok->result(), WebRequest::Result::Success) << base << ": " << ok->error();
        EXPECT_EQ(ok->responseCode(), 200);
        EXPECT_EQ(ok->text(), "hello over the wire\n");

        auto missing = Fetch(base + "nothing-here.txt");
        // An HTTP error status is a ProtocolError, since an answer did arrive. ConnectionError is
        // for requests that got no usable answer, as in the certificate, timeout and size tests.
        EXPECT_EQ(missing->result(), WebRequest::Result::ProtocolError) << base;
        EXPECT_EQ(missing->responseCode(), 404);

        auto moved = Fetch(base + "moved");
        EXPECT_EQ(moved->result(), WebRequest::Result::Success) << base << ": " << moved->error();
        EXPECT_EQ(moved->text(), "hello over the wire\n") << "the redirect is followed";
    }
}

TEST_F(CurlTransportTest, CertificatesAndHostNamesAreAlwaysChecked) {
    // The trusted authority is still installed here, so the refusal can only come from the host
    // name. The error has to name that host.
    auto wrongHost = Fetch(server->TlsUrlWrongHost() + "hello.txt");
    EXPECT_EQ(wrongHost->result(), WebRequest::Result::ConnectionError);
    EXPECT_TRUE(wrongHost->data().empty());
    EXPECT_NE(wrongHost->error().find("127.0.0.1"), std::string::npos) << wrongHost->error();

    Install("");  // the system's store, which has never heard of the test authority
    // The reverse case: the URL that worked with the test authority must fail once that authority
    // is no longer trusted.
    auto untrusted = Fetch(server->TlsUrl() + "hello.txt");
    EXPECT_EQ(untrusted->result(), WebRequest::Result::ConnectionError);
    EXPECT_TRUE(untrusted->data().empty());
    EXPECT_NE(untrusted->error().find("certificate"), std::string::npos) << untrusted->error();
}

TEST_F(CurlTransportTest, AStalledServerTimesOut) {
    SilentServer silent;
    auto request = WebRequest::Get(silent.Url());
    // One second is far below the 20 seconds Fetch allows, so it is the request's own timeout that
    // ends the wait.
    request->SetTimeout(1);
    Fetch(request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

TEST_F(CurlTransportTest, LargeBodiesGoToAFileAndLimitsHold) {
    // Kept in memory only up to the transport's cap.
    auto inMemory = Fetch(server->PlainUrl() + "big/blob.bin");
    EXPECT_EQ(inMemory->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(inMemory->error().find("larger than"), std::string::npos) << inMemory->error();

    auto toFile = WebRequest::Get(server->TlsUrl() + "big/blob.bin");
    // With a download file the 1 MiB memory limit no longer applies: the 3 MiB body arrives whole
    // on disk and data() stays empty.
    toFile->SetDownloadFile(dir.File("blob.part"));
    Fetch(toFile);
    ASSERT_EQ(toFile->result(), WebRequest::Result::Success) << toFile->error();
    EXPECT_TRUE(toFile->data().empty());
    EXPECT_EQ(toFile->downloadedFile(), dir.File("blob.part"));
    EXPECT_EQ(toFile->downloadedBytes(), bigBody.size());
    EXPECT_EQ(FileSystem::ReadText(dir.File("blob.part")).value_or(""), bigBody);

    auto capped = WebRequest::Get(server->PlainUrl() + "big/blob.bin");
    capped->SetDownloadFile(dir.File("capped.part"));
    // A limit on the request itself, which does hold for downloads to a file.
    capped->SetMaxBytes(1000);
    Fetch(capped);
    EXPECT_EQ(capped->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(capped->error().find("larger than 1000 bytes"), std::string::npos) << capped->error();
    EXPECT_FALSE(FileSystem::Exists(dir.File("capped.part"))) << "a refused body leaves no file behind";

    auto missing = WebRequest::Get(server->PlainUrl() + "nothing.bin");
    missing->SetDownloadFile(dir.File("missing.part"));
    Fetch(missing);
    EXPECT_EQ(missing->responseCode(), 404);
    // An error page must not be left where the caller expects the downloaded content.
    EXPECT_FALSE(FileSystem::Exists(dir.File("missing.part")));
}

TEST_F(CurlTransportTest, AnswersArriveOnlyWhenPolled) {
    auto request = WebRequest::Get(server->PlainUrl() + "hello.txt");
    request->Send();
    // Ample time for a loopback answer, so a request that is still not done shows that completion
    // waits for a poll, not for the network.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(request->isDone()) << "nothing crosses from the transport's thread without a poll";
    Fetch(request);
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
}

}  // namespace
