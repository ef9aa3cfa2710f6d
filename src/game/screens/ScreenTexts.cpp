/*
 * Builds translated screen texts by filling named placeholders with numbers.
 */
#include "game/screens/ScreenTexts.h"

#include <cstdio>

#include "engine/i18n/Tr.h"

namespace game::ScreenTexts {

std::string Fill(std::string text, std::string_view name, const std::string& value) {
    const std::string placeholder = "{" + std::string(name) + "}";
    // The search goes on behind the inserted value, so a value that itself contains the
    // placeholder is not filled again and the loop ends.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

std::string Fill(std::string text, std::string_view name, int value) {
    return Fill(std::move(text), name, std::to_string(value));
}

std::string PlayTime(int milliseconds) {
    if (milliseconds < 0) milliseconds = 0;
    // Tenths, rounded to nearest, so a time shown and the best it is compared with agree.
    const int tenths = (milliseconds + 50) / 100;
    char buffer[32];
    // 600 tenths is one minute, and the choice is made after rounding: 59960 ms becomes 600 tenths
    // and reads "1:00.0", not "60.0 s". 65340 ms becomes 653 tenths and reads "1:05.3".
    if (tenths < 600)
        std::snprintf(buffer, sizeof buffer, "%d.%d", tenths / 10, tenths % 10);
    else
        std::snprintf(buffer, sizeof buffer, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    return tenths < 600 ? Fill(engine::Tr("{seconds} s"), "seconds", buffer) : std::string(buffer);
}

std::string LockedLevelHint(int lockedLevel) {
    std::string text = engine::Tr("Win level {previous} to open level {level}");
    text = Fill(std::move(text), "previous", lockedLevel - 1);
    return Fill(std::move(text), "level", lockedLevel);
}

}  // namespace game::ScreenTexts
