/*
 * Builds a picture of a string whose pixels come from a platform text field. The constructor fills
 * in missing options, creates the field and its base format, and allocates the first bitmap. On
 * the hardware path it also makes an atlas region. Nearly every change stores its value into
 * _format or _field and then runs updateTextBuffer, the one layout-and-redraw path. In rich mode,
 * updateTextBuffer hands the tagged string to matchStyles, which uses the StyleTags scanners to
 * strip the tags and apply the styles registered by addStyle. Reads and writes by name go to the
 * Text's own members first, then the field, then the format.
 */
#include "vornik/graphics/Text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Font.h"
#include "platform/geom.h"
#include "vornik/Numbers.h"
#include "vornik/VNK.h"
#include "vornik/graphics/MemberAccess.h"
#include "vornik/graphics/StyleTags.h"
#include "vornik/graphics/atlas/Atlas.h"
#include "vornik/graphics/atlas/AtlasRegion.h"

namespace vornik::graphics {

using platform::TextField;
using platform::TextFormat;

namespace {

// A bool counts as itself, an int when nonzero, and a string when non-empty. A double needs the
// NaN test because NaN != 0 holds. Any other alternative, such as nothing, counts as false.
bool truthy(const MemberValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    if (const int* i = std::get_if<int>(&v)) return *i != 0;
    if (const double* d = std::get_if<double>(&v)) return *d != 0 && !std::isnan(*d);
    if (const std::string* s = std::get_if<std::string>(&v)) return !s->empty();
    return false;
}

// On failure, including NaN, out keeps what it held. Callers therefore pre-load it with a default,
// as the constructor does with optSize = 16.
bool toInt(const MemberValue& v, int& out) {
    double d = 0;
    if (!member::number(v, d) || std::isnan(d)) return false;
    out = vornik::toInt(d);
    return true;
}

// Null for every alternative but a string. A number given as a font name therefore reaches
// fetchFont as an empty name.
const std::string* toText(const MemberValue& v) { return std::get_if<std::string>(&v); }

/// Limits a text box to what one bitmap can hold: a larger text shows what fits.
void fitToBitmap(int& width, int& height) {
    using platform::BitmapData;
    // Each side is first forced into [1, MAX_SIDE], so a requested width of 0 becomes 1 and the
    // division below never divides by zero. The product is taken in 64 bits so two large sides
    // cannot overflow int. The integer division leaves width * height at or below MAX_PIXELS.
    width = std::clamp(width, 1, BitmapData::MAX_SIDE);
    height = std::clamp(height, 1, BitmapData::MAX_SIDE);
    if (int64_t(width) * height > BitmapData::MAX_PIXELS) height = int(BitmapData::MAX_PIXELS / width);
}

/// The font of an asset name (the asset store serves the program's built-in fonts first).
std::shared_ptr<platform::Font> fetchFont(const std::string& assetName) {
    // A null font from the asset store becomes an exception, so no caller ever holds a null font.
    if (auto f = platform::Assets::getFont(assetName)) return f;
    throw std::runtime_error("Font not found: " + assetName);
}

// Text-format members by name. An unset member reads as nothing; writing
// nothing unsets it.
template <class T>
MemberValue optionalValue(const std::optional<T>& o) {
    // An unset optional reads as monostate, which getTextProperty treats as "no value here".
    if (!o) return std::monostate{};
    return MemberValue(*o);
}

/// Calls visit(name, member) on each member of a text format, in order, until one returns true.
template <class Format, class Visit>
bool visitFormat(Format& f, Visit&& visit) {
    // The || chain short-circuits, so the walk stops at the first member the callback accepts. One
    // template serves const reads and mutable writes with the same name list. Each member keeps
    // its own optional type, so the generic lambdas below pick the matching assign overload.
    return visit("font", f.font) || visit("size", f.size) || visit("color", f.color) || visit("bold", f.bold) ||
           visit("italic", f.italic) || visit("underline", f.underline) || visit("url", f.url) ||
           visit("target", f.target) || visit("align", f.align) || visit("leftMargin", f.leftMargin) ||
           visit("rightMargin", f.rightMargin) || visit("indent", f.indent) || visit("blockIndent", f.blockIndent) ||
           visit("leading", f.leading) || visit("letterSpacing", f.letterSpacing) || visit("kerning", f.kerning) ||
           visit("bullet", f.bullet);
}

// True as soon as the name matches, even for an unset member; out is then monostate.
bool formatGet(const TextFormat& f, std::string_view name, MemberValue& out) {
    return visitFormat(f,
                       [&](std::string_view n, const auto& m) { return n == name && (out = optionalValue(m), true); });
}

// Each overload follows the same rules: monostate unsets the member and succeeds, and a value of
// the wrong kind returns false and leaves the member as it was.
bool assign(std::optional<std::string>& m, const MemberValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return m.reset(), true;
    const std::string* s = toText(v);
    return s && (m = *s, true);
}
// Any numeric value is accepted here and converted through vornik::toInt; NaN is refused.
bool assign(std::optional<int>& m, const MemberValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return m.reset(), true;
    int i = 0;
    return toInt(v, i) && (m = i, true);
}
// Unlike the int overload, NaN is not refused here.
bool assign(std::optional<double>& m, const MemberValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return m.reset(), true;
    double d = 0;
    return member::number(v, d) && (m = d, true);
}
// Only a real bool is taken; the numbers 0 and 1 are refused.
bool assign(std::optional<bool>& m, const MemberValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return m.reset(), true;
    const bool* b = std::get_if<bool>(&v);
    return b && (m = *b, true);
}

// False both for an unknown name and for a known one whose value assign refuses; after a refusal
// the walk goes on but no later name can match.
bool formatSet(TextFormat& f, std::string_view name, const MemberValue& v) {
    return visitFormat(f, [&](std::string_view n, auto& m) { return n == name && assign(m, v); });
}

// Text-field members by name.
bool fieldGet(const TextField& f, std::string_view name, MemberValue& out) {
    // textWidth, textHeight, length and numLines can be read here but fieldSet has no case for
    // them. A write to those names falls through to the format and fails there.
    if (name == "text") return out = f.get_text(), true;
    if (name == "width") return out = f.get_width(), true;
    if (name == "height") return out = f.get_height(), true;
    if (name == "textWidth") return out = f.get_textWidth(), true;
    if (name == "textHeight") return out = f.get_textHeight(), true;
    if (name == "wordWrap") return out = f.get_wordWrap(), true;
    if (name == "multiline") return out = f.get_multiline(), true;
    if (name == "selectable") return out = f.get_selectable(), true;
    if (name == "embedFonts") return out = f.embedFonts, true;
    if (name == "textColor") return out = f.get_textColor(), true;
    if (name == "length") return out = f.get_length(), true;
    if (name == "numLines") return out = f.get_numLines(), true;
    if (name == "x") return out = f.get_x(), true;
    if (name == "y") return out = f.get_y(), true;
    if (name == "alpha") return out = f.alpha, true;
    if (name == "visible") return out = f.visible, true;
    if (name == "name") return out = f.name, true;
    return false;
}

bool fieldSet(TextField& f, std::string_view name, const MemberValue& v) {
    // d and b are prepared once for all branches. b is null unless v holds a bool, so boolean
    // members refuse numeric values.
    double d = 0;
    const bool* b = std::get_if<bool>(&v);
    if (name == "text") {
        const std::string* s = toText(v);
        return s && (f.set_text(*s), true);
    }
    if (name == "width") return member::number(v, d) && (f.set_width(d), true);
    if (name == "height") return member::number(v, d) && (f.set_height(d), true);
    if (name == "wordWrap") return b && (f.set_wordWrap(*b), true);
    if (name == "multiline") return b && (f.set_multiline(*b), true);
    if (name == "selectable") return b && (f.set_selectable(*b), true);
    if (name == "embedFonts") return b && (f.embedFonts = *b, true);
    // A fractional colour is truncated by int(d).
    if (name == "textColor") return member::number(v, d) && (f.set_textColor(int(d)), true);
    if (name == "x") return member::number(v, d) && (f.set_x(d), true);
    if (name == "y") return member::number(v, d) && (f.set_y(d), true);
    if (name == "alpha") return member::number(v, d) && (f.alpha = d, true);
    if (name == "visible") return b && (f.visible = *b, true);
    if (name == "name") {
        const std::string* s = toText(v);
        return s && (f.name = *s, true);
    }
    return false;
}

}  // namespace

// ----------------------------------------------------------------- StyleType

std::shared_ptr<TextFormat> StyleType::fromDynamic(const TextOptions& object) {
    // A name is checked against the format's member list before it is written, so the first
    // unknown name throws. A known name whose value assign refuses just leaves that member unset,
    // because formatSet's result is not checked.
    auto format = std::make_shared<TextFormat>();
    const auto& names = TextFormat::memberNames();
    for (const auto& [name, value] : object.fields()) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            throw std::runtime_error("\"" + name + "\" is not a TextFormat property");
        formatSet(*format, name, value);
    }
    return format;
}

