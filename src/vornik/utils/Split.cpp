/*
 * The text is scanned for each separator, starting from the end of the previous one; the pieces
 * are views into the text and live only as long as its storage.
 */
#include "vornik/utils/Split.h"

namespace vornik::utils {

std::vector<std::string_view> split(std::string_view text, std::string_view sep) {
    std::vector<std::string_view> parts;
    if (sep.empty()) {
        for (size_t i = 0; i < text.size(); ++i) parts.push_back(text.substr(i, 1));
        return parts;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        // Adjacent or trailing separators give empty pieces: "a,,b," split by "," gives "a", "",
        // "b", "".
        start = at + sep.size();
    }
}

}  // namespace vornik::utils
