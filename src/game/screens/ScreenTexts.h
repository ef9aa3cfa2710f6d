#pragma once

#include <string>
#include <string_view>

namespace game {

// Texts the screens build from numbers. The message ids carry named placeholders ("{level}")
// rather than positions, so a translation may put the numbers in any order it needs.
namespace ScreenTexts {

// `text` with every "{name}" replaced by `value`.
std::string Fill(std::string text, std::string_view name, const std::string& value);
std::string Fill(std::string text, std::string_view name, int value);

// A play time to a tenth of a second: "41.2 s" below a minute, "1:05.3" from one.
std::string PlayTime(int milliseconds);

// "Win level 4 to open level 5", in the player's language.
std::string LockedLevelHint(int lockedLevel);

}  // namespace ScreenTexts
}  // namespace game