// ---------------------------------------------------------------------- Text

Text::Text(const std::string& text, double x, double y, int width, int height, TextOptions* options) {
    // Without a caller record, the defaults go into this local one and the reads below see them
    // all the same.
    resizable = true;
    TextOptions local;
    TextOptions& o = options ? *options : local;
    if (!o.has("font")) o.set("font", VNK::defaultFont);
    if (!o.has("size")) o.set("size", 16);
    if (!o.has("align")) o.set("align", std::string(platform::TextFormatAlign::LEFT));
    if (!o.has("color")) o.set("color", 0xFFFFFF);
    if (!o.has("resizable")) o.set("resizable", true);
    if (!o.has("wordWrap")) o.set("wordWrap", false);
    if (!o.has("leading")) o.set("leading", 0);

    const std::string* fontAsset = toText(*o.get("font"));
    auto font = fetchFont(fontAsset ? *fontAsset : std::string());
    // These locals hold the fallbacks used when an option is present but not numeric, since toInt
    // then leaves them untouched.
    int optSize = 16, optColor = 0xFFFFFF, optLeading = 0;
    toInt(*o.get("size"), optSize);
    toInt(*o.get("color"), optColor);
    toInt(*o.get("leading"), optLeading);

    // The base format starts white whatever the colour option says. The option goes through
    // set_color after the first layout, and in plain mode updateTextBuffer forces white again
    // anyway.
    _format = std::make_shared<TextFormat>(font->fontName, optSize, 0xFFFFFF);
    // An align option that is not a string leaves the format's alignment as constructed.
    assign(_format->align, *o.get("align"));
    _format->leading = optLeading;

    _field = std::make_shared<TextField>();
    _field->set_wordWrap(truthy(*o.get("wordWrap")));
    // The default format is installed before the text, so the text is laid out in the chosen font
    // and size.
    _field->set_defaultTextFormat(*_format);
    _text = text;
    _field->set_text(text);
    _field->set_selectable(false);

    // This replaces the provisional true set above with the option's value.
    resizable = truthy(*o.get("resizable"));

    // A zero size is measured from the laid-out text plus a 4-pixel gutter. For example, a text
    // 37.5 wide gives int(41.5) = 41.
    _width = width != 0 ? width : int(_field->get_textWidth() + 4);
    _height = height != 0 ? height : int(_field->get_textHeight() + 4);
    fitToBitmap(_width, _height);

    auto bitmap = VNK::createBitmap(_width, _height, true);
    // blit stays true while construct runs. Afterwards it is true only in buffer render mode, and
    // updateTextBuffer tests !blit to decide whether the atlas region must be reloaded.
    blit = true;
    if (VNK::renderMode == RenderMode::HARDWARE) {
        // The hardware path draws the source through a texture of its own.
        _source = bitmap;
        _sourceRect = bitmap->rect();
        _region = atlas::Atlas::loadImageAsRegion(bitmap);
        construct(nullptr, nullptr);
    } else {
        ImageType source = ImageType::fromBitmapData(bitmap);
        construct(&source, nullptr);
    }
    blit = VNK::renderMode == RenderMode::BUFFER;

    // The first layout uses the constructor's format. set_size then lays out again unless the size
    // is unchanged.
    updateTextBuffer();
    set_size(optSize);
    set_color(optColor);
    set_x(x);
    set_y(y);
}

