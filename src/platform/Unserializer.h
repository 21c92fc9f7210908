#pragma once
// Reader of the platform's serialized text format, for the forms that asset
// manifests are written in: lists, records, strings, string references and
// null. Every other form is reported as an invalid character.
//
//   a ... h     list of values; "u" and a count inside stands for absent elements
//   o k v ... g record of key/value pairs (keys are strings)
//   yN:text     string of N encoded bytes ("+" is a space, "%XX" a byte)
//   RN          the N-th string decoded so far, again
//   n           null

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SerialField;

struct SerialValue {
    enum class Kind { NONE, STRING, LIST, RECORD };
    Kind kind = Kind::NONE;
    /// STRING: the decoded text, one copy shared by every reference to it.
    std::shared_ptr<const std::string> string;
    std::vector<SerialValue> items;   ///< LIST
    std::vector<SerialField> fields;  ///< RECORD, in the written order

    /// A STRING's text; empty for every other kind.
    const std::string& text() const;
    /// A record's field (the last one of that name), or null.
    const SerialValue* field(std::string_view name) const;
};

/// One key/value pair of a record.
struct SerialField {
    std::string key;
    SerialValue value;
};

/// The most a value may decode to by default (see unserialize).
inline constexpr std::size_t SERIAL_DECODED_LIMIT = std::size_t(16) << 20;

/// Decodes the value at the start of `text`; what follows it is ignored.
/// Throws std::runtime_error with the format's messages: "Invalid string
/// length", "Invalid string reference", "Invalid object key", "Invalid
/// object", "Invalid char C at position P" (C escaped as \xHH when it is no
/// printable character). A value that decodes to more than `limit` bytes,
/// counting every string as often as it is written or referred to, every
/// key, and each value's own record, is refused: "Serialized value decodes
/// to more than N bytes".
SerialValue unserialize(std::string_view text, std::size_t limit = SERIAL_DECODED_LIMIT);

/// The decoding of a string's encoded bytes: "+" becomes a space, "%" and
/// two hexadecimal digits one byte (a character that is no digit counts as
/// 0, a missing one too), a final "%" is dropped.
std::string decodeSerialString(std::string_view encoded);

}  // namespace platform
