#pragma once
// Internal to the tile-map reader: the parsed document and the element access
// its readers use. Missing required attributes and elements, and any other
// fault an element has, become TmxErrors that name the document, the line
// and the element.

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vornik/tmx/TmxError.h"

namespace vornik::tmx::detail {

/// A parsed document with what its errors need: its name and its text.
class Document {
public:
    /// Parses text as XML; throws TmxError when it is too large or not well-formed.
    Document(std::string_view text, std::string name);

    const pugi::xml_document& xml() const { return xml_; }
    /// The start of every error about this document: "TmxMap - name, line 12: ".
    std::string where(std::ptrdiff_t offset) const;
    /// The first child element of the document with that name; throws when there is none.
    pugi::xml_node root(const char* name) const;

    /// Cells still allowed in the data of the document's layers (limits::DATA_CELLS).
    mutable int64_t cellsLeft = limits::DATA_CELLS;

private:
    std::string text_;
    std::string name_;
    pugi::xml_document xml_;
};

/// An element of a document, read by the value rules of tile-map documents.
class Element {
public:
    Element(pugi::xml_node node, const Document& document) : node_(node), document_(&document) {}

    pugi::xml_node node() const { return node_; }
    const Document& document() const { return *document_; }

    /// Throws a TmxError: where the element stands, then "<name> " and what.
    [[noreturn]] void fail(const std::string& what) const;

    bool has(const char* attribute) const { return bool(node_.attribute(attribute)); }
    std::optional<std::string_view> attribute(const char* name) const;
    /// The attribute's text; throws naming the element and the attribute when absent.
    std::string_view required(const char* attribute) const;
    std::string text(const char* attribute, std::string_view fallback) const;
    /// Integers: "0x" hexadecimal or decimal after optional white space and
    /// sign, trailing characters ignored, no number 0, saturated at the int range.
    int integer(const char* attribute) const;
    int integer(const char* attribute, int fallback) const;
    /// A size that must be at least 1 (required).
    int size(const char* attribute) const;
    /// A leading decimal floating-point number, NaN when there is none; no locale.
    double real(const char* attribute, double fallback) const;
    /// True only for the exact text "1".
    bool flag(const char* attribute, bool fallback) const;

    std::optional<Element> child(const char* name) const;
    Element requiredChild(const char* name) const;
    /// Calls f(Element) for every child element of that name, in document order.
    template <class F>
    void forEach(const char* name, F&& f) const {
        for (pugi::xml_node c = node_.child(name); c; c = c.next_sibling(name)) f(Element(c, *document_));
    }

    /// The element's text content when that is its only content: text alone,
    /// or one CDATA section framed by blank text. Throws when it is empty or more than text.
    std::string_view data() const;

private:
    pugi::xml_node node_;
    const Document* document_;
};

/// A leading decimal floating-point number of text, NaN when there is none.
double parseReal(std::string_view text);
/// A cell of csv or tile-element data: the integer rule, kept as an unsigned
/// 32-bit pattern (negative values wrap, larger ones saturate), flag bits masked.
int parseGid(std::string_view text);

}  // namespace vornik::tmx::detail
