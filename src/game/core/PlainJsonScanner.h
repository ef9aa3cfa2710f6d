#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace game {

// A quick pass over JSON in the plain form the level editor writes: ASCII strings without
// escapes, integers of up to 18 digits, the usual punctuation and whitespace. It feeds the same
// parse events the JSON library would, and gives up (returns false) on anything outside that
// form, valid or not: the caller then reparses with the library, which also reports where bad
// text goes wrong. The library's own tokenizer is several times slower on the digit-heavy
// shape file, and loading it is on the way to the first screen.
//
// Events already fed when it gives up are not taken back; use a fresh receiver for the reparse.
// Numbers with a fraction or exponent are passed as a float event whose value is not computed.
class PlainJsonScanner {
public:
    static bool Scan(std::string_view text, nlohmann::json_sax<nlohmann::ordered_json>& sax);
};

}  // namespace game