Text::~Text() {
    // The texture of the hardware path leaves the atlas pool with the text.
    if (_region) _region->destroy();
}

// The redraw pipeline runs in a fixed order: format, measure, grow the box, pick or reallocate the
// bitmap, draw the field, mirror, refresh the buffer, clip the region.
void Text::updateTextBuffer() {
    if (!_richText) {
        // Plain text is always drawn white so that the image tint alone gives it its colour.
        _format->color = 0xFFFFFF;
        _field->setTextFormat(*_format);
    } else {
        // In rich mode, the base colour lives in the format so that styled runs can override it.
        _format->color = _color;
        matchStyles();
    }

    // The text is measured at the box width so wrapping happens at the box edge, then the field is
    // narrowed to the text before the height is read. With ceil, a width of 37.2 gives ceil(41.2)
    // = 42.
    _field->set_width(_width);
    textWidth = int(std::ceil(_field->get_textWidth() + 4));
    _field->set_width(textWidth);
    textHeight = int(std::ceil(_field->get_textHeight() + 4));
    _field->set_height(textHeight);

    // The box only ever grows, and only while resizable is set.
    if (resizable && (textWidth > _width || textHeight > _height)) {
        if (textWidth > _width) _width = textWidth;
        if (textHeight > _height) _height = textHeight;
        fitToBitmap(_width, _height);
    }

    // The text bitmap: _source, or _flip while _source shows its mirror. It
    // only grows, up to the largest bitmap.
    std::shared_ptr<platform::BitmapData>& drawn = _flipped && _flip ? _flip : _source;
    // Each side is the larger of the current bitmap and the box. A 200x50 bitmap with a 120x80 box
    // becomes 200x80.
    int w = std::max(drawn ? drawn->width() : 0, _width);
    int h = std::max(drawn ? drawn->height() : 0, _height);
    fitToBitmap(w, h);
    // A new bitmap means a new buffer. Off the blit path the atlas texture must also be rebuilt
    // from _source, even when the text was drawn into _flip.
    if (!drawn || w != drawn->width() || h != drawn->height()) {
        drawn = VNK::createBitmap(w, h, true);
        _sourceRect = drawn->rect();
        createBuffer();
        if (!blit) {
            if (_region) _region->destroy();
            _region = atlas::Atlas::loadImageAsRegion(_source);
        }
    } else {
        // A reused bitmap is cleared to transparent first, so no earlier text shows through.
        drawn->fillRect(_sourceRect, 0);
    }

    // Setting the field to the box size makes the draw cover the box, not the measured text.
    _field->set_width(_width);
    _field->set_height(_height);
    drawn->draw(*_field, nullptr, nullptr, platform::BlendMode::NORMAL, nullptr, false);
    // &drawn == &_flip means the text went into _flip, so _source must get its fresh mirror.
    if (&drawn == &_flip) mirrorText();
    updateBuffer();
    // After a grow or a reload, the region is cut back to the box.
    if (!blit && _region && (_region->rect().width != _width || _region->rect().height != _height)) {
        // The hardware path shows the current box, not the whole source.
        _region = _region->clip(platform::Rectangle(0, 0, _width, _height));
    }
}

