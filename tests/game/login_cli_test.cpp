#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <chrono>
#include <string>
#include <thread>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/net/TcpConnection.h"
#include "framework/net/login/LoginDataStore.h"
#include "startup_fixture.h"
#include "support/LinkServer.h"

namespace {

using testsupport::LinkServer;

// The shipped program on the test's data folder, against the reference server: its output and
// exit status.
class LoginCliTest : public StartupTest {
protected:
    static constexpr const char* SALT = "qwertyu1234";

    void SetUp() override {
        StartupTest::SetUp();
        LinkServer::Accounts accounts;
        accounts.salt = SALT;
        accounts.accounts = {"100777:pw-0123456789ab"};
        server = std::make_unique<LinkServer>("normal", accounts);
        ASSERT_GT(server->Port(), 0);
        WriteDataSettings("{\"SSvrKey\": \"" + std::string(LinkServer::KEY) + "\", \"SLoginSalt\": \"" + SALT +
                          "\", \"LoginIp\": \"127.0.0.1\"}");
        // What the program reads at its start: the data folder's own preferences.
        engine::PlayerPrefs::OpenAt(DataDir() + "/" + engine::PlayerPrefs::FILE_NAME);
    }

    int Run(const std::string& options, std::string& output) {
        engine::PlayerPrefs::Close();
        const std::string command = std::string(CUBEPAIRS_GAME_BIN) + " --headless --quit-at-hall --data-dir '" +
                                    DataDir() + "' " + options + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        std::array<char, 4096> buffer;
        while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        return pclose(pipe);
    }

    std::unique_ptr<LinkServer> server;
};

TEST_F(LoginCliTest, WithLoginAndAServerTheStoredAccountSignsInAndTheHallShows) {
    ASSERT_TRUE(Vudura::LoginDataStore::Save("100777_pw-0123456789ab"));
    std::string output;
    EXPECT_EQ(Run("--login --server 127.0.0.1:" + std::to_string(server->Port()), output), 0) << output;
    EXPECT_NE(output.find("hall drawn after"), std::string::npos) << output;
    // The login benchmark tells the work from the waits by this.
    EXPECT_NE(output.find(" ms of it pacing frames"), std::string::npos) << output;
    EXPECT_EQ(server->NextLine("LOGIN ", 5.0).value_or(""), "LOGIN 100777 account");
}

// In process, so the server is asked while the game still runs: the start-up as it ships, with
// a login server stored and stored credentials, opens no link.
TEST_F(LoginCliTest, WithoutLoginNoConnectionOpensEvenWithAServerStored) {
    engine::PlayerPrefs::SetString(Vudura::AppBaseDataVO::LOGIN_IP_KEY, "127.0.0.1");
    engine::PlayerPrefs::SetInt(Vudura::AppBaseDataVO::LOGIN_PORT_KEY, server->Port());
    ASSERT_TRUE(Vudura::LoginDataStore::Save("100777_pw-0123456789ab"));
    Start();
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Vudura::TcpConnection::GetNetState(), Vudura::NetState::None);
    // The server counts the links it closes: none is open.
    ASSERT_TRUE(server->Drop());
    EXPECT_EQ(server->NextLine("DROPPED ", 5.0).value_or(""), "DROPPED 0");
    EXPECT_FALSE(server->NextLine("LOGIN ", 0.0));
}

}  // namespace
