#pragma once

#include "support/TempDir.h"

// The name the store's tests first gave the per-test folder; tests on other branches still use
// it. New tests use testsupport::TempDir.
using PrefsTempDir = testsupport::TempDir;
