#pragma once
// A picture of a string: an image whose source bitmap is drawn by a platform
// text field whenever the text or a format setting changes.
//
// Plain text is drawn white and coloured by the image's tint. Rich text is a
// string with tagged runs ("<name>run</name>"): the tags are stripped and
// each run takes the style registered under its tag's name; the base colour
// is then carried by the format and the tint carries only the alpha. The
// closing tag's name is not compared with the opening one, and a run may not
// contain any of ( ? : < / ) -- such a run keeps its tags in the text
// (vornik/graphics/StyleTags.h scans them).

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextField.h"
#include "vornik/Reflect.h"
#include "vornik/graphics/Image.h"

namespace vornik::graphics {

/// A record of named values kept in the order they were first set: the
/// options of a text, or the members of a style.
class TextOptions : public NamedValues {
public:
    using NamedValues::NamedValues;
};

/// What a style is given as: a text format (kept as the very object) or a
/// record of text-format members.
struct StyleType {
    std::shared_ptr<platform::TextFormat> format;

    StyleType(std::shared_ptr<platform::TextFormat> f) : format(std::move(f)) {}
    StyleType(const platform::TextFormat& f) : format(std::make_shared<platform::TextFormat>(f)) {}
    StyleType(const TextOptions& object) : format(fromDynamic(object)) {}

    static std::shared_ptr<platform::TextFormat> fromTextFormat(std::shared_ptr<platform::TextFormat> f) { return f; }
    static std::shared_ptr<platform::TextFormat> toTextformat(const StyleType& s) { return s.format; }
    /// A format with the record's fields, all others unset. Throws
    /// "\"name\" is not a TextFormat property" for the first field a text
    /// format does not have.
    static std::shared_ptr<platform::TextFormat> fromDynamic(const TextOptions& object);
    static std::shared_ptr<platform::TextFormat> fromTextOptions(const TextOptions& object) {
        return fromDynamic(object);
    }
};

class Text : public Image {
public:
    /// options: any of font (asset name), size, align, color, resizable,
    /// wordWrap, leading; the missing ones are written into the caller's
    /// record with their defaults. A width or height of 0 measures the text.
    /// Throws "Font not found: <name>" when no font has that asset name.
    explicit Text(const std::string& text = "", double x = 0, double y = 0, int width = 0, int height = 0,
                  TextOptions* options = nullptr);
    explicit Text(const std::string& text, double x, double y, int width, int height, TextOptions&& options)
        : Text(text, x, y, width, height, &options) {}
    ~Text() override;

    /// When set, the box grows to hold the laid-out text; it never shrinks.
    bool resizable = true;
    /// Size of the laid-out text plus the field's gutter, from the last layout.
    int textWidth = 0;
    int textHeight = 0;

    virtual void addStyle(const std::string& tagName, const StyleType& params);
    /// Strips the tags of the rich text and applies the styles.
    virtual void matchStyles();
    /// Lays the text out again and redraws the source and the buffer.
    virtual void updateTextBuffer();
    virtual const std::string& get_text() const { return _text; }
    virtual std::string set_text(const std::string& value);
    /// The rich text, or the plain text while there is none.
    virtual std::string get_richText() const { return _richText ? *_richText : _text; }
    /// Null returns the text to plain mode.
    virtual std::optional<std::string> set_richText(const std::optional<std::string>& value);
    /// The text's own member, else the field's, else the format's; nothing when none has a value.
    virtual MemberValue getTextProperty(const std::string& name) const;
    /// Writes the text's own member, else the field's, else the format's
    /// (then redraws); false when none of them has it.
    virtual bool setTextProperty(const std::string& name, const MemberValue& value);
    /// Takes a font asset name; returns (and keeps) the platform font name.
    virtual std::string set_font(const std::string& value);
    virtual int set_size(int value);
    virtual std::string set_align(const std::string& value);
    virtual int set_leading(int value);
    virtual bool set_wordWrap(bool value);

    /// The platform font name last set through set_font (none before).
    const std::optional<std::string>& get_font() const { return font_; }
    int get_size() const { return size_; }
    const std::optional<std::string>& get_align() const { return align_; }
    int get_leading() const { return leading_; }
    bool get_wordWrap() const { return wordWrap_; }

    void destroy() override;
    void updateColorTransform() override;
    /// The picture mirrors the current text: the mirror is drawn again on every flip and redraw.
    bool set_flipped(bool value) override;
    int get_width() const override { return _width; }
    int get_height() const override { return _height; }

    const platform::TextField& field() const { return *_field; }
    const platform::TextFormat& format() const { return *_format; }

    std::string classPath() const override { return "com.vornik.graphics.Text"; }
    const MemberTable& members() const override;

private:
    /// While flipped (software path) the text is drawn into _flip and _source
    /// shows its mirror: draws that mirror again.
    void mirrorText();

    std::optional<std::string> font_;
    int size_ = 0;
    std::optional<std::string> align_;
    int leading_ = 0;
    bool wordWrap_ = false;
    int _width = 0;
    int _height = 0;
    std::string _text;
    std::optional<std::string> _richText;
    std::shared_ptr<platform::TextField> _field;
    std::shared_ptr<platform::TextFormat> _format;
    std::map<std::string, std::shared_ptr<platform::TextFormat>> _styles;
};

}  // namespace vornik::graphics
