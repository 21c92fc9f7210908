/*
 * Decodes serialized text into SerialValue trees. A one-letter tag starts each value: 'n' none,
 * 'y' a length-prefixed percent-encoded string, 'R' a reference to an earlier decoded string, 'a'
 * a list closed by 'h', and 'o' a record of key/value pairs closed by 'g'. One Reader walks the
 * text with a single position and recurses for nested values. It refuses nesting beyond kMaxDepth
 * and charges every decoded value and string against a byte limit. Every failure throws
 * std::runtime_error.
 */
#include "platform/Unserializer.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {

/// Nesting deeper than this is refused rather than risking the stack.
constexpr int kMaxDepth = 256;

// A character that is not a hex digit reads as 0, so "%G1" decodes to byte 1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

class Reader {
public:
    Reader(std::string_view text, std::size_t limit) : text_(text), left_(limit), limit_(limit) {}

    // Each value costs sizeof(SerialValue) against the limit, even a bare 'n'. The default case
    // never returns, because invalidChar throws.
    SerialValue value(int depth = 0) {
        if (depth > kMaxDepth) throw std::runtime_error("Serialized value nested too deeply");
        const std::size_t start = pos_;
        // At the end of the text, the error names no character, only the position.
        if (pos_ >= text_.size()) invalidChar(start);
        spend(sizeof(SerialValue));
        switch (text_[pos_++]) {
            case 'n': return {};
            case 'y': return string();
            case 'R': {
                const int64_t n = digits();
                // References index the strings in the order they were first decoded, so "R0"
                // repeats the first 'y' string. Each reference is charged at the string's full
                // length again.
                if (n < 0 || n >= int64_t(strings_.size())) throw std::runtime_error("Invalid string reference");
                return stringValue(strings_[std::size_t(n)]);
            }
            case 'a': return list(depth);
            case 'o': return record(depth);
            default: invalidChar(start);
        }
    }

private:
    // A printable ASCII byte is shown as itself and any other byte as \xHH; for example, a newline
    // appears as "\x0A".
    [[noreturn]] void invalidChar(std::size_t at) const {
        std::string c;
        if (at < text_.size()) {
            const unsigned char byte = static_cast<unsigned char>(text_[at]);
            if (byte >= 0x20 && byte < 0x7F) {
                c = char(byte);
            } else {
                static constexpr char hex[] = "0123456789ABCDEF";
                c = {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
            }
        }
        throw std::runtime_error("Invalid char " + c + " at position " + std::to_string(at));
    }

    /// Counts bytes of the decoded value against the limit.
    void spend(std::size_t bytes) {
        if (bytes > left_)
            throw std::runtime_error("Serialized value decodes to more than " + std::to_string(limit_) + " bytes");
        left_ -= bytes;
    }

    /// A string value over shared text, counted at its full length.
    SerialValue stringValue(std::shared_ptr<const std::string> text) {
        spend(text->size());
        SerialValue v;
        v.kind = SerialValue::Kind::STRING;
        v.string = std::move(text);
        return v;
    }

    /// An optional "-" first, then decimal digits up to the first other
    /// character (not consumed); no digits read as 0. Saturates far beyond
    /// any length the text can hold.
    int64_t digits() {
        const std::size_t first = pos_;
        bool negative = false;
        int64_t k = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '-' && pos_ == first) {
                negative = true;
            } else if (c >= '0' && c <= '9') {
                // Growth stops once the value reaches 2^40, which avoids overflow; any further
                // digits are still consumed.
                if (k < (int64_t(1) << 40)) k = k * 10 + (c - '0');
            } else {
                break;
            }
            ++pos_;
        }
        return negative ? -k : k;
    }

    SerialValue string() {
        const int64_t len = digits();
        // A ':' must follow the length, with at least len bytes after it; "y3:abc" reads "abc" and
        // leaves pos_ just past the "c".
        if (pos_ >= text_.size() || text_[pos_] != ':' || len < 0 || int64_t(text_.size() - pos_ - 1) < len)
            throw std::runtime_error("Invalid string length");
        ++pos_;
        // The decoded string is shared between the returned value and strings_, so later
        // references reuse it without copying.
        auto decoded = std::make_shared<const std::string>(decodeSerialString(text_.substr(pos_, std::size_t(len))));
        pos_ += std::size_t(len);
        strings_.push_back(decoded);
        return stringValue(std::move(decoded));
    }

    SerialValue list(int depth) {
        SerialValue v;
        v.kind = SerialValue::Kind::LIST;
        while (true) {
            // If a list runs to the end of the text without 'h', the value call below throws.
            if (pos_ < text_.size() && text_[pos_] == 'h') {
                ++pos_;
                return v;
            }
            if (pos_ < text_.size() && text_[pos_] == 'u') {
                ++pos_;
                // A run of absent elements is kept as one: readers stop at the first.
                if (digits() > 0) v.items.emplace_back();
                continue;
            }
            v.items.push_back(value(depth + 1));
        }
    }

    SerialValue record(int depth) {
        SerialValue v;
        v.kind = SerialValue::Kind::RECORD;
        while (true) {
            if (pos_ >= text_.size()) throw std::runtime_error("Invalid object");
            if (text_[pos_] == 'g') {
                ++pos_;
                return v;
            }
            SerialValue key = value(depth + 1);
            // A 'n' key is refused; a list or record key is read and then dropped.
            if (key.kind == SerialValue::Kind::NONE) throw std::runtime_error("Invalid object key");
            SerialValue field = value(depth + 1);
            // A key that is a list or a record names no field a reader looks for.
            if (key.kind == SerialValue::Kind::STRING) {
                // The key is charged again here because its text is copied into the field.
                spend(key.text().size());
                v.fields.push_back({key.text(), std::move(field)});
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t left_;
    const std::size_t limit_;
    std::vector<std::shared_ptr<const std::string>> strings_;
};

}  // namespace

const std::string& SerialValue::text() const {
    static const std::string empty;
    return string ? *string : empty;
}

// The search runs from the back, so when a key is repeated, its last value wins.
const SerialValue* SerialValue::field(std::string_view name) const {
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->key == name) return &it->value;
    return nullptr;
}

// Text after the first complete value is not read.
SerialValue unserialize(std::string_view text, std::size_t limit) { return Reader(text, limit).value(); }

std::string decodeSerialString(std::string_view encoded) {
    std::string out;
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 1 >= encoded.size()) break;  // a final "%" is dropped
            const int high = hexDigit(encoded[i + 1]);
            // A "%" with one character after it uses that digit as the high nibble and 0 as the
            // low one, so "%4" gives 0x40.
            const int low = i + 2 < encoded.size() ? hexDigit(encoded[i + 2]) : 0;
            out += char(high * 16 + low);
            // This skips the two hex digits; at the text's end it can step past the size, which
            // ends the loop.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace platform
