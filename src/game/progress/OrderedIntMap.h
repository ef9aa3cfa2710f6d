#pragma once

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game {

// A map from integer keys to values that iterates in the order keys were first added.
//
// Stored records keep the order their entries were made in (levels in the order they were
// unlocked), and that order is part of what is written, so a sorted or hashed map will not do.
// Lookups walk the entries: these maps hold a few hundred entries at most.
template <class V>
class OrderedIntMap {
public:
    using Entry = std::pair<int, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    bool Contains(int key) const { return Find(key) != nullptr; }
    V* Find(int key) {
        for (auto& entry : m_entries)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    const V* Find(int key) const { return const_cast<OrderedIntMap*>(this)->Find(key); }

    // Adds key at the end; false, and nothing changed, when the key is already there.
    bool Add(int key, V value) {
        if (Contains(key)) return false;
        m_entries.emplace_back(key, std::move(value));
        return true;
    }
    // The value under key; a default value is added at the end when the key is new.
    V& operator[](int key) {
        if (V* value = Find(key)) return *value;
        return m_entries.emplace_back(key, V{}).second;
    }
    bool Remove(int key) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->first != key) continue;
            m_entries.erase(it);
            return true;
        }
        return false;
    }
    void Clear() { m_entries.clear(); }

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Empty() const { return m_entries.empty(); }
    // Keys are not to be changed through these; the pairs are exposed for range-for.
    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    bool operator==(const OrderedIntMap&) const = default;

private:
    std::vector<Entry> m_entries;
};

// Written as an object whose member names are the keys in decimal, in map order.
template <class V>
void to_json(nlohmann::ordered_json& json, const OrderedIntMap<V>& map) {
    json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map) json[std::to_string(key)] = value;
}

// Members are added in text order, so the order survives a round trip. A member name that is not
// a decimal integer makes the whole text unreadable (std::invalid_argument).
template <class V>
void from_json(const nlohmann::ordered_json& json, OrderedIntMap<V>& map) {
    if (!json.is_object())
        throw std::invalid_argument(std::string("expected an object of numbered members, found ") + json.type_name());
    OrderedIntMap<V> read;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& name = it.key();
        int key = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), key);
        if (name.empty() || error != std::errc() || end != name.data() + name.size())
            throw std::invalid_argument("member name \"" + name + "\" is not a 32-bit integer");
        read.Add(key, it.value().template get<V>());
    }
    map = std::move(read);
}

}  // namespace game
