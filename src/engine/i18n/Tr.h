#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Every text a player can see goes through here: the message id is the text as the game
// writes it, and the active catalogue gives it in the player's language. An id with no
// entry in the catalogue comes back unchanged, so an untranslated text still shows.
std::string Tr(std::string_view msgid);

// Tr, then "{0}", "{1}"... replaced by the arguments: a translator moves the numbered places
// where the language wants them ("Level {0}" -> "第{0}关"). A place with no argument stays.
std::string TrFormat(std::string_view msgid, std::initializer_list<std::string_view> args);

// Marks a text kept in a table or constant as a message id, so the extractor finds it; the
// code that shows it passes it through Tr then.
constexpr const char* TrId(const char* msgid) { return msgid; }

// The placeholder step of TrFormat alone, for a text already translated.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace engine
