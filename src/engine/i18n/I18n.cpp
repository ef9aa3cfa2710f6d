/*
 * Picks a language and loads its catalogue into one process-wide state, which Active and Language
 * read. Setup lists the folders that hold a catalogue, has ChooseLanguage weigh the request and
 * the environment against that list, and passes the result to UseLanguage. That installs the
 * catalogue through SetCatalogue only once the file has been read and parsed, so a failed load
 * leaves the previous catalogue and language in place. The state has no lock, and a pointer from
 * Active dies when the catalogue is replaced or reset.
 */
#include "engine/i18n/I18n.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/i18n/MoReader.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Paths.h"

#ifndef CUBEPAIRS_LOCALE_DIR
#define CUBEPAIRS_LOCALE_DIR ""
#endif

namespace engine {
namespace {

struct State {
    std::unique_ptr<Catalogue> catalogue;
    std::string language;
    std::string localeDir;
};

State& Current() {
    static State state;
    return state;
}

// "zh_CN.UTF-8@latin" -> "zh_CN": the codeset and modifier do not change which texts to show.
std::string Normalise(std::string_view name) {
    const std::size_t end = name.find_first_of(".@");
    std::string code(name.substr(0, end));
    std::replace(code.begin(), code.end(), '-', '_');
    return code;
}

// The catalogue for one locale name: the exact language and territory, else the language
// alone, else (for a bare language) the first catalogue of that language.
std::string Match(std::string_view name, const std::vector<std::string>& available) {
    const std::string code = Normalise(name);
    if (code.empty()) return {};
    if (std::find(available.begin(), available.end(), code) != available.end()) return code;
    // With no underscore, find gives npos and language equals code, which is how the test below
    // knows a bare language. So "de_AT" may fall back to "de" and "zh" may take "zh_CN", but
    // "zh_TW" never takes "zh_CN".
    const std::string language = code.substr(0, code.find('_'));
    if (std::find(available.begin(), available.end(), language) != available.end()) return language;
    if (language == code) {
        // The first match wins, so the order of `available` decides between territories. The added
        // underscore keeps "zh" from matching a longer code that merely starts with those letters.
        for (const std::string& entry : available)
            if (entry.rfind(language + "_", 0) == 0) return entry;
    }
    return {};
}

bool IsCLocale(std::string_view locale) {
    const std::string code = Normalise(locale);
    return code.empty() || code == "C" || code == "POSIX";
}

}  // namespace

std::string I18n::ChooseLanguage(std::string_view requested, const EnvLookup& env, const std::vector<std::string>& available) {
    if (!requested.empty()) {
        if (std::string found = Match(requested, available); !found.empty()) return found;
        Log::Warning("no texts in the language \"" + std::string(requested) + "\"; showing " + DEFAULT_LANGUAGE);
        return DEFAULT_LANGUAGE;
    }
    std::string locale;
    // The first non-empty variable settles the locale, so LC_ALL=C hides LANG=de_DE; one set to
    // the empty string counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = env(name);
        if (!locale.empty()) break;
    }
    // gettext itself ignores LANGUAGE under the C locale: a script that sets LANG=C gets
    // untranslated output whatever the user's list says.
    if (IsCLocale(locale)) return DEFAULT_LANGUAGE;
    const std::string list = env("LANGUAGE");
    std::size_t start = 0;
    // For "fr:de" the passes take characters 0-1 and 3-4, then start becomes 6, past the size of
    // 5, and the loop ends. An empty list still makes one pass, whose empty entry matches nothing.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (std::string found = Match(std::string_view(list).substr(start, end - start), available); !found.empty()) return found;
        start = end + 1;
    }
    if (std::string found = Match(locale, available); !found.empty()) return found;
    return DEFAULT_LANGUAGE;
}

std::vector<std::string> I18n::AvailableLanguages() {
    std::vector<std::string> out;
    const std::string dir = LocaleDir();
    for (const std::string& name : FileSystem::List(dir)) {
        // The folder name is used as the language code unchanged, while Match turns '-' into '_'
        // in the name it looks for, so folders need the underscore form to be found.
        if (FileSystem::Exists(dir + "/" + name + "/LC_MESSAGES/" + DOMAIN + ".mo")) out.push_back(name);
    }
    return out;
}

bool I18n::Setup(std::string_view requested) {
    const EnvLookup env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    std::vector<std::string> available = AvailableLanguages();
    if (available.empty()) Log::Warning("no text catalogues in " + LocaleDir() + "; texts show as written");
    const std::string language = ChooseLanguage(requested, env, available);
    if (available.empty()) return false;
    return UseLanguage(language);
}

bool I18n::UseLanguage(const std::string& language) {
    const std::string path = LocaleDir() + "/" + language + "/LC_MESSAGES/" + DOMAIN + ".mo";
    const auto bytes = FileSystem::ReadBytes(path);
    if (!bytes) {
        Log::Error("no text catalogue for \"" + language + "\" at " + path);
        return false;
    }
    std::unique_ptr<Catalogue> catalogue = MoReader().Read(*bytes);
    if (!catalogue) {
        Log::Error("the text catalogue " + path + " could not be read");
        return false;
    }
    // The size is read here because the next line gives the catalogue away.
    Log::Info("texts in " + language + " (" + std::to_string(catalogue->Size()) + " translations)");
    SetCatalogue(std::move(catalogue), language);
    return true;
}

void I18n::SetCatalogue(std::unique_ptr<Catalogue> catalogue, std::string language) {
    Current().catalogue = std::move(catalogue);
    Current().language = std::move(language);
}

const Catalogue* I18n::Active() { return Current().catalogue.get(); }
const std::string& I18n::Language() { return Current().language; }

// A folder given to SetLocaleDir survives this; only the catalogue and the language are cleared.
void I18n::Reset() {
    Current().catalogue.reset();
    Current().language.clear();
}

std::string I18n::LocaleDir() {
    if (!Current().localeDir.empty()) return Current().localeDir;
    const std::string installed = Paths::ResourceRoot() + "/locale";
    if (FileSystem::IsDirectory(installed)) return installed;
    return CUBEPAIRS_LOCALE_DIR;
}

void I18n::SetLocaleDir(std::string dir) { Current().localeDir = std::move(dir); }

}  // namespace engine