bool Text::set_flipped(bool value) {
    // An unchanged value skips the swap, which would otherwise mirror twice.
    if (value == _flipped) return value;
    _flipped = value;
    // Only the blit path with a source swaps bitmaps. Turning on puts the text into _flip and
    // mirrors it into _source. Turning off swaps back, so _source again holds the unmirrored text
    // and nothing has to be drawn.
    if (blit && _source) {
        // The text bitmap and its mirror swap roles.
        std::swap(_source, _flip);
        if (value) mirrorText();
        updateBuffer();
    }
    return value;
}

void Text::mirrorText() {
    // _source is reallocated when missing or of another size than _flip; otherwise it is only
    // cleared before the mirror is drawn over it.
    if (!_source || _source->width() != _flip->width() || _source->height() != _flip->height())
        _source = VNK::createBitmap(_flip->width(), _flip->height(), true);
    else _source->fillRect(_source->rect(), 0);
    drawMirrored(*_flip, *_source);
}

void Text::matchStyles() {
    // The field shows one pass of tag stripping (outer pairs of nested tags
    // stay); the styles go where the stripping loop finds their runs.
    _field->set_text(styletags::replaceOnce(*_richText));
    // The whole field is reset to the base format first, so a run whose tag has no registered
    // style keeps the base look.
    _field->setTextFormat(*_format);
    styletags::Stripped stripped = styletags::stripAll(*_richText);
    for (const styletags::StyledRun& run : stripped.runs) {
        auto it = _styles.find(run.tag);
        if (it != _styles.end()) _field->setTextFormat(*it->second, run.begin, run.end);
    }
    // _text becomes the fully stripped text. With nested tags this can differ from what the field
    // shows.
    _text = std::move(stripped.text);
}

