/*
 * Drives the started game through its platform layer and checks what reaches callbacks, toasts,
 * the log, the saved settings and the disk. A fixture test either asks SdkMgr for a service or
 * posts a message through DesktopSdk::Answer. It then steps the engine, because answers wait in a
 * queue until the next frame, and looks at the result. Callbacks are held per service, so a second
 * request takes over the answers of the first. The last tests use DefaultSdk and static SdkMgr
 * functions directly, with no game started.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/io/DeviceId.h"
#include "engine/io/FileSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ImageEncoder.h"
#include "engine/res/Texture.h"
#include "engine/ui/Text.h"
#include "framework/messaging/EventSystemMgr.h"
#include "framework/messaging/MessageDef.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/sdk/DefaultSdk.h"
#include "framework/sdk/DesktopSdk.h"
#include "framework/sdk/SdkCallbackMgrBehaviour.h"
#include "framework/sdk/SdkMgr.h"
#include "framework/sdk/ThirlPartWeiXinDate.h"
#include "framework/ui/overlays/TipBehaviour.h"
#include "framework/ui/overlays/TipsMgr.h"
#include "startup_fixture.h"
#include "support/TempDir.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;
using Vudura::DesktopSdk;
using Vudura::SdkCallbackMgrBehaviour;
using Vudura::SdkMgr;

using testsupport::ScopedEnv;

// The game started as it ships, with the desktop's platform behind SdkMgr and a home folder of
// the test's own, so saved photos land in the test's folder.
class PlatformBridgeTest : public StartupTest {
protected:
    // The home folder and its settings exist before HOME points at them, and both variables are
    // replaced before Start(), so the game sees the test's folders from its first frame. The final
    // assertion stops a test early when no callback receiver exists, since no message could be
    // answered then.
    void SetUp() override {
        StartupTest::SetUp();
        fs::create_directories(Home() / ".config");
        // $HOME is written literally, as the format of this file wants it, and stands for the
        // folder the HOME variable names. With the override below it leads to Home()/Pictures, the
        // folder the photo tests compare against.
        Write(Home() / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
        m_home.emplace("HOME", Home().c_str());
        m_config.emplace("XDG_CONFIG_HOME", nullptr);
        WriteInstallSettings("{}");
        Start();
        ASSERT_NE(SdkCallbackMgrBehaviour::Ins(), nullptr);
    }

    // Ends the overrides in the reverse order of SetUp, before the base class takes its own part
    // down.
    void TearDown() override {
        m_config.reset();
        m_home.reset();
        StartupTest::TearDown();
    }

    // A folder below the test's own, so pictures and scripts that tests put directly in m_dir stay
    // outside the home.
    fs::path Home() const { return fs::path(m_dir.Dir()) / "home"; }

    // As a phone's native side sends it: delivered by the local message queue next frame.
    void Send(const std::string& name, const std::string& text) {
        DesktopSdk::Answer(name, text);
        // One frame covers the delivery of the message. Work its handler starts, such as loading a
        // picture, gets a further step from the caller.
        engine.Step(FRAME);
    }

    // Collects the texts in the order TipsMgr lists its tips. A tip whose handle gives nothing, or
    // that has no text element, is passed over, so a count of toasts means toasts with a text.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (const auto& tip : Vudura::TipsMgr::Ins().Showing())
            if (tip.Get() && tip.Get()->text()) texts.push_back(tip.Get()->text()->text());
        return texts;
    }

    static std::vector<std::uint8_t> SmallPng(int width, int height) {
        // Four bytes a pixel, each 200: a 5 x 4 picture takes 80 bytes. The cast comes first so
        // that the product is computed as std::size_t and not as int.
        return engine::ImageEncoder::Png(width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 200));
    }

    // Optional, so that SetUp can begin the overrides after the folder exists and TearDown can end
    // them before the base class runs.
    std::optional<ScopedEnv> m_home;
    std::optional<ScopedEnv> m_config;
};

TEST_F(PlatformBridgeTest, WxLoginWithFivePartsFillsTheAccountStoresItAndTellsTheGame) {
    std::vector<Vudura::ThirlPartWeiXinDate> heard;
    // Its address alone matters here: it identifies the owner of the registration.
    int owner = 0;
    Vudura::EventSystemMgr::Ins().RegisterEvent(
        Vudura::MessageDef::RES_WX_LOGIN, Vudura::BodyEventFunc(&owner, "probe", [&](const Vudura::Body& body) {
            // The value is copied out of the body, so the checks made after the frame do not lean
            // on the lifetime of the message.
            heard.push_back(*body.ValueObj<Vudura::ThirlPartWeiXinDate>());
        }));
    // The five parts are open id, union id, sex, nickname and picture address, in that order. The
    // four escaped bytes are one emoji in UTF-8; the space after them also ends the last hex
    // escape, which would otherwise take in any hex digit that follows.
    Send(SdkCallbackMgrBehaviour::WX_LOGIN, "open-1|union-2|1|Mia\xF0\x9F\x98\x80 Li|https://head/1.png");

    const Vudura::AppBaseDataVO& data = Vudura::AppBaseDataVO::Ins();
    EXPECT_EQ(data.OpenId, "open-1");
    EXPECT_EQ(data.Unionid, "union-2");
    EXPECT_EQ(data.sex, 1);
    EXPECT_EQ(data.Nickname, "Mia Li");  // the emoji does not pass the text filter
    EXPECT_EQ(data.HeadImgUrl, "https://head/1.png");
    // The saved text holds the filtered nickname and the sex as a number, so it agrees with the
    // account data rather than with the raw message.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Vudura::ThirlPartWeiXinDate::PREFS_KEY),
              R"({"Openid":"open-1","Unionid":"union-2","Sex":1,"Nickname":"Mia Li","HeadUrl":"https://head/1.png"})");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Openid, "open-1");
    EXPECT_TRUE(Toasts().empty());

    // Any third part but 1 is sex 2.
    Send(SdkCallbackMgrBehaviour::WX_LOGIN, "o|u|0|n|h");
    // data refers to the singleton itself, so it shows the second login without being fetched
    // again.
    EXPECT_EQ(data.sex, 2);
}

TEST_F(PlatformBridgeTest, WxLoginOfAnyOtherShapeShowsTheTipAndStoresNothing) {
    int events = 0, owner = 0;
    Vudura::EventSystemMgr::Ins().RegisterEvent(Vudura::MessageDef::RES_WX_LOGIN,
                                                Vudura::BodyEventFunc(&owner, "probe", [&](const Vudura::Body&) { ++events; }));
    // Compared with the value from before the messages, so the test does not depend on what the id
    // is at the start.
    const std::string before = Vudura::AppBaseDataVO::Ins().OpenId;
    // The last case has the right five parts and fails by length alone, with a nickname one
    // character over WX_LOGIN_MAX_PART. The empty text stands for an answer with no content at
    // all.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"four parts", "open|union|1|nick"},
        {"six parts", "open|union|1|nick|head|more"},
        {"nothing", ""},
        {"a part over the bound", "open|union|1|" + std::string(SdkCallbackMgrBehaviour::WX_LOGIN_MAX_PART + 1, 'n') + "|head"},
    };
    for (const auto& [what, content] : cases) {
        Send(SdkCallbackMgrBehaviour::WX_LOGIN, content);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(Vudura::ThirlPartWeiXinDate::PREFS_KEY)) << what;
        EXPECT_EQ(Vudura::AppBaseDataVO::Ins().OpenId, before) << what;
    }
    EXPECT_EQ(events, 0);
    // One tip for each refused message: four cases leave four equal toasts, all still showing
    // after these few frames.
    EXPECT_EQ(Toasts(), std::vector<std::string>(cases.size(), engine::Tr(SdkCallbackMgrBehaviour::WX_LOGIN_TIP)));
}

TEST_F(PlatformBridgeTest, AnswersArriveOnTheNextFrameAndALocationLosesItsProvinceAndCityMarks) {
    std::vector<std::string> places;
    SdkMgr::Ins().GetAMapPosition([&](const std::string& place) { places.push_back(place); });
    engine.Step(FRAME);
    // The desktop has no positioning: refused, and the failure answer comes as an empty place.
    EXPECT_EQ(places, std::vector<std::string>{""});

    // Answer is called without Send here, so that the moment between posting and delivery can be
    // checked. The callback from the first request is still registered and takes this second
    // answer too.
    DesktopSdk::Answer(SdkCallbackMgrBehaviour::ON_GET_AMAP_POSITION, "广东省深圳市南山区|浙江省杭州市");
    EXPECT_EQ(places.size(), 1u);  // not before the next frame
    engine.Step(FRAME);
    // 省 and 市 are dropped in both places around the bar, while the district mark 区 stays.
    EXPECT_EQ(places.back(), "广东深圳南山区|浙江杭州");
}

TEST_F(PlatformBridgeTest, ANewRequestReplacesTheCallbackOfItsService) {
    std::vector<std::string> first, second;
    SdkMgr::Ins().GetAMapPosition([&](const std::string& p) { first.push_back(p); });
    // Asked again before a frame has passed, so both answers are still queued when the callback
    // changes hands.
    SdkMgr::Ins().GetAMapPosition([&](const std::string& p) { second.push_back(p); });
    engine.Step(FRAME);
    Send(SdkCallbackMgrBehaviour::ON_GET_AMAP_POSITION, "北京市");
    EXPECT_TRUE(first.empty());
    // The two empty places are the refusals of both requests, each delivered to the newer
    // callback; the third entry is the message sent above.
    EXPECT_EQ(second, (std::vector<std::string>{"", "", "北京"}));

    std::vector<std::string> oldSave, newSave;
    SdkMgr::Ins().SavePhotoToLocal(SmallPng(2, 2), [&](const std::string& p) { oldSave.push_back(p); });
    SdkMgr::Ins().SavePhotoToLocal(SmallPng(2, 2), [&](const std::string& p) { newSave.push_back(p); });
    engine.Step(FRAME);
    EXPECT_TRUE(oldSave.empty());
    EXPECT_EQ(newSave.size(), 2u);  // both saves answered, to the newer callback
}

TEST_F(PlatformBridgeTest, APhotoIsSavedIntoThePicturesFolderAndNeverReplacesAnEarlierOne) {
    std::vector<std::string> saved;
    const std::vector<std::uint8_t> png = SmallPng(3, 2);
    SdkMgr::Ins().SavePhotoToLocal(png, [&](const std::string& p) { saved.push_back(p); });
    // Saves the same bytes again straight away, the case in which two file names are likeliest to
    // clash. Both callbacks fill the same vector, so it gets two paths whichever of them is
    // called.
    SdkMgr::Ins().SavePhotoToLocal(png, [&](const std::string& p) { saved.push_back(p); });
    EXPECT_TRUE(saved.empty());
    engine.Step(FRAME);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_NE(saved[0], saved[1]);
    for (const std::string& path : saved) {
        EXPECT_EQ(fs::path(path).parent_path(), Home() / "Pictures" / DesktopSdk::PICTURES_SUBFOLDER);
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file back and compares it byte by byte, which shows that the PNG is
        // stored as given and not encoded anew.
        EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), png);
    }
}

TEST_F(PlatformBridgeTest, APicturePathFromOutsideIsLoadedOnlyWhenItIsAReadableRegularPicture) {
    std::vector<std::shared_ptr<engine::Texture>> loaded;
    // This single request registers the callback that a picture from any path sent below would
    // reach.
    SdkMgr::Ins().OpenPhotoAlbum([&](std::shared_ptr<engine::Texture> t) { loaded.push_back(std::move(t)); });
    const fs::path good = fs::path(m_dir.Dir()) / "good.png";
    const std::vector<std::uint8_t> png = SmallPng(5, 4);
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    Write(fs::path(m_dir.Dir()) / "words.png", "not a picture");
    // A folder, a device, a missing file and a file with a picture's name but not its content.
    // /dev/zero has no end, so a loader that tried to read it whole would never come back.
    for (const std::string& bad : {m_dir.Dir(), std::string("/dev/zero"), m_dir.File("missing.png"), m_dir.File("words.png")}) {
        // A new capture for each path, so an error line left by one case cannot satisfy the next.
        engine::ScopedLogCapture log;
        Send(SdkCallbackMgrBehaviour::GET_TAKE_IMAGE_PATH, bad);
        engine.Step(FRAME);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SdkMgr::LOAD_ERROR_LOG)) << bad;
        EXPECT_TRUE(loaded.empty()) << bad;
    }
    engine::ScopedLogCapture log;
    Send(SdkCallbackMgrBehaviour::GET_TAKE_IMAGE_PATH, good.string());
    engine.Step(FRAME);
    EXPECT_TRUE(log.Contains(SdkMgr::LOAD_OK_LOG));
    ASSERT_EQ(loaded.size(), 1u);
    // The sides differ, so a swap of width and height would show.
    EXPECT_EQ(loaded[0]->width(), 5);
    EXPECT_EQ(loaded[0]->height(), 4);
}

// The photo album asks the desktop's own file dialog; a stand-in dialog on the PATH notes its
// arguments and answers as the real one does (the path, or a non-zero exit for a cancel).
TEST_F(PlatformBridgeTest, ThePhotoAlbumIsTheDesktopsFileDialogAndItsAnswerIsCheckedBeforeLoading) {
    const fs::path good = fs::path(m_dir.Dir()) / "good.png";
    const std::vector<std::uint8_t> png = SmallPng(5, 4);
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    // Describes one run of the dialog: what stands on the PATH, what it prints, and what the game
    // must do with that. The args list may be empty, and then no argument is looked for.
    struct Case {
        const char* name;
        const char* program;  // the stand-in's name; null: no dialog on the PATH
        std::string answer;   // empty: the player cancels
        bool loads;
        const char* logged;   // a line the case leaves, with its level
        engine::LogLevel level;
        std::vector<std::string> args;  // each among the dialog's arguments
    };
    // The two dialogs take the filter in opposite order: zenity wants the name before the bar and
    // the patterns after it, kdialog the patterns first.
    const std::string filter = " | *.png *.jpg *.jpeg *.PNG *.JPG *.JPEG";
    const Case kCases[] = {
        {"zenity picks a picture", "zenity", good.string(), true, SdkMgr::LOAD_OK_LOG, engine::LogLevel::Info,
         {"--file-selection", "--filename=" + (Home() / "Pictures").string() + "/",
          "--file-filter=" + engine::Tr(DesktopSdk::PICTURE_FILTER_NAME) + filter,
          "--title=" + engine::Tr(DesktopSdk::PICTURE_DIALOG_TITLE)}},
        {"kdialog picks a picture", "kdialog", good.string(), true, SdkMgr::LOAD_OK_LOG, engine::LogLevel::Info,
         {"--getopenfilename", (Home() / "Pictures").string() + "/",
          "*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG|" + engine::Tr(DesktopSdk::PICTURE_FILTER_NAME)}},
        {"a device is refused", "zenity", "/dev/zero", false, SdkMgr::LOAD_ERROR_LOG, engine::LogLevel::Error, {}},
        {"a folder is refused", "zenity", m_dir.Dir(), false, SdkMgr::LOAD_ERROR_LOG, engine::LogLevel::Error, {}},
        {"a cancel answers nothing", "zenity", "", false, "picture dialog was cancelled", engine::LogLevel::Info, {}},
        {"no dialog, no picture", nullptr, "", false, "no file dialog", engine::LogLevel::Warning, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path bin = fs::path(m_dir.Dir()) / "bin" / c.name;
        const fs::path args = bin / "args";
        fs::create_directories(bin);
        if (c.program) {
            // The script notes one argument per line, then prints the answer or exits with 1. It
            // needs nothing from the narrowed PATH: the shell is named by its full path and echo
            // is built into it.
            Write(bin / c.program, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + args.string() + "'; done\n" +
                                       (c.answer.empty() ? "exit 1\n" : "echo '" + c.answer + "'\n"));
            fs::permissions(bin / c.program, fs::perms::owner_all);
        }
        // Only the stand-in (or nothing) is found, whatever this machine has installed.
        ScopedEnv path("PATH", (bin.string() + ":/nonexistent").c_str());
        std::vector<std::shared_ptr<engine::Texture>> loaded;
        engine::ScopedLogCapture log;
        SdkMgr::Ins().OpenPhotoAlbum([&](std::shared_ptr<engine::Texture> t) { loaded.push_back(std::move(t)); });
        // More than one frame, because the dialog's answer has to be delivered before the picture
        // can be loaded.
        engine.StepFrames(3, FRAME);
        EXPECT_EQ(loaded.size(), c.loads ? 1u : 0u);
        if (c.loads && !loaded.empty()) { EXPECT_EQ(loaded[0]->width(), 5); }
        EXPECT_TRUE(log.Contains(c.level, c.logged));
        if (c.program) {
            std::string lines = engine::FileSystem::ReadText(args.string()).value_or("");
            // The line break in the search makes the match reach the end of a noted line, so an
            // argument with more text behind it does not count.
            for (const std::string& a : c.args) EXPECT_NE(lines.find(a + "\n"), std::string::npos) << a << " in\n" << lines;
            EXPECT_EQ(lines.find("--save"), std::string::npos) << "a picture is opened, not saved";
        }
    }
}

TEST_F(PlatformBridgeTest, InstallApkNeverInstallsOrRunsTheFile) {
    const fs::path marker = fs::path(m_dir.Dir()) / "ran";
    const fs::path package = fs::path(m_dir.Dir()) / "game.apk";
    // The package is really a runnable script that leaves a marker file. If anything executed it,
    // the marker would give that away.
    Write(package, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    fs::permissions(package, fs::perms::owner_all);
    engine::ScopedLogCapture log;
    std::vector<std::string> refused;
    SdkMgr::Ins().InstallApk(package.string(), [&](const std::string& p) { refused.push_back(p); });
    // Some time passes before the marker is looked for, as a process started by the call would run
    // beside the game and not finish at once.
    StepSeconds(0.2f);
    EXPECT_EQ(refused, std::vector<std::string>{package.string()});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "InstallApk refused"));
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(PlatformBridgeTest, TheDeviceIdIsKeptInTheDataFolderAndComesBackByItsMessage) {
    std::vector<std::string> ids;
    SdkMgr::Ins().GetUUID([&](const std::string& id) { ids.push_back(id); });
    EXPECT_TRUE(ids.empty());
    engine.Step(FRAME);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(engine::DeviceId::IsUuid(ids[0]));
    // The id file is read directly and must hold the id the callback got. Reading it with >> stops
    // at white space, so a line break after the id makes no difference.
    std::ifstream in(fs::path(DataDir()) / engine::DeviceId::FILE);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, ids[0]);
    // The overload without a callback returns the same id at once, with no frame between.
    EXPECT_EQ(SdkMgr::Ins().GetUUID(), ids[0]);
    EXPECT_FALSE(SdkMgr::Ins().CheckLiuHaibing());
}

TEST_F(PlatformBridgeTest, ShowTipAndAndroidDebugAndAnUnknownMessage) {
    Send(SdkCallbackMgrBehaviour::SHOW_TIP, "hello");
    EXPECT_EQ(Toasts(), std::vector<std::string>{"hello"});
    engine::ScopedLogCapture log;
    Send(SdkCallbackMgrBehaviour::ANDROID_DEBUG, "native says hi");
    // A name with no handler must leave a warning that contains the name, and must not stop the
    // messages around it.
    Send("NoSuchMessage", "x");
    EXPECT_TRUE(log.Contains(std::string(SdkCallbackMgrBehaviour::ANDROID_DEBUG_PREFIX) + "native says hi"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchMessage"));
}

// Runs without the fixture, so these answers need neither an engine nor a started game.
TEST(PlatformBridgeDefault, TheDefaultPlatformAnswersEmptyOrZero) {
    Vudura::DefaultSdk sdk;
    EXPECT_EQ(sdk.GetUUID(), "");
    EXPECT_EQ(sdk.GetTextFromClipboard(), "");
    EXPECT_FALSE(sdk.CheckLiuHaibing());
    EXPECT_EQ(sdk.GetBatteryElectric(), 0);
    EXPECT_EQ(sdk.GetWifiStrength(), 0);
    engine::ScopedLogCapture log;
    sdk.WxPay("order");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, Vudura::DefaultSdk::WX_PAY_ERROR));
}

TEST(PlatformBridgeScreenshotRect, CentredWithTheWidthOfA16By9FrameAndTheHeightOfTheScreen) {
    struct Case {
        float sx, sy, W, H;
        float x, y, width, height;
    };
    // Both sides scale with the screen height H, while W only moves the centre. For the first row
    // the width is 1000 × 1.7777778 × 1.92 × 0.66 = 2252.8, so x is 540 - 1126.4 = -586.4: the
    // rectangle may reach past the screen and is not cut here. An element of no size gives an
    // empty rectangle at the centre.
    const std::vector<Case> cases = {
        // width = sx × 1.7777778 × H / 1000 × 0.66, height = sy × H / 1000 × 1.05
        {1000, 1000, 1080, 1920, 540 - 1126.4f, 960 - 1008, 2252.8f, 2016},
        {500, 800, 540, 960, 270 - 281.6f, 480 - 403.2f, 563.2f, 806.4f},
        {1000, 1000, 1920, 1080, 960 - 633.6f, 540 - 567, 1267.2f, 1134},
        {0, 0, 800, 600, 400, 300, 0, 0},
    };
    for (const Case& c : cases) {
        const SdkMgr::ScreenRect r = SdkMgr::GetScreenshotRect(c.sx, c.sy, c.W, c.H);
        EXPECT_NEAR(r.width, c.width, 0.05f);
        EXPECT_NEAR(r.height, c.height, 0.05f);
        EXPECT_NEAR(r.x, c.x, 0.05f);
        EXPECT_NEAR(r.y, c.y, 0.05f);
    }
}

TEST(PlatformBridgeChatPicture, SavedUnderTheLocalTimeInAFolderMadeWhenMissing) {
    testsupport::TempDir dir;
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    // Neither chat nor chat/pictures exists yet, so both levels have to be made.
    const std::string path = SdkMgr::ChatPictureSaveLocal(bytes, dir.File("chat/pictures"));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(dir.File("chat/pictures")));
    EXPECT_EQ(fs::path(path).extension(), ".png");
    // The three bytes are no valid PNG, and they are written unchanged all the same: the content
    // is not looked at.
    EXPECT_EQ(fs::file_size(path), 3u);
    // A folder that is a file cannot hold it.
    std::ofstream(dir.File("file")) << "x";
    // A failed save is reported as an empty path.
    EXPECT_EQ(SdkMgr::ChatPictureSaveLocal(bytes, dir.File("file")), "");
}

}  // namespace
