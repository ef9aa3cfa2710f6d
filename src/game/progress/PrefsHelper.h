#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Typed access to the preferences store with the game's two conventions on top: a boolean is
// the integer 1 or 0 (only 1 reads as true), and a record object is its compact JSON text under
// one key (members in field order, integer-keyed maps as objects named by the keys, see
// OrderedIntMap). A record type takes part through to_json/from_json on nlohmann::ordered_json.
//
// A stored text that cannot be read back as the record asked for is not left in the way of every
// later load: GetObj moves it to key + CORRUPT_SUFFIX (for a player's report or a later repair),
// logs an error and answers as for an absent key.
class PrefsHelper {
public:
    static constexpr const char* CORRUPT_SUFFIX = ".corrupt";

    static bool GetBool(const std::string& key, bool defaultValue);
    static void SaveBool(const std::string& key, bool value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SaveString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue);
    static void SaveInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue);
    static void SaveFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    // Replaces whatever key held with obj's JSON text.
    template <class T>
    static void SaveObj(const std::string& key, const T& obj) {
        std::string text;
        try {
            // A type that writes its own text (a large record) gives the same bytes faster.
            if constexpr (requires { obj.ToJsonText(); })
                text = obj.ToJsonText();
            else
                text = nlohmann::ordered_json(obj).dump();
        } catch (const std::exception& e) {
            ReportUnwritable(key, e.what());
            return;
        }
        SaveString(key, text);
    }

    // A new T parsed from the text under key; defultObj (unchanged) when the key is absent or its
    // text was unreadable and has just been moved aside. Reading never creates the key.
    template <class T>
    static std::optional<T> GetObj(const std::string& key, std::optional<T> defultObj = std::nullopt) {
        if (!HasKey(key)) return defultObj;
        const std::string text = GetString(key, "");
        ++s_objectParses;
        try {
            if constexpr (requires { T::FromJsonText(text); })
                return T::FromJsonText(text);
            else
                return nlohmann::ordered_json::parse(text).template get<T>();
        } catch (const std::exception& e) {
            SetAsideUnreadable(key, text, e.what());
            return defultObj;
        }
    }

    // Stored texts GetObj has parsed in this run: what keeping a parsed copy saves is counted here.
    static long ObjectParses() { return s_objectParses; }

private:
    static inline long s_objectParses = 0;
    static void SetAsideUnreadable(const std::string& key, const std::string& text, std::string_view reason);
    static void ReportUnwritable(const std::string& key, std::string_view reason);
};

}  // namespace game
