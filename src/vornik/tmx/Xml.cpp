/*
 * Wraps a pugixml document and its nodes so that each read of the tile-map format either yields a
 * value or throws TmxError naming the document, the line and the element. Document keeps its own
 * copy of the text so it can count lines up to a parse offset. Element pairs a node with its
 * Document and offers required and defaulted readers for attributes, children and text content.
 * parseReal and parseGid turn attribute text into numbers.
 */
#include "vornik/tmx/Xml.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "vornik/utils/ParseInt.h"

namespace vornik::tmx::detail {

namespace {

bool isBlank(std::string_view s) {
    // Blank here excludes vertical tab and form feed, which isSpace counts.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

Document::Document(std::string_view text, std::string name) : name_(std::move(name)) {
    // The size limit is checked before the text is copied or parsed; where(-1) leaves the line
    // out.
    if (text.size() > limits::DOCUMENT_BYTES)
        throw TmxError(where(-1) + "the document is " + std::to_string(text.size()) +
                       " bytes long, more than the limit of " + std::to_string(limits::DOCUMENT_BYTES));
    // The kept copy is what where counts newlines in.
    text_.assign(text);
    const pugi::xml_parse_result result = xml_.load_buffer(text_.data(), text_.size());
    if (!result)
        throw TmxError(where(result.offset) + "the document is not well-formed XML (" + result.description() + ")");
}

std::string Document::where(std::ptrdiff_t offset) const {
    std::string s = "TmxMap - ";
    if (!name_.empty()) s += name_ + (offset >= 0 ? ", " : ": ");
    if (offset >= 0) {
        // An offset past the end is clamped to the text size.
        const auto end = text_.begin() + std::min<std::ptrdiff_t>(offset, std::ptrdiff_t(text_.size()));
        s += "line " + std::to_string(1 + std::count(text_.begin(), end, '\n')) + ": ";
    }
    return s;
}

pugi::xml_node Document::root(const char* name) const {
    pugi::xml_node node = xml_.child(name);
    if (!node) throw TmxError(where(-1) + "the document has no <" + name + "> element");
    return node;
}

void Element::fail(const std::string& what) const {
    // Messages read as the element's name and then what, e.g. "<map> has width 0; it must be at
    // least 1".
    throw TmxError(document_->where(node_.offset_debug()) + "<" + node_.name() + "> " + what);
}

std::optional<std::string_view> Element::attribute(const char* name) const {
    const pugi::xml_attribute a = node_.attribute(name);
    // An attribute that is present but empty yields an empty view, not nothing.
    if (!a) return std::nullopt;
    return std::string_view(a.value());
}

std::string_view Element::required(const char* name) const {
    const auto value = attribute(name);
    if (!value) fail(std::string("is missing the attribute \"") + name + "\"");
    return *value;
}

std::string Element::text(const char* name, std::string_view fallback) const {
    return std::string(attribute(name).value_or(fallback));
}

// A missing attribute throws before any parsing.
int Element::integer(const char* name) const { return utils::parseInt(required(name)); }

int Element::integer(const char* name, int fallback) const {
    const auto value = attribute(name);
    return value ? utils::parseInt(*value) : fallback;
}

// Zero and negative values throw, for counts and dimensions that must be at least 1.
int Element::size(const char* name) const {
    const int value = integer(name);
    if (value <= 0) fail(std::string("has ") + name + " " + std::to_string(value) + "; it must be at least 1");
    return value;
}

double Element::real(const char* name, double fallback) const {
    const auto value = attribute(name);
    return value ? parseReal(*value) : fallback;
}

bool Element::flag(const char* name, bool fallback) const {
    const auto value = attribute(name);
    // Only the exact text "1" is true, so "true" reads as false.
    return value ? *value == "1" : fallback;
}

std::optional<Element> Element::child(const char* name) const {
    const pugi::xml_node c = node_.child(name);
    if (!c) return std::nullopt;
    return Element(c, *document_);
}

Element Element::requiredChild(const char* name) const {
    const auto c = child(name);
    if (!c) fail(std::string("is missing the element <") + name + ">");
    return *c;
}

std::string_view Element::data() const {
    std::optional<std::string_view> content;
    bool hasCdata = false;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
        const std::string_view value = c.value();
        // Blank text around a section, such as indentation, is skipped; any other child, a second
        // piece of text or anything after a CDATA section throws.
        if (c.type() == pugi::node_pcdata && isBlank(value)) continue;
        const bool isText = c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata;
        if (!isText || content || hasCdata) fail("must hold only text or one CDATA section");
        hasCdata = c.type() == pugi::node_cdata;
        content = value;
    }
    // An element with no text, or with only blank CDATA, throws.
    if (!content || isBlank(*content)) fail("holds no data");
    return *content;
}

double parseReal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    // The '+' is skipped before start, since from_chars accepts a leading '-' but not '+'.
    if (i < text.size() && text[i] == '+') ++i;
    const size_t start = i;
    if (i < text.size() && text[i] == '-') ++i;
    double value = std::numeric_limits<double>::quiet_NaN();
    // Only a decimal number counts, not "inf" or "nan" spelled out.
    if (i == text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return value;
    std::from_chars(text.data() + start, text.data() + text.size(), value, std::chars_format::general);
    return value;
}

int parseGid(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return gidOf(uint32_t(utils::parseInt(text)));
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr int64_t most = int64_t(std::numeric_limits<uint32_t>::max());
    int64_t value = 0;
    // The value is capped at one above the unsigned 32-bit maximum at each digit, so long digit
    // runs cannot overflow; reading stops at the first non-digit.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), most + 1);
    // A negative value is capped at 2^31 before negating and then wraps in the uint32_t cast, so
    // "-1" reaches gidOf as 4294967295 and "-3000000000" as 2147483648.
    if (negative) value = -std::min<int64_t>(value, int64_t(1) << 31);
    // A positive value past the maximum is clamped to 4294967295.
    return gidOf(uint32_t(std::min(value, most)));
}

}  // namespace vornik::tmx::detail
