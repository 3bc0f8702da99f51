// Rows that keep the order of their document and can be found by key.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace Kavro {

template <class Key, class Row>
class TemplateTable {
public:
    // False, and nothing added, when the key is taken.
    bool Add(const Key& key, Row row) {
        if (!_indexByKey.emplace(key, _rows.size()).second) return false;
        _rows.push_back(std::move(row));
        return true;
    }

    const Row* Find(const auto& key) const {
        const auto found = _indexByKey.find(key);
        return found == _indexByKey.end() ? nullptr : &_rows[found->second];
    }

    const std::vector<Row>& Rows() const { return _rows; }
    auto begin() const { return _rows.begin(); }
    auto end() const { return _rows.end(); }

private:
    std::vector<Row> _rows;
    std::map<Key, std::size_t, std::less<>> _indexByKey;
};

}  // namespace Kavro
