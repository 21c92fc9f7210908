#pragma once
// Text fields: a box of laid-out text in registered fonts, drawn like any
// display object (and into bitmaps with BitmapData::draw).
//
// Layout: the text starts 2 pixels inside the box on every side (the
// gutter); lines break at "\n" and "\r" (a "\r\n" pair is one break) and,
// with word wrap, at the last space that keeps the line within the box
// width less 4 (a word longer than that breaks between characters).
// Every character carries a format; alignment and leading are taken from
// the first character of each paragraph; a justified line that word wrap
// ended is widened to the box by its spaces. Glyphs are drawn monochrome at
// whole-pixel positions. Indices count bytes of the UTF-8 text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Display.h"

namespace platform {

class Font;

/// The alignments a text format can name.
namespace TextFormatAlign {
inline constexpr const char* LEFT = "left";
inline constexpr const char* CENTER = "center";
inline constexpr const char* RIGHT = "right";
inline constexpr const char* JUSTIFY = "justify";
}  // namespace TextFormatAlign

/// Character and paragraph settings; an unset field leaves the text's own.
struct TextFormat {
    TextFormat() = default;
    explicit TextFormat(std::optional<std::string> font, std::optional<int> size = std::nullopt,
                        std::optional<int> color = std::nullopt, std::optional<bool> bold = std::nullopt,
                        std::optional<bool> italic = std::nullopt, std::optional<bool> underline = std::nullopt,
                        std::optional<std::string> url = std::nullopt, std::optional<std::string> target = std::nullopt,
                        std::optional<std::string> align = std::nullopt, std::optional<int> leftMargin = std::nullopt,
                        std::optional<int> rightMargin = std::nullopt, std::optional<int> indent = std::nullopt,
                        std::optional<int> leading = std::nullopt);

    std::optional<std::string> font;  ///< a registered font name
    std::optional<int> size;          ///< pixels
    std::optional<int> color;         ///< 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<std::string> align;  ///< a TextFormatAlign value
    std::optional<int> leftMargin;
    std::optional<int> rightMargin;
    std::optional<int> indent;
    std::optional<int> blockIndent;
    std::optional<int> leading;  ///< extra pixels between lines
    std::optional<double> letterSpacing;
    std::optional<bool> kerning;
    std::optional<bool> bullet;

    /// Takes every field that is set in other.
    void merge(const TextFormat& other);
    /// Keeps only the fields that equal other's (the common format of a range).
    void intersect(const TextFormat& other);
    bool operator==(const TextFormat& other) const = default;
    /// The member names, in declaration order.
    static const std::vector<std::string>& memberNames();
};

class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;

    const std::string& get_text() const { return text_; }
    /// Replaces the text; every character takes the default format.
    void set_text(const std::string& value);
    /// Adds text at the end in the format of the last character.
    void appendText(const std::string& value);
    int get_length() const { return int(text_.size()); }

    /// The box size (not a scale, unlike other display objects).
    double get_width() const { return width_; }
    void set_width(double value);
    double get_height() const { return height_; }
    void set_height(double value);

    /// Size of the laid-out text, without the gutter.
    double get_textWidth() const;
    double get_textHeight() const;
    int get_numLines() const;

