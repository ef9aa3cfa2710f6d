#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/Catalogue.h"

namespace engine {

// The language the player reads and its catalogue, which Tr consults. Until a language is chosen
// there is no catalogue and every text shows as the game writes it (tests rely on that).
//
// Catalogues are compiled GNU gettext files at <locale dir>/<language>/LC_MESSAGES/<domain>.mo
// and read by our own reader, so a language works whether or not the system has its locale.
class I18n {
public:
    static constexpr const char* DEFAULT_LANGUAGE = "en";
    static constexpr const char* DOMAIN = "cubepairs";

    // Reads an environment variable; empty when unset.
    using EnvLookup = std::function<std::string(const char* name)>;

    // The language to use, from `available`: `requested` (--lang) when given, else the
    // environment as gettext reads it (LC_ALL, LC_MESSAGES, LANG name the locale; a C or POSIX
    // locale, or none, means the default; otherwise the first usable entry of the colon list
    // LANGUAGE, then the locale itself). "zh_CN.UTF-8" and "zh_CN" name the same language; a
    // language alone ("zh") takes the first catalogue of that language. A requested language
    // with no catalogue logs a warning and falls back to the default.
    static std::string ChooseLanguage(std::string_view requested, const EnvLookup& env,
                                      const std::vector<std::string>& available);

    // The languages with a catalogue in the locale folder, sorted.
    static std::vector<std::string> AvailableLanguages();

    // Chooses (as above, from the process environment) and loads the language; false when its
    // catalogue could not be read, which leaves the texts as written.
    static bool Setup(std::string_view requested);
    // Loads the catalogue of `language`; false (logged) when it is missing or unreadable.
    static bool UseLanguage(const std::string& language);
    static void SetCatalogue(std::unique_ptr<Catalogue> catalogue, std::string language);
    static const Catalogue* Active();
    // The language in use; empty before one is chosen.
    static const std::string& Language();
    // Back to no catalogue (tests).
    static void Reset();

    // The installed folder (<resources>/locale) when there is one, else the build's.
    static std::string LocaleDir();
    static void SetLocaleDir(std::string dir);
};

}  // namespace engine
