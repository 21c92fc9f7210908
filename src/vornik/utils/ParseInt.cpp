/*
 * tryParseInt does all the reading in two branches, hexadecimal after a 0x prefix and signed
 * decimal, and parseInt turns its empty result into 0.
 */
#include "vornik/utils/ParseInt.h"

#include <cstdint>
#include <limits>

namespace vornik::utils {

int parseInt(std::string_view text) { return tryParseInt(text).value_or(0); }

std::optional<int> tryParseInt(std::string_view text) {
    size_t i = 0;
    // The hex branch accepts no leading space or sign, so " 0x10" goes to the decimal branch,
    // reads the 0 and stops at the x, giving 0.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        uint32_t value = 0;
        const size_t start = 2;
        for (i = start; i < text.size(); ++i) {
            const char ch = text[i];
            int digit;
            if (ch >= '0' && ch <= '9') digit = ch - '0';
            else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
            else break;
            // Bits shifted past 32 are lost, so "0x100000001" gives 1.
            value = (value << 4) | uint32_t(digit);
        }
        if (i == start) return std::nullopt;
        return int32_t(value);
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    // The limit is 2^31, one above the int maximum, so "-2147483648" reaches the int minimum
    // exactly; clamping inside the loop keeps long digit runs from overflowing.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    const size_t start = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) value = limit;
    }
    if (i == start) return std::nullopt;
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return int(value);
}

}  // namespace vornik::utils
