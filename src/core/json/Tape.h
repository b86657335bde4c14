#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace lorvan::json::detail {

enum class Kind : std::uint8_t { Null, False, True, Integer, Decimal, String, Array, Object };

// One decoded value, laid out in document order: a container is followed by its children
// (for an object: key, value, key, value, ...).
// String, Integer, Decimal: first = offset into Tape::text, second = length in bytes.
// Array, Object: first = number of elements or members, second = index just past the last descendant.
struct Node {
    Kind kind;
    std::uint32_t first;
    std::uint32_t second;
};

// Everything a decoded document owns: the flat node list and the JSON text (a copy, or the
// caller's buffer handed over) in which every string has been unescaped in place. Nodes point into that copy: a string
// at its unescaped UTF-8, a number at its literal as written (so no number is ever out of range).
struct Tape {
    std::vector<Node> nodes;
    QByteArray text;
};

// Index of the value that follows the one at `index`, skipping a container's descendants.
inline std::uint32_t nextIndex(const Tape &tape, std::uint32_t index)
{
    const Node &at = tape.nodes[index];
    return at.kind == Kind::Array || at.kind == Kind::Object ? at.second : index + 1;
}

} // namespace lorvan::json::detail
