/*
 * Feeds argument lists to CommandLine::Parse and checks the fields it fills or the message it
 * gives. Parse takes the arguments without the program name, returns true with the options set, or
 * returns false with a reason in the error string. Most tests are tables of cases, each parsed
 * into a fresh CommandLine so that no option carries over from the case before. The last test
 * checks the help text against a list of option names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/CommandLine.h"

using game::CommandLine;

TEST(CommandLineTest, AcceptsEachOptionInBothForms) {
    struct Case {
        std::vector<std::string> args;
        std::string dataDir;
        // Optional, because 0 is a valid count: --frames=0 must give 0, while leaving the option
        // out must give no value.
        std::optional<int> frames;
        bool headless;
    };
    const Case cases[] = {
        {{"--data-dir", "/tmp/x"}, "/tmp/x", std::nullopt, false},
        {{"--data-dir=/tmp/y", "--headless"}, "/tmp/y", std::nullopt, true},
        {{"--frames", "12"}, "", 12, false},
        {{"--frames=0", "--headless"}, "", 0, true},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(CommandLine::Parse(c.args, cl, error)) << error;
        EXPECT_EQ(cl.dataDir, c.dataDir);
        EXPECT_EQ(cl.frames, c.frames);
        EXPECT_EQ(cl.headless, c.headless);
    }
}

TEST(CommandLineTest, WindowOptions) {
    // All the window options go in at once, mixing both ways of giving a value, to show that they
    // do not disturb each other.
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse({"--screenshot", "shot.png", "--frames=3", "--no-vsync", "--window-size",
                                    "1280x720", "--fullscreen", "--ui-demo", "--debug"},
                                   cl, error))
        << error;
    EXPECT_EQ(cl.screenshot, "shot.png");
    EXPECT_EQ(cl.frames, 3);
    EXPECT_FALSE(cl.vsync);
    EXPECT_TRUE(cl.fullScreen);
    EXPECT_TRUE(cl.uiDemo);
    EXPECT_TRUE(cl.debug);
    EXPECT_EQ(cl.windowWidth, 1280);
    EXPECT_EQ(cl.windowHeight, 720);

    CommandLine defaults;
    ASSERT_TRUE(CommandLine::Parse({}, defaults, error));
    EXPECT_TRUE(defaults.vsync);
    // Zero stands for no size given. It cannot be confused with a size from the user, since a
    // width of 0 is rejected, as the 0x960 case below shows.
    EXPECT_EQ(defaults.windowWidth, 0);
    EXPECT_FALSE(defaults.debug);
}

TEST(CommandLineTest, RejectsBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the message, searched for anywhere in it, so the wording around it can
        // change without breaking the case.
        std::string message;
    };
    // A value that is left out and a value that is empty get different messages, as --data-dir and
    // --data-dir= show. In --frames -3 the dash does not make the second word an option; it is
    // read as the value and refused as a number. The ranges fail when reversed (6-1), starting
    // below 1 (0-3) or half given (1-), and port 65536 is one more than the highest there is.
    // Other cases are wrong only in combination: --levels without --autoplay, --level beside
    // --levels, --server without --login, --screenshot with --headless.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"level"}, "unknown option \"level\""},
        {{"--data-dir"}, "option --data-dir needs a value"},
        {{"--data-dir="}, "option --data-dir needs a folder"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},
        {{"--screenshot"}, "option --screenshot needs a value"},
        {{"--screenshot="}, "needs a file name"},
        {{"--screenshot", "a.png", "--headless"}, "needs a window"},
        {{"--window-size", "540"}, "WIDTHxHEIGHT"},
        {{"--window-size", "0x960"}, "WIDTHxHEIGHT"},
        {{"--window-size", "540x960x2"}, "WIDTHxHEIGHT"},
        {{"--level", "0"}, "option --level needs a level number (1 or more)"},
        {{"--level", "two"}, "option --level needs a level number"},
        {{"--level"}, "option --level needs a value"},
        {{"--levels", "1-6"}, "option --levels is for --autoplay"},
        {{"--autoplay", "--levels", "6-1"}, "a range of levels"},
        {{"--autoplay", "--levels", "0-3"}, "a range of levels"},
        {{"--autoplay", "--levels", "1-"}, "a range of levels"},
        {{"--autoplay", "--levels", "a-b"}, "a range of levels"},
        {{"--autoplay", "--levels", "1-3", "--level", "2"}, "do not go together"},
        {{"--res-mode"}, "option --res-mode needs a value"},
        {{"--res-mode", "zip"}, "option --res-mode needs bundles or resources, not \"zip\""},
        {{"--res-mode="}, "needs bundles or resources"},
        {{"--res-mode", "Bundles"}, "needs bundles or resources"},
        {{"--login", "--server", "127.0.0.1"}, "needs HOST:PORT"},
        {{"--login", "--server", "127.0.0.1:0"}, "needs HOST:PORT"},
        {{"--login", "--server", "127.0.0.1:65536"}, "needs HOST:PORT"},
        {{"--login", "--server", ":6101"}, "needs HOST:PORT"},
        {{"--login", "--server", "a b:6101"}, "needs HOST:PORT"},
        {{"--login", "--server", "host:61x"}, "needs HOST:PORT"},
        // The link connects to numeric addresses only, as the server switch takes them.
        {{"--login", "--server", "login.example-1.net:7001"}, "needs HOST:PORT"},
        {{"--login", "--server", "127.0.0.01:7001"}, "needs HOST:PORT"},
        {{"--login", "--server", "127.0.0.1:07001"}, "needs HOST:PORT"},
        {{"--server", "127.0.0.1:6101"}, "goes with --login"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, cl, error));
        // The whole error is printed on failure, which shows what Parse said instead.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(CommandLineTest, LevelAndAutoplay) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse({"--headless", "--autoplay", "--level", "7"}, cl, error)) << error;
    EXPECT_EQ(cl.level, 7);
    EXPECT_TRUE(cl.autoplay);
    CommandLine windowed;
    // Unlike --levels, --level is accepted without --autoplay.
    ASSERT_TRUE(CommandLine::Parse({"--level=3"}, windowed, error)) << error;
    EXPECT_EQ(windowed.level, 3);
    EXPECT_FALSE(windowed.autoplay);

    // A range is stored as its first and last level, both included, so the single number 4 becomes
    // the pair (4, 4). With --autoplay alone there is no pair at all, which keeps "no range given"
    // apart from any real range.
    const std::pair<std::vector<std::string>, std::optional<std::pair<int, int>>> ranges[] = {
        {{"--autoplay"}, std::nullopt},
        {{"--autoplay", "--levels", "2-5"}, std::make_pair(2, 5)},
        {{"--autoplay", "--levels=4"}, std::make_pair(4, 4)},
        {{"--autoplay", "--levels", "3-3"}, std::make_pair(3, 3)},
    };
    for (const auto& [args, expected] : ranges) {
        CommandLine screens;
        ASSERT_TRUE(CommandLine::Parse(args, screens, error)) << error;
        EXPECT_EQ(screens.levels, expected) << args.back();
        // A range must leave the single level unset, because the two options exclude each other.
        EXPECT_FALSE(screens.level);
    }
}

TEST(CommandLineTest, UpdateAndResourceMode) {
    struct Case {
        std::vector<std::string> args;
        bool update;
        std::string resMode;
    };
    // An option given twice is no error: the last one wins, so resources followed by bundles gives
    // bundles. The empty resMode in the first cases means that the option was not given.
    const Case cases[] = {
        {{}, false, ""},
        {{"--update"}, true, ""},
        {{"--update", "--data-dir", "/tmp/d", "--verbose"}, true, ""},
        {{"--res-mode", "bundles"}, false, "bundles"},
        {{"--res-mode=resources", "--update"}, true, "resources"},
        {{"--res-mode", "resources", "--res-mode", "bundles"}, false, "bundles"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(CommandLine::Parse(c.args, cl, error)) << error;
        // Prints the whole list, since the first case has no arguments and so no last one to name
        // it by.
        EXPECT_EQ(cl.update, c.update) << testing::PrintToString(c.args);
        EXPECT_EQ(cl.resMode, c.resMode) << testing::PrintToString(c.args);
    }
}

TEST(CommandLineTest, LoginWithAServer) {
    CommandLine cl;
    std::string error;
    // The address is split at the colon: the host stays text and the port becomes the number 7001.
    ASSERT_TRUE(CommandLine::Parse({"--login", "--server", "10.20.30.40:7001"}, cl, error)) << error;
    EXPECT_TRUE(cl.login);
    EXPECT_EQ(cl.serverHost, "10.20.30.40");
    EXPECT_EQ(cl.serverPort, 7001);
    CommandLine plain;
    ASSERT_TRUE(CommandLine::Parse({}, plain, error));
    EXPECT_FALSE(plain.login);
}

TEST(CommandLineTest, HelpNamesEveryOption) {
    const std::string help = CommandLine::HelpText("cubepairs");
    // This list is kept by hand, so a new option is checked here only once its name is added.
    for (const char* option : {"--data-dir", "--headless", "--frames", "--screenshot", "--window-size",
                               "--fullscreen", "--ui-demo", "--startup", "--demo-board", "--level", "--levels", "--autoplay", "--no-vsync", "--quit-at-hall", "--screenshots", "--frame-stats", "--version", "--verbose", "--update", "--res-mode", "--login", "--server",
                               "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}