// Plain mode uses the image's own tint.
void Text::updateColorTransform() {
    if (!_richText) {
        Image::updateColorTransform();
        return;
    }
    // In rich mode the tint carries only alpha, since colour is baked into the format.
    if (_alpha == 1) {
        _tint = nullptr;
    } else {
        _tint = &_colorTransform;
        _colorTransform = platform::ColorTransform(1, 1, 1, _alpha);
    }
    // A colour change in rich mode means drawing the text again. If the format already has _color,
    // refreshing the buffer is enough.
    if (_format->color && *_format->color == _color) updateBuffer();
    else updateTextBuffer();
}

std::string Text::set_text(const std::string& value) {
    // Plain text that is unchanged returns at once; in rich mode the write always goes through.
    if (value == _text && !_richText) return value;
    _text = value;
    _field->set_text(value);
    // Rich mode hands off to updateColorTransform, which redraws the layout only when the base
    // colour changed.
    if (!_richText) updateTextBuffer();
    else updateColorTransform();
    return value;
}

std::optional<std::string> Text::set_richText(const std::optional<std::string>& value) {
    if (value == _richText) return value;
    const bool wasPlain = !_richText;
    _richText = value;
    // An empty rich text also empties the plain text and the field.
    if (value && value->empty()) {
        _text.clear();
        _field->set_text("");
    }
    if (wasPlain && value) {
        // Entering rich mode: the colour moves from the tint into the format.
        _format->color = 0xFFFFFF;
        // The colour channels return to 1 so the tint no longer colours the text, which is now
        // coloured through the format.
        _red = _green = _blue = 1;
        if (_alpha == 1) {
            _tint = nullptr;
        } else {
            _tint = &_colorTransform;
            _colorTransform = platform::ColorTransform(1, 1, 1, _alpha);
        }
        // Always lay the rich text out, whatever the colour.
        updateTextBuffer();
    } else if (!wasPlain && !value) {
        // Leaving rich mode: the colour goes back into the tint.
        storeChannels();
        updateTextBuffer();
        Image::updateColorTransform();
    } else {
        // Changing one rich text to another, or one plain state to another, only needs a new
        // layout.
        updateTextBuffer();
    }
    return value;
}

