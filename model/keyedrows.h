#pragma once
// Tables whose row k holds the facts of the enumerator of value k: the ring
// table, the format table. Plain C++.

#include <cstddef>

namespace kaleido {

// Whether row k of `rows` has `key` k, for a static_assert beside the table.
template <typename Rows, typename Key>
constexpr bool rowsInKeyOrder(const Rows& rows, Key(Rows::value_type::*key)) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (static_cast<std::size_t>(rows[k].*key) != k) {
            return false;
        }
    }
    return true;
}

// The row of `key`; the first for a value outside the enumeration.
template <typename Rows, typename Key>
constexpr const typename Rows::value_type& rowOf(const Rows& rows, Key key) {
    const auto k = static_cast<std::size_t>(key);
    return k < rows.size() ? rows[k] : rows[0];
}

} // namespace kaleido
