/*
 * Keeps a map from names to regions of one atlas data, and fills it from a texture-packer XML
 * document. Loading reads the asset's text, parses it with pugixml, and turns the root's imagePath
 * into atlas data. It then walks the root's child elements in order, reading each one's name and
 * rectangle and passing them to defineRegion, which has the atlas data create the region and
 * stores it under that name. Every failure while loading throws a runtime_error whose message
 * names the document.
 */
#include "vornik/graphics/atlas/TextureAtlas.h"

#include <pugixml.hpp>

#include <optional>
#include <stdexcept>

#include "platform/Assets.h"
#include "vornik/utils/ParseInt.h"

namespace vornik::graphics::atlas {

std::shared_ptr<AtlasRegion> TextureAtlas::getRegion(const std::string& name) const {
    auto it = _regions.find(name);
    // An unknown name throws instead of returning null, so a returned pointer always comes from
    // the map.
    if (it == _regions.end()) throw std::runtime_error("Region has not been defined yet \"" + name + "\".");
    return it->second;
}

std::shared_ptr<AtlasRegion> TextureAtlas::defineRegion(const std::string& name, const platform::Rectangle& rect,
                                                        const platform::Point*) {
    auto region = _data->createRegion(rect);
    // Redefining a name replaces the map entry; a region pointer the caller already holds is not
    // changed.
    _regions[name] = region;
    return region;
}

namespace {

// Always throws, and [[noreturn]] lets callers go on as if the check passed, as required does when
// it dereferences *v.
[[noreturn]] void fail(const std::string& file, const std::string& what) {
    throw std::runtime_error("Texture atlas \"" + file + "\": " + what);
}

/// The integer of an attribute, or nothing when the element has no such attribute.
std::optional<int> number(const std::string& file, const pugi::xml_node& element, int index, const char* name) {
    const pugi::xml_attribute a = element.attribute(name);
    if (!a) return std::nullopt;
    const std::optional<int> v = utils::tryParseInt(a.value());
    // An attribute that is present but does not parse throws instead of counting as absent, so
    // only a missing attribute gives nullopt.
    if (!v) fail(file, "region " + std::to_string(index) + " has a malformed \"" + name + "\" (\"" + a.value() + "\")");
    return v;
}

int required(const std::string& file, const pugi::xml_node& element, int index, const char* name) {
    const std::optional<int> v = number(file, element, index, name);
    if (!v) fail(file, "region " + std::to_string(index) + " has no \"" + name + "\"");
    return *v;
}

}  // namespace

std::shared_ptr<TextureAtlas> TextureAtlas::loadTexturePacker(const std::string& file) {
    const std::optional<std::string> text = platform::Assets::getText(file);
    if (!text) fail(file, "the document cannot be read");
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size());
    if (!parsed) fail(file, std::string("the document is not valid XML (") + parsed.description() + ")");
    const pugi::xml_node root = doc.document_element();
    if (!root) fail(file, "the document has no root element");
    const pugi::xml_attribute imagePath = root.attribute("imagePath");
    if (!imagePath) fail(file, "the root has no \"imagePath\"");
    auto data = AtlasData::getAtlasDataByName(imagePath.value(), true);
    if (!data) fail(file, std::string("the image \"") + imagePath.value() + "\" cannot be loaded");

    auto atlas = std::make_shared<TextureAtlas>(data);
    // Declared outside the loop so that a region without w or h keeps the previous region's size:
    // ship at w=16 h=16, then shot with no w or h, gives shot a 16x16 rectangle at (16, 0).
    platform::Rectangle rect;
    // Counts elements only: it numbers regions in error messages from 0 and picks the first
    // region, which must give its size.
    int index = 0;
    for (const pugi::xml_node& element : root.children()) {
        // Text, comments and other non-element children are skipped without advancing index.
        if (element.type() != pugi::node_element) continue;
        const pugi::xml_attribute n = element.attribute("n");
        if (!n) fail(file, "region " + std::to_string(index) + " has no \"n\"");
        rect.x = required(file, element, index, "x");
        rect.y = required(file, element, index, "y");
        // A size left out repeats the previous region's; the first region must give it.
        const std::optional<int> w =
            index == 0 ? required(file, element, index, "w") : number(file, element, index, "w");
        const std::optional<int> h =
            index == 0 ? required(file, element, index, "h") : number(file, element, index, "h");
        if (w) rect.width = *w;
        if (h) rect.height = *h;
        auto region = atlas->defineRegion(n.value(), rect);
        // Only the exact value "y" sets rotation; any other value leaves rotated false.
        if (std::string_view(element.attribute("r").value()) == "y") region->rotated = true;
        ++index;
    }
    return atlas;
}

const MemberTable& TextureAtlas::members() const {
    using M = Members<TextureAtlas>;
    static const MemberTable table = Atlas::members().with({M::object("_regions", &TextureAtlas::_regions)});
    return table;
}

}  // namespace vornik::graphics::atlas