void Text::addStyle(const std::string& tagName, const StyleType& params) {
    // A tag name already registered is replaced. A style without a format becomes an empty one,
    // with every member unset.
    _styles[tagName] = params.format ? params.format : std::make_shared<TextFormat>();
    // Styles only show in rich mode, so plain text needs no redraw.
    if (_richText) updateTextBuffer();
}

std::string Text::set_font(const std::string& value) {
    // font_ holds the platform font name. An asset name is only skipped when it equals that name;
    // otherwise the font is fetched again.
    if (font_ && value == *font_) return value;
    // An unknown font throws here, before anything has been changed.
    auto f = fetchFont(value);
    font_ = f->fontName;
    _format->font = f->fontName;
    updateTextBuffer();
    return f->fontName;
}

int Text::set_size(int value) {
    // Each of these setters skips equal values, then writes the format or the field and lays the
    // text out again.
    if (value == size_) return value;
    size_ = value;
    _format->size = value;
    updateTextBuffer();
    return value;
}

int Text::set_leading(int value) {
    if (value == leading_) return value;
    leading_ = value;
    _format->leading = value;
    updateTextBuffer();
    return value;
}

std::string Text::set_align(const std::string& value) {
    if (align_ && value == *align_) return value;
    align_ = value;
    _format->align = value;
    updateTextBuffer();
    return value;
}

bool Text::set_wordWrap(bool value) {
    if (value == wordWrap_) return value;
    wordWrap_ = value;
    _field->set_wordWrap(value);
    updateTextBuffer();
    return value;
}

MemberValue Text::getTextProperty(const std::string& name) const {
    // A name found with an empty value falls through to the next layer. For example, an unset
    // format member reads as nothing.
    MemberValue v;
    if (getMember(name, v, true) && !std::holds_alternative<std::monostate>(v)) return v;
    if (fieldGet(*_field, name, v) && !std::holds_alternative<std::monostate>(v)) return v;
    if (formatGet(*_format, name, v) && !std::holds_alternative<std::monostate>(v)) return v;
    return std::monostate{};
}

bool Text::setTextProperty(const std::string& name, const MemberValue& value) {
    // A write that fails (no such member, a value it cannot take, or a
    // setter that throws) moves on to the field, then to the format.
    try {
        // Only field and format writes need the explicit redraw below; the Text's own setters
        // redraw on their own.
        if (setMember(name, value, true)) return true;
    } catch (const std::exception&) {
    }
    if (fieldSet(*_field, name, value) || formatSet(*_format, name, value)) {
        updateTextBuffer();
        return true;
    }
    return false;
}

void Text::destroy() {
    // Reset after destroy so the destructor does not destroy the same region a second time.
    if (_region) _region->destroy();
    _region.reset();
}

const MemberTable& Text::members() const {
    using M = Members<Text>;
    // The table is built once and shared by every Text. It extends Image's table with the text
    // members and exposes the field, format and styles as objects.
    static const MemberTable table = Image::members().with({
        M::field("resizable", &Text::resizable),
        M::field("textWidth", &Text::textWidth),
        M::field("textHeight", &Text::textHeight),
        M::property("font", &Text::get_font, &Text::set_font, &Text::font_),
        M::property("size", &Text::get_size, &Text::set_size, &Text::size_),
        M::property("align", &Text::get_align, &Text::set_align, &Text::align_),
        M::property("leading", &Text::get_leading, &Text::set_leading, &Text::leading_),
        M::property("wordWrap", &Text::get_wordWrap, &Text::set_wordWrap, &Text::wordWrap_),
        M::field("_width", &Text::_width),
        M::field("_height", &Text::_height),
        M::field("_text", &Text::_text),
        M::field("_richText", &Text::_richText),
        M::object("_field", &Text::_field),
        M::object("_format", &Text::_format),
        M::object("_styles", &Text::_styles),
        M::property("text", &Text::get_text, &Text::set_text, &Text::_text),
        M::property("richText", &Text::get_richText, &Text::set_richText),
    });
    return table;
}

}  // namespace vornik::graphics
