#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/messaging/Singleton.h"
#include "support/TempDir.h"

// A store file of the test's own and fresh singletons; Restart() is the player quitting and
// starting the game again on the same store.
class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::OpenAt(m_path);
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        Vudura::SingletonRegistry::ResetAllForTesting();
    }
    void Restart() {
        engine::PlayerPrefs::Close();
        Vudura::SingletonRegistry::ResetAllForTesting();
        engine::PlayerPrefs::OpenAt(m_path);
    }

    testsupport::TempDir m_dir;
    std::string m_path = m_dir.File("prefs.sqlite");
};
