#pragma once

#include <string>
#include <string_view>

namespace engine {

// Every text a player can see goes through here: the message id is the text as the game
// writes it, and the active catalogue gives it in the player's language. An id with no
// entry in the catalogue comes back unchanged, so an untranslated text still shows.
std::string Tr(std::string_view msgid);

}  // namespace engine
