#pragma once

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// A map from integer keys to values that iterates in the order keys were first added.
//
// Stored records keep the order their entries were made in (levels in the order they were
// unlocked), and that order is part of what is written, so a sorted or hashed map will not do
// alone: the entries stay in order and a hashed index finds them, since a stored record may hold
// many thousands.
template <class V>
class OrderedIntMap {
public:
    using Entry = std::pair<int, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    bool Contains(int key) const { return m_index.count(key) != 0; }
    V* Find(int key) {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    const V* Find(int key) const { return const_cast<OrderedIntMap*>(this)->Find(key); }

    // Adds key at the end; false, and nothing changed, when the key is already there.
    bool Add(int key, V value) {
        if (!m_index.try_emplace(key, m_entries.size()).second) return false;
        m_entries.emplace_back(key, std::move(value));
        return true;
    }
    // The value under key; a default value is added at the end when the key is new.
    V& operator[](int key) {
        if (V* value = Find(key)) return *value;
        m_index.emplace(key, m_entries.size());
        return m_entries.emplace_back(key, V{}).second;
    }
    bool Remove(int key) {
        const auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
        m_index.clear();
        for (std::size_t i = 0; i < m_entries.size(); ++i) m_index.emplace(m_entries[i].first, i);
        return true;
    }
    void Clear() {
        m_entries.clear();
        m_index.clear();
    }
    void Reserve(std::size_t count) {
        m_entries.reserve(count);
        m_index.reserve(count);
    }

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Empty() const { return m_entries.empty(); }
    // Keys are not to be changed through these; the pairs are exposed for range-for.
    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    bool operator==(const OrderedIntMap& other) const { return m_entries == other.m_entries; }

    // The compact JSON text of the map, byte for byte what to_json and dump() give, in time
    // proportional to its size (a JSON object with ordered members finds each name by a walk).
    std::string ToJsonText() const {
        std::string text = "{";
        for (const auto& [key, value] : m_entries) {
            if (text.size() > 1) text += ',';
            text += '"';
            text += std::to_string(key);
            text += "\":";
            text += nlohmann::ordered_json(value).dump();
        }
        text += '}';
        return text;
    }

    // The map a stored text holds, as from_json would read it from the parsed text, without ever
    // holding the whole record as one JSON object: each member is read into a value as soon as it
    // ends and dropped from the object. Throws what parsing or from_json throws.
    static OrderedIntMap FromJsonText(const std::string& text) {
        OrderedIntMap read;
        bool topIsObject = false;
        std::string name;
        const nlohmann::ordered_json::parser_callback_t member =
            [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
                using Event = nlohmann::ordered_json::parse_event_t;
                if (depth == 0) {
                    if (event == Event::object_start) topIsObject = true;
                    return true;
                }
                if (!topIsObject)
                    throw std::invalid_argument("expected an object of numbered members, found another value");
                if (depth != 1) return true;
                if (event == Event::key) {
                    name = parsed.template get<std::string>();
                    return true;
                }
                if (event != Event::value && event != Event::object_end && event != Event::array_end) return true;
                // A name met twice keeps its first place and its last value, as a parsed object does.
                read[ParseKey(name)] = parsed.template get<V>();
                return false;
            };
        const nlohmann::ordered_json top = nlohmann::ordered_json::parse(text, member);
        if (!top.is_object())
            throw std::invalid_argument(std::string("expected an object of numbered members, found ") + top.type_name());
        return read;
    }

    static int ParseKey(const std::string& name) {
        int key = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), key);
        if (name.empty() || error != std::errc() || end != name.data() + name.size())
            throw std::invalid_argument("member name \"" + name + "\" is not a 32-bit integer");
        return key;
    }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<int, std::size_t> m_index;  // key -> place in m_entries
};

// Written as an object whose member names are the keys in decimal, in map order.
template <class V>
void to_json(nlohmann::ordered_json& json, const OrderedIntMap<V>& map) {
    json = nlohmann::ordered_json::object();
    // The keys are unique already: appended straight, without the object's walk for each name.
    auto& members = static_cast<nlohmann::ordered_json::object_t::Container&>(json.get_ref<nlohmann::ordered_json::object_t&>());
    members.reserve(static_cast<std::size_t>(map.Count()));
    for (const auto& [key, value] : map) members.emplace_back(std::to_string(key), value);
}

// Members are added in text order, so the order survives a round trip. A member name that is not
// a decimal integer makes the whole text unreadable (std::invalid_argument).
template <class V>
void from_json(const nlohmann::ordered_json& json, OrderedIntMap<V>& map) {
    if (!json.is_object())
        throw std::invalid_argument(std::string("expected an object of numbered members, found ") + json.type_name());
    OrderedIntMap<V> read;
    read.Reserve(json.size());
    for (auto it = json.begin(); it != json.end(); ++it)
        read.Add(OrderedIntMap<V>::ParseKey(it.key()), it.value().template get<V>());
    map = std::move(read);
}

}  // namespace game
