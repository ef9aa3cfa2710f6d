/*
 * Reads typed values out of one JSON block and falls back to a default whenever the data does not
 * fit. The typed getters look their key up through Raw: a missing key gives the fallback silently,
 * while a value of the wrong shape also logs a warning through WrongShape. Log lines begin with a
 * context text, which may be supplied ready-made or built on first use. Text references go to the
 * resolver callback, and GetList hands that same resolver to a child reader for each nested block.
 * Readers only refer to the JSON, so the document must outlive them and their children.
 */
#include "engine/res/PropertyReader.h"

#include "engine/core/Log.h"

namespace engine {

PropertyReader::PropertyReader(const Json& block, std::string context, Resolver resolver)
    : m_block(block), m_context(std::move(context)), m_resolver(std::move(resolver)) {}

// Stores the maker without running it, so a block that is read without complaint never pays for
// its context text. Whatever the maker captures has to stay valid until Context() first runs.
PropertyReader::PropertyReader(const Json& block, ContextMaker context, Resolver resolver)
    : m_block(block), m_contextMaker(std::move(context)), m_resolver(std::move(resolver)) {}

const std::string& PropertyReader::Context() const {
    if (m_contextMaker) {
        // The maker runs once at most: its text is kept and the maker dropped, so later calls
        // return the stored string. Both members are mutable because const getters reach this
        // point when they log.
        m_context = m_contextMaker();
        m_contextMaker = nullptr;
    }
    return m_context;
}

bool PropertyReader::Has(std::string_view key) const { return Raw(key) != nullptr; }

// The pointer aims into the block itself, so it is valid only while the document lives unchanged.
// A key holding an explicit null yields a non-null pointer, which is why Has reports it as
// present. A block that is not an object acts as if it had no keys.
const PropertyReader::Json* PropertyReader::Raw(std::string_view key) const {
    if (!m_block.is_object()) return nullptr;
    auto it = m_block.find(key);
    return it == m_block.end() ? nullptr : &*it;
}

void PropertyReader::WrongShape(std::string_view key, const char* expected) const {
    Log::Warning(Context() + ": property \"" + std::string(key) + "\" should be " + expected);
}

bool PropertyReader::GetBool(std::string_view key, bool fallback) const {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    // Whole numbers serve as flags too: 0 is false and any other integer true. A fraction such as
    // 1.0 is a float in JSON and ends in the warning below.
    if (v->is_number_integer()) return v->get<long long>() != 0;
    WrongShape(key, "true or false");
    return fallback;
}

int PropertyReader::GetInt(std::string_view key, int fallback) const {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (v->is_number_integer()) return v->get<int>();
    // The cast drops the fraction instead of rounding, so 2.9 gives 2 and -2.9 gives -2.
    if (v->is_number_float()) return static_cast<int>(v->get<double>());
    WrongShape(key, "a number");
    return fallback;
}

float PropertyReader::GetFloat(std::string_view key, float fallback) const {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (v->is_number()) return v->get<float>();
    WrongShape(key, "a number");
    return fallback;
}

std::string PropertyReader::GetString(std::string_view key, const std::string& fallback) const {
    const Json* v = Raw(key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    WrongShape(key, "a text");
    return fallback;
}

// Only a value that is not a list is logged. Entries that are not texts are skipped silently, so
// the result can be shorter than the list and its positions need not match: ["a", 5, "b"] gives
// "a", "b".
std::vector<std::string> PropertyReader::GetStrings(std::string_view key) const {
    std::vector<std::string> out;
    const Json* v = Raw(key);
    if (!v) return out;
    if (!v->is_array()) {
        WrongShape(key, "a list of texts");
        return out;
    }
    for (const Json& item : *v)
        if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

namespace {
// Demands exactly N numbers; a longer list fails just as a shorter one does. On failure `out` may
// already be partly written, so callers use it only after a true result.
template <int N>
bool ReadNumbers(const nlohmann::ordered_json& v, float* out) {
    if (!v.is_array() || v.size() != N) return false;
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}
}  // namespace

glm::vec2 PropertyReader::GetVec2(std::string_view key, glm::vec2 fallback) const {
    const Json* v = Raw(key);
    if (!v) return fallback;
    float f[2];
    if (ReadNumbers<2>(*v, f)) return {f[0], f[1]};
    WrongShape(key, "[x, y]");
    return fallback;
}

glm::vec3 PropertyReader::GetVec3(std::string_view key, glm::vec3 fallback) const {
    const Json* v = Raw(key);
    if (!v) return fallback;
    float f[3];
    if (ReadNumbers<3>(*v, f)) return {f[0], f[1], f[2]};
    WrongShape(key, "[x, y, z]");
    return fallback;
}

glm::vec4 PropertyReader::GetVec4(std::string_view key, glm::vec4 fallback) const {
    const Json* v = Raw(key);
    if (!v) return fallback;
    float f[4];
    if (ReadNumbers<4>(*v, f)) return {f[0], f[1], f[2], f[3]};
    WrongShape(key, "[x, y, z, w]");
    return fallback;
}

// Writes `out` only on success and logs nothing itself, leaving the message to the caller. Three
// numbers get alpha 1. A three-entry list with a bad entry falls through to the four-number test,
// which rejects it on size.
bool PropertyReader::ParseColor(const Json& value, glm::vec4& out) {
    if (value.is_array()) {
        float f[4] = {1, 1, 1, 1};
        if (value.size() == 3 && ReadNumbers<3>(value, f)) {
            out = {f[0], f[1], f[2], 1.0f};
            return true;
        }
        if (ReadNumbers<4>(value, f)) {
            out = {f[0], f[1], f[2], f[3]};
            return true;
        }
        return false;
    }
    if (!value.is_string()) return false;
    const std::string s = value.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Each pass reads the two digits of channel i, starting at position 1 + 2i. Seven characters
    // give three passes and leave alpha at its preset 1; nine give a fourth pass that fills it.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = s[1 + i * 2 + k];
            int d = (ch >= '0' && ch <= '9') ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        // Maps 0..255 onto 0..1. In "#FF8000" the pair "80" becomes 8 * 16 + 0 = 128, so the
        // colour is about (1, 0.502, 0, 1).
        c[i] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

glm::vec4 PropertyReader::GetColor(std::string_view key, glm::vec4 fallback) const {
    const Json* v = Raw(key);
    if (!v) return fallback;
    glm::vec4 c;
    if (ParseColor(*v, c)) return c;
    WrongShape(key, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
    return fallback;
}

Object* PropertyReader::GetReference(std::string_view key) const {
    const Json* v = Raw(key);
    // An explicit null counts as a deliberate "no reference" and stays silent, like a missing key.
    // A text that resolves to nothing is logged below.
    if (!v || v->is_null()) return nullptr;
    if (!v->is_string()) {
        WrongShape(key, "a reference path");
        return nullptr;
    }
    Object* target = Resolve(v->get<std::string>());
    if (!target) Log::Warning(Context() + ": reference \"" + std::string(key) + "\" names nothing: " + v->get<std::string>());
    return target;
}

std::vector<PropertyReader> PropertyReader::GetList(std::string_view key) const {
    std::vector<PropertyReader> out;
    const Json* v = Raw(key);
    if (!v || v->is_null()) return out;
    if (!v->is_array()) {
        WrongShape(key, "a list of blocks");
        return out;
    }
    out.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        // Built eagerly because the child reader keeps it as plain text. It nests: entry 2 of
        // "items" inside context "Panel" reads "Panel.items[2]". The index counts skipped entries
        // as well, so it matches the position in the file.
        const std::string context = Context() + "." + std::string(key) + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_object()) {
            Log::Warning(context + " should be a block");
            continue;
        }
        out.emplace_back((*v)[i], context, m_resolver);
    }
    return out;
}

Object* PropertyReader::Resolve(const std::string& reference) const {
    // Calling an empty std::function throws, so a reader made without a resolver answers null
    // instead.
    return m_resolver ? m_resolver(reference) : nullptr;
}

}  // namespace engine