    bool get_wordWrap() const { return wordWrap_; }
    void set_wordWrap(bool value);
    bool get_multiline() const { return multiline_; }
    void set_multiline(bool value) { multiline_ = value; }
    /// Whether the user may select the text with the mouse. A left drag over
    /// a selectable field selects the characters between the press and the
    /// pointer, across lines too; a click without a drag, or a left press
    /// anywhere else, clears the selection; Ctrl+C copies the selected text
    /// to the clipboard (System::setClipboard). The selection is drawn on a
    /// blue highlight behind the glyphs. An unselectable field takes no part:
    /// presses on it still reach it and bubble on. Made unselectable, a
    /// field drops its selection and the focus.
    bool get_selectable() const { return selectable_; }
    void set_selectable(bool value);
    /// The selected characters are [selectionBeginIndex, selectionEndIndex);
    /// the two are equal when nothing is selected.
    int get_selectionBeginIndex() const { return selectionBegin_; }
    int get_selectionEndIndex() const { return selectionEnd_; }
    /// Selects the characters between the two indices (either order, clamped to the text).
    void setSelection(int beginIndex, int endIndex);
    std::string get_selectedText() const;
    /// The box of the character at charIndex in the field's coordinates, as
    /// it is drawn; null for an index outside the text or a line break.
    std::optional<Rectangle> getCharBoundaries(int charIndex) const;
    bool takesFocus() const override { return selectable_; }
    /// Whether the field draws with embedded font outlines (all fonts here are).
    bool embedFonts = false;

    /// The format new text takes (copied: later changes to the caller's object do not reach the field).
    const TextFormat& get_defaultTextFormat() const { return defaultFormat_; }
    void set_defaultTextFormat(const TextFormat& format);
    /// Applies the set fields of format to [beginIndex, endIndex): the whole
    /// text when beginIndex is -1, one character when only endIndex is -1.
    /// Indices are clamped to the text.
    void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
    /// The fields common to the characters of the range (same index rules).
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;

    int get_textColor() const;
    /// Colours the whole text and the default format.
    void set_textColor(int value);

    Rectangle contentBounds() const override;
    void renderContent(BitmapData& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                       const Rectangle* clip, bool smoothing) const override;

    /// The field's picture at its box size (null for an empty box); kept until the field changes.
    const BitmapData* picture() const;

private:
    struct Run {
        int begin;
        int end;
        TextFormat format;  ///< every field that layout reads is set
    };
    struct Line {
        int begin;
        int end;    ///< the line's characters, the break excluded
        int top;    ///< pixels from the box's top
        int width;  ///< pixels, trailing spaces excluded
        int ascent;
        int descent;
        int leading;
        std::string align;
        bool wrapped;  ///< ended by word wrap, not by a line break or the text's end
        int spaces;    ///< spaces before the last visible character
    };

    void invalidate();
    void layout() const;
    /// Walks a line's characters at the pen positions they are drawn at
    /// (alignment and justification included).
    template <class Fn>
    void placeLine(const Line& line, Fn&& fn) const;
    /// The character boundary nearest to a point in the field's coordinates.
    int caretIndexAt(double x, double y) const;
    /// Mouse and keyboard handling of a selectable field.
    void onMouseDown(const MouseEvent& event);
    void dragTo(double stageX, double stageY);
    void endDrag();
    void onFocusIn();
    void onFocusOut();
    void stopListening(ListenerId& id, const char* type);
    void splitAt(int index);
    void mergeRuns();
    const Run& runAt(int index) const;
    TextFormat resolved(const TextFormat& f) const;

    std::string text_;
    std::vector<Run> runs_;
    TextFormat defaultFormat_;
    double width_ = 100;
    double height_ = 100;
    bool wordWrap_ = false;
    bool multiline_ = false;
    bool selectable_ = true;
    int selectionBegin_ = 0;
    int selectionEnd_ = 0;
    /// Where the drag in progress began (a character boundary).
    int anchor_ = 0;
    bool dragging_ = false;
    /// The stage whose mouse moves and releases a drag follows and whose
    /// keys the focused field reads, and those listeners.
    std::weak_ptr<DisplayObject> listenedStage_;
    ListenerId moveListener_ = 0, upListener_ = 0, keyListener_ = 0;

    mutable bool laidOut_ = false;
    mutable bool drawn_ = false;
    mutable std::vector<Line> lines_;
    mutable int textWidth_ = 0;
    mutable int textHeight_ = 0;
    mutable std::unique_ptr<BitmapData> picture_;
};

}  // namespace platform
