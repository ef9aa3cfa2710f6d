/*
 * Checks the engine's desktop services against the real system where it can and against made-up
 * folders, files and tables elsewhere. The battery, wireless, device id and file tests write their
 * input into a temporary folder, call the service on it and compare the result. The clipboard and
 * screen tests need an X display, and two tests need an external program; they skip themselves
 * when these are absent. Processes, environment variables and the SDL video state are shared by
 * the whole test binary, so each test that touches them has to restore or check them.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/DeviceId.h"
#include "engine/io/Process.h"
#include "engine/io/RegularFile.h"
#include "engine/io/UserFolders.h"
#include "engine/net/NetworkInterfaces.h"
#include "engine/net/WirelessLink.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/PowerSupply.h"
#include "engine/platform/SdlBackend.h"
#include "support/TempDir.h"
#include "support/ScopedEnv.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Creates missing parent folders, so a case can name "BAT0/type" in one go. An existing file is
// truncated, and the temporary stream closes at the end of the statement, so the text is in the
// file before the caller's next line reads it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

using testsupport::ScopedEnv;

// Runs a program with `input` on its standard input and gathers its output while `pump` keeps
// the clipboard's owner answering (an X selection is served by the owner's event loop).
std::string RunPumping(const std::vector<std::string>& argv, const std::string& input, const std::function<void()>& pump) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The child drops its copy of the input pipe's writing end. While any copy stays open, a
        // program that reads to the end of its input would never see that end.
        close(in[1]);
        close(out[0]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        // execvp needs an array closed by a null pointer. The entries point into argv's strings,
        // which stay alive because the child holds its own copy of the memory.
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp failed. _exit leaves without running the test program's exit
        // handlers or flushing its buffers a second time in the child; 127 is the shell's code for
        // a command not found.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) return "<no write>";
    close(in[1]);
    // A blocking read would stop the loop until the program writes something, and a program
    // waiting for the clipboard writes nothing until pump has run. Non-blocking, read returns -1
    // at once and the loop goes on to pump.
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline) {
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0) got.append(buffer, std::size_t(n));
        // WNOHANG returns at once while the child runs. Once it is reaped, `ended` stops further
        // waitpid calls on a pid that no longer belongs to this process.
        if (!ended && waitpid(child, &status, WNOHANG) == child) ended = true;
        if (ended && n <= 0) break;
        pump();
        SDL_Delay(5);
    }
    // After ten seconds the child is killed and then waited for, so a hung program neither blocks
    // the tests nor stays behind as a zombie. Whatever it wrote until then is still returned.
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(out[0]);
    return got;
}

// Both directions go through the X server. First this process owns the selection and xclip asks
// for it, which works only while events are polled; then xclip owns it and this process asks. The
// text has non-ASCII letters and a "|" to show that bytes arrive unchanged.
TEST(DesktopClipboard, TextSetByTheGameIsWhatAnotherProgramPastesAndTheOtherWayRound) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    if (Process::FindOnPath("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
    SdlBackendOptions options;
    options.hidden = true;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options);
    ASSERT_NE(backend, nullptr);
    auto pump = [&] { backend->PollEvents(); };

    const std::string text = "Cube Pairs 立方 #42 | code";
    ASSERT_TRUE(Clipboard::SetText(text));
    EXPECT_EQ(RunPumping({"xclip", "-selection", "clipboard", "-o"}, "", pump), text);

    // xclip keeps the selection while it serves one paste, then ends.
    const std::string pasted = "from another program";
    pid_t holder = fork();
    if (holder == 0) {
        execlp("sh", "sh", "-c", "printf '%s' 'from another program' | xclip -selection clipboard -i -quiet -loops 1",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string read;
    // The other program needs time to start and take the selection, and until then a read can
    // still give something else. Up to 200 tries, 20 ms apart, allow it about four seconds; the
    // loop ends at the first match.
    for (int i = 0; i < 200 && read != pasted; ++i) {
        SDL_Delay(20);
        read = Clipboard::GetText();
    }
    EXPECT_EQ(read, pasted);
    // If the shell has already ended, its pid stays reserved until the waitpid below, so the
    // signal cannot reach an unrelated process.
    kill(holder, SIGTERM);
    waitpid(holder, nullptr, 0);
}

TEST(DesktopScreen, WhileTheGameIsOpenTheScreenDoesNotSleep) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    // SDL also reads this hint from the environment, so a value set on the tester's machine could
    // decide the result instead of the backend.
    ScopedEnv noOverride("SDL_VIDEO_ALLOW_SCREENSAVER", nullptr);
    SdlBackendOptions options;
    options.hidden = true;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(options);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
}

TEST(DesktopClipboard, WithoutAWindowNothingIsSetAndNothingIsRead) {
    // Another test in the same process may have left SDL's video part running, and then the
    // clipboard could work and the expectations below would not apply.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "a window is open in this process";
    EXPECT_FALSE(Clipboard::SetText("x"));
    EXPECT_EQ(Clipboard::GetText(), "");
}

TEST(DesktopPowerSupply, TheFirstBatterysChargeOrZero) {
    testsupport::TempDir dir;
    const fs::path root = dir.File("power_supply");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        int percent;
    };
    // In the last case the mouse is a battery too, but its capacity "x" is no number, so the
    // search has to go on to BAT1 and give 100.
    const std::vector<Case> cases = {
        {"mains and a battery", {{"AC/type", "Mains\n"}, {"AC/online", "1\n"}, {"BAT0/type", "Battery\n"}, {"BAT0/capacity", "57\n"}}, 57},
        {"mains only (a desktop computer)", {{"AC/type", "Mains\n"}}, 0},
        {"a battery that does not say its charge", {{"BAT0/type", "Battery\n"}}, 0},
        {"a charge that is not a number", {{"BAT0/type", "Battery\n"}, {"BAT0/capacity", "full\n"}}, 0},
        {"a battery's mouse first, then the computer's", {{"hid-mouse/type", "Battery\n"}, {"hid-mouse/capacity", "x"}, {"BAT1/type", "Battery\n"}, {"BAT1/capacity", "100\n"}}, 100},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder. Otherwise BAT0 from the first case would still be
        // there for "mains only" and give 57 instead of 0.
        fs::remove_all(root);
        fs::create_directories(root);
        for (const auto& [name, text] : c.files) Write(root / name, text);
        EXPECT_EQ(PowerSupply::BatteryPercent(root.string()), c.percent) << c.what;
    }
    EXPECT_EQ(PowerSupply::BatteryPercent(dir.File("none")), 0);
    // Without an argument the machine's own supplies are read. Their charge is unknown here, so
    // only the range from 0 to 100 can be checked.
    const int real = PowerSupply::BatteryPercent();
    EXPECT_GE(real, 0);
    EXPECT_LE(real, 100);
}

TEST(DesktopWirelessLink, BarsFromTheBestLinkQualityOrZero) {
    testsupport::TempDir dir;
    const std::string head =
        "Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
        " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n";
    struct Case {
        const char* what;
        std::string text;
        int bars;
    };
    // With two interfaces the better quality counts, wherever it stands in the list: 40 gives
    // three bars though 20 comes first.
    const std::vector<Case> cases = {
        {"a strong link", head + "wlp2s0: 0000   66.  -44.  -256        0      0      0      0      0        0\n", 4},
        {"a weak link", head + "wlan0: 0000   15.  -95.  -256        0      0      0      0      0        0\n", 1},
        {"the better of two", head + "wlan0: 0000   20.  -90.  -256 0 0 0 0 0 0\nwlan1: 0000   40.  -70.  -256 0 0 0 0 0 0\n", 3},
        {"no wireless interface", head, 0},
        {"a line that is not numbers", head + "wlan0: 0000   ab.  -90.\n", 0},
    };
    for (const Case& c : cases) {
        // Every case reuses one file name; writing replaces the previous text, so no cleaning is
        // needed between cases.
        Write(dir.File("wireless"), c.text);
        EXPECT_EQ(WirelessLink::SignalBars(dir.File("wireless")), c.bars) << c.what;
    }
    EXPECT_EQ(WirelessLink::SignalBars(dir.File("missing")), 0);
    const int real = WirelessLink::SignalBars();
    EXPECT_GE(real, 0);
    EXPECT_LE(real, WirelessLink::MAX_BARS);
}

TEST(DesktopNetwork, ReachFromTheInterfacesThatAreUpWithAnAddress) {
    using I = NetworkInterfaces::Interface;
    using R = NetworkInterfaces::Reach;
    struct Case {
        const char* what;
        std::vector<I> interfaces;
        R reach;
    };
    // The three flags after the name are, in order, up, loopback and has an address, as the cases
    // show: "lo" alone sets the middle one, the cable without address clears the last, and the
    // interface that is down clears the first.
    const std::vector<Case> cases = {
        {"nothing", {}, R::None},
        {"the loopback only", {{"lo", true, true, true}}, R::None},
        {"wired", {{"lo", true, true, true}, {"enp3s0", true, false, true}}, R::LocalArea},
        {"Wi-Fi", {{"wlp2s0", true, false, true}}, R::LocalArea},
        {"a cable plugged in but no address yet", {{"eth0", true, false, false}}, R::None},
        {"an interface that is down", {{"eth0", false, false, true}}, R::None},
        {"a mobile modem only", {{"wwan0", true, false, true}}, R::CarrierData},
        {"a modem and Wi-Fi: the local network wins", {{"wwan0", true, false, true}, {"wlan0", true, false, true}}, R::LocalArea},
    };
    for (const Case& c : cases) EXPECT_EQ(NetworkInterfaces::Classify(c.interfaces), c.reach) << c.what;

    // The real machine: its loopback is listed as one.
    bool loopback = false;
    // Name and flag must match on the same entry; a loopback flag on some other interface would
    // not do.
    for (const I& one : NetworkInterfaces::List()) loopback = loopback || (one.name == "lo" && one.loopback);
    EXPECT_TRUE(loopback);
}

TEST(DesktopDeviceId, ARandomUuidMadeOnceAndKept) {
    testsupport::TempDir dir;
    const std::string id = DeviceId::Get(dir.Dir());
    // Stops the test if the text is no UUID, because the lines below index into it. In the
    // 8-4-4-4-12 form, position 14 starts the third group (the version) and position 19 the fourth
    // (the variant).
    ASSERT_TRUE(DeviceId::IsUuid(id)) << id;
    EXPECT_EQ(id[14], '4');  // version 4: random
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    EXPECT_EQ(DeviceId::Get(dir.Dir()), id);
    // Another data folder (another installation) gets another id.
    testsupport::TempDir other;
    EXPECT_NE(DeviceId::Get(other.Dir()), id);

    // A file with unusable content is replaced by a fresh id, and that id must be stored as well:
    // the next call has to give it again.
    Write(dir.File(DeviceId::FILE), "not an id\n");
    const std::string replaced = DeviceId::Get(dir.Dir());
    EXPECT_TRUE(DeviceId::IsUuid(replaced));
    EXPECT_NE(replaced, id);
    EXPECT_EQ(DeviceId::Get(dir.Dir()), replaced);
    EXPECT_EQ(DeviceId::Get(""), "");
}

TEST(DesktopUserFolders, PicturesFromTheUsersFolderSettingsInItsHome) {
    if (Process::FindOnPath("xdg-user-dir").empty()) GTEST_SKIP() << "xdg-user-dir is not installed";
    testsupport::TempDir home;
    ScopedEnv setHome("HOME", home.Dir().c_str());
    ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    // xdg-user-dir reads this file from .config in the home folder when XDG_CONFIG_HOME is not
    // set. "Bilder" differs from the usual "Pictures", so a fallback name cannot pass for the
    // configured one.
    Write(home.File(".config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(UserFolders::Pictures(), home.File("Bilder"));
}

TEST(RegularFileRead, OnlyAReadableRegularFileWithinTheSizeIsRead) {
    testsupport::TempDir dir;
    Write(dir.File("picture.png"), "12345");
    std::string why;
    std::optional<std::vector<std::uint8_t>> bytes = RegularFile::Read(dir.File("picture.png"), 100, &why);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "12345");

    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    fs::create_directories(dir.File("folder"));
    Write(dir.File("unreadable"), "x");
    chmod(dir.File("unreadable").c_str(), 0);
    struct Case {
        const char* what;
        std::string path;
        std::size_t max;
    };
    // The limit of 100 is far above the five bytes of the picture, so size can be the reason only
    // in the case with limit 4. /dev/zero never ends, so a reader that did not check the file's
    // kind would not reach an end there.
    std::vector<Case> cases = {
        {"a folder", dir.File("folder"), 100},
        {"a device", "/dev/zero", 100},
        {"a pipe (opening does not wait for a writer)", dir.File("pipe"), 100},
        {"a missing file", dir.File("missing"), 100},
        {"over the size", dir.File("picture.png"), 4},
        {"no path", "", 100},
    };
    // Root reads whatever the mode says.
    if (geteuid() != 0) cases.push_back({"unreadable", dir.File("unreadable"), 100});
    for (const Case& c : cases) {
        // Cleared before each call, so a reason left by the previous case cannot satisfy the check
        // below.
        why.clear();
        EXPECT_FALSE(RegularFile::Read(c.path, c.max, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

}  // namespace
