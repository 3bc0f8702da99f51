// A small map that keeps insertion order, for tables whose order reaches a file, a request or a random draw.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Kavro {

// Spelt like the standard maps. Look-ups are linear, and inserting or erasing invalidates references.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) : _entries(entries) {}

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    void clear() { _entries.clear(); }

    template <class K>
    iterator find(const K& key) {
        return begin() + IndexOf(key);
    }

    template <class K>
    const_iterator find(const K& key) const {
        return begin() + IndexOf(key);
    }

    template <class K>
    bool contains(const K& key) const {
        return IndexOf(key) < size();
    }

    template <class K>
    Value& at(const K& key) {
        return _entries.at(IndexOf(key)).second;
    }

    template <class K>
    const Value& at(const K& key) const {
        return _entries.at(IndexOf(key)).second;
    }

    Value& operator[](const Key& key) {
        const auto found = find(key);
        return found != end() ? found->second : _entries.emplace_back(key, Value()).second;
    }

    // Leaves an entry that is already there as it is; the flag tells whether the new one went in.
    std::pair<iterator, bool> emplace(Key key, Value value) {
        if (const auto found = find(key); found != end()) return {found, false};
        return {_entries.emplace(end(), std::move(key), std::move(value)), true};
    }

    iterator erase(const_iterator position) { return _entries.erase(position); }

    std::size_t erase(const Key& key) {
        const auto found = find(key);
        if (found == end()) return 0;

        _entries.erase(found);
        return 1;
    }

    bool operator==(const OrderedMap&) const = default;

private:
    template <class K>
    std::size_t IndexOf(const K& key) const {
        std::size_t index = 0;
        while (index < _entries.size() && !(_entries[index].first == key)) ++index;
        return index;
    }

    std::vector<value_type> _entries;
};

}  // namespace Kavro
