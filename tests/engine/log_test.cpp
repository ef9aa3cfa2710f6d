/*
 * Checks how log lines are marked up, shown in a terminal, written to a file and captured by
 * tests, and how DateTime formats its fields. Colour markup stays in the text until an output
 * converts or strips it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"

using namespace engine;

TEST(LogTest, ColourHelpersUseTheRichTextMarkup) {
    EXPECT_EQ(Log::Red("x"), "-><color=#FF4040>x</color>");
    EXPECT_EQ(Log::Green("x"), "-><color=#00EEEE>x</color>");
    EXPECT_EQ(Log::Purple("x"), "-><color=#9400D3>x</color>");
}

TEST(LogTest, MarkupBecomesTerminalColoursOrIsStripped) {
    // The hex pairs E5, 80 and 00 become 229, 128 and 0, and the alpha pair FF is dropped. The tag
    // with #zz is no colour and stays as typed.
    const std::string line = "a <color=#E58000FF>b</color> c <color=#zz>d";
    EXPECT_EQ(Log::MarkupToAnsi(line), "a \x1b[38;2;229;128;0mb\x1b[0m c <color=#zz>d");
    // Only the tags go; the arrow is ordinary text and stays.
    EXPECT_EQ(Log::StripMarkup(Log::Red("hi")), "->hi");
}

TEST(LogTest, FileGetsTheMarkupVerbatimWithLevels) {
    testsupport::TempDir dir;
    const auto path = dir.File("log_test.log");
    Log::OpenFile(path);
    Log::Info(Log::Green("ready"));
    Log::Warning("careful");
    Log::Error("broken");
    // Closing comes before reading, so that buffered lines have reached the file.
    Log::CloseFile();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[I] -><color=#00EEEE>ready</color>\n[W] careful\n[E] broken\n");
}

TEST(LogTest, CaptureSeesLevels) {
    ScopedLogCapture capture;
    Log::Warning("one");
    Log::Error("two");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "two"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "two"));
}

TEST(DateTimeTest, FormatsTheFieldsItKnows) {
    DateTime d;
    d.year = 2026;
    d.month = 3;
    d.day = 7;
    d.hour = 15;
    d.minute = 4;
    d.second = 9;
    d.millisecond = 42;
    // Letter case matters: MM is the month and mm the minute, while hh gives 15 on the twelve hour
    // clock as 03 and HH gives 15.
    EXPECT_EQ(d.Format("yyyy-MM-dd hh:mm:ss "), "2026-03-07 03:04:09 ");
    EXPECT_EQ(d.Format("HH:mm:ss.fff"), "15:04:09.042");
}
