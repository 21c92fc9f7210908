/*
 * Keeps a field's text as UTF-8 bytes with a sorted, gap-free list of styled runs, and draws it.
 * set_text, appendText and setTextFormat edit the text and runs and call invalidate, which clears
 * the laidOut_ and drawn_ flags. layout() rebuilds lines_ lazily from the runs, walk() measures
 * characters with their fonts, and placeLine() turns a line's alignment into pen positions. Hit
 * testing, the selection highlight and glyph drawing all go through placeLine. picture() redraws
 * the cached bitmap only when drawn_ is clear. Drag and copy listeners sit on the stage, tracked
 * by id and by a weak reference to that stage, and are removed when the drag ends, focus leaves or
 * the field is destroyed.
 */
#include "platform/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/Font.h"
#include "platform/Lib.h"

namespace platform {

// ---------------------------------------------------------------- TextFormat

TextFormat::TextFormat(std::optional<std::string> font_, std::optional<int> size_, std::optional<int> color_,
                       std::optional<bool> bold_, std::optional<bool> italic_, std::optional<bool> underline_,
                       std::optional<std::string> url_, std::optional<std::string> target_,
                       std::optional<std::string> align_, std::optional<int> leftMargin_,
                       std::optional<int> rightMargin_, std::optional<int> indent_, std::optional<int> leading_)
    : font(std::move(font_)),
      size(size_),
      color(color_),
      bold(bold_),
      italic(italic_),
      underline(underline_),
      url(std::move(url_)),
      target(std::move(target_)),
      align(std::move(align_)),
      leftMargin(leftMargin_),
      rightMargin(rightMargin_),
      indent(indent_),
      leading(leading_) {}

namespace {
// Copies the other value only when it is set, so merging a format that sets only size 14 changes
// nothing but the size.
template <class T>
void take(std::optional<T>& mine, const std::optional<T>& theirs) {
    if (theirs) mine = theirs;
}
template <class T>
void keepCommon(std::optional<T>& mine, const std::optional<T>& theirs) {
    // An unset value on either side differs from a set one, so any field missing from one format
    // is dropped too.
    if (mine != theirs) mine.reset();
}
}  // namespace

// Fields set in `o` override these; fields unset in `o` keep their current values.
void TextFormat::merge(const TextFormat& o) {
    take(font, o.font);
    take(size, o.size);
    take(color, o.color);
    take(bold, o.bold);
    take(italic, o.italic);
    take(underline, o.underline);
    take(url, o.url);
    take(target, o.target);
    take(align, o.align);
    take(leftMargin, o.leftMargin);
    take(rightMargin, o.rightMargin);
    take(indent, o.indent);
    take(blockIndent, o.blockIndent);
    take(leading, o.leading);
    take(letterSpacing, o.letterSpacing);
    take(kerning, o.kerning);
    take(bullet, o.bullet);
}

// Leaves set only the fields whose values equal those in `o`; getTextFormat folds this over runs
// to report what a range has in common.
void TextFormat::intersect(const TextFormat& o) {
    keepCommon(font, o.font);
    keepCommon(size, o.size);
    keepCommon(color, o.color);
    keepCommon(bold, o.bold);
    keepCommon(italic, o.italic);
    keepCommon(underline, o.underline);
    keepCommon(url, o.url);
    keepCommon(target, o.target);
    keepCommon(align, o.align);
    keepCommon(leftMargin, o.leftMargin);
    keepCommon(rightMargin, o.rightMargin);
    keepCommon(indent, o.indent);
    keepCommon(blockIndent, o.blockIndent);
    keepCommon(leading, o.leading);
    keepCommon(letterSpacing, o.letterSpacing);
    keepCommon(kerning, o.kerning);
    keepCommon(bullet, o.bullet);
}

const std::vector<std::string>& TextFormat::memberNames() {
    // The same 17 fields, in the same order as merge and intersect use.
    static const std::vector<std::string> names = {
        "font",       "size",        "color",  "bold",        "italic",  "underline",     "url",     "target", "align",
        "leftMargin", "rightMargin", "indent", "blockIndent", "leading", "letterSpacing", "kerning", "bullet"};
    return names;
}

// ----------------------------------------------------------------- TextField

namespace {

/// The format every field starts from; a new field's default format.
TextFormat baseFormat() {
    // Sets every field, so a format merged onto this one through resolved() has no unset fields
    // left.
    TextFormat f;
    auto def = Font::defaultFont();
    f.font = def ? def->fontName : std::string();
    f.size = 12;
    f.color = 0x000000;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    f.url = std::string();
    f.target = std::string();
    f.align = std::string(TextFormatAlign::LEFT);
    f.leftMargin = 0;
    f.rightMargin = 0;
    f.indent = 0;
    f.blockIndent = 0;
    f.leading = 0;
    f.letterSpacing = 0;
    f.kerning = false;
    f.bullet = false;
    return f;
}

/// Decodes one UTF-8 character at i (a stray byte reads as itself); n gets its length.
char32_t decode(const std::string& s, int i, int& n) {
    // Returns the code point and its byte count, e.g. C3 A9 gives ((0x03) << 6) | 0x29 = 0xE9 with
    // n = 2; a lead byte without enough continuation bytes reads as one byte.
    const auto b0 = static_cast<unsigned char>(s[size_t(i)]);
    auto cont = [&](int k) -> int {
        // -1 means past the end of the string or not a 10xxxxxx continuation byte.
        if (i + k >= int(s.size())) return -1;
        const auto b = static_cast<unsigned char>(s[size_t(i) + size_t(k)]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        n = 1;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        const int c1 = cont(1);
        if (c1 >= 0) {
            n = 2;
            return char32_t(((b0 & 0x1F) << 6) | c1);
        }
    } else if ((b0 & 0xF0) == 0xE0) {
        const int c1 = cont(1), c2 = cont(2);
        if (c1 >= 0 && c2 >= 0) {
            n = 3;
            return char32_t(((b0 & 0x0F) << 12) | (c1 << 6) | c2);
        }
    } else if ((b0 & 0xF8) == 0xF0) {
        const int c1 = cont(1), c2 = cont(2), c3 = cont(3);
        if (c1 >= 0 && c2 >= 0 && c3 >= 0) {
            n = 4;
            return char32_t(((b0 & 0x07) << 18) | (c1 << 12) | (c2 << 6) | c3);
        }
    }
    n = 1;
    return b0;
}

// Both characters end a paragraph; layout steps over a "\r\n" pair as one break.
bool isBreak(char c) { return c == '\n' || c == '\r'; }

/// The highlight behind selected text: white and grey text reads on it, and it stands out on black.
constexpr uint32_t kSelectionColor = 0xFF3366CCu;

/// The font a format names; an unknown name falls back to the default font.
const Font& fontOf(const TextFormat& f) {
    std::shared_ptr<Font> font;
    if (f.font) font = Font::byName(*f.font);
    if (!font) font = Font::defaultFont();
    return *font;
}

/// Walks the characters of a range with their fonts and pen advances.
template <class FormatAt, class Fn>
void walk(const std::string& text, int begin, int end, const FormatAt& formatAt, Fn&& fn) {
    // The previous character, its font and its size are kept, so kerning is added only between
    // neighbours of the same font and size when the current format has kerning on.
    char32_t prev = 0;
    const Font* prevFont = nullptr;
    int prevSize = 0;
    const TextFormat* lastFormat = nullptr;
    const Font* font = nullptr;
    for (int i = begin; i < end;) {
        int n = 1;
        const char32_t c = decode(text, i, n);
        const TextFormat& f = formatAt(i);
        // Formats are compared by address, so the font is looked up once per run rather than once
        // per character.
        if (&f != lastFormat) {
            font = &fontOf(f);
            lastFormat = &f;
        }
        const int size = f.size.value_or(12);
        // Letter spacing is rounded, e.g. an advance of 7 with spacing 1.4 gives 8.
        int adv = font->glyph(c, size).advance + int(std::lround(f.letterSpacing.value_or(0)));
        if (prevFont == font && prevSize == size && f.kerning.value_or(false)) adv += font->kerning(prev, c, size);
        // A callback returning false stops the walk; `i` is a byte offset and moves on by the
        // character's length.
        if (!fn(i, n, c, f, *font, size, adv)) return;
        prev = c;
        prevFont = font;
        prevSize = size;
        i += n;
    }
}

}  // namespace

TextField::TextField() : defaultFormat_(baseFormat()) {
    // Only events aimed at this field itself are handled; events with another target are ignored.
    addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) {
        if (auto* m = dynamic_cast<MouseEvent*>(&e); m && e.target == this) onMouseDown(*m);
    });
    addEventListener(FocusEvent::FOCUS_IN, [this](Event& e) {
        if (e.target == this) onFocusIn();
    });
    addEventListener(FocusEvent::FOCUS_OUT, [this](Event& e) {
        if (e.target == this) onFocusOut();
    });
}

// The stage listeners capture `this`, so they are removed before the field goes away.
TextField::~TextField() {
    stopListening(moveListener_, MouseEvent::MOUSE_MOVE);
    stopListening(upListener_, MouseEvent::MOUSE_UP);
    stopListening(keyListener_, KeyboardEvent::KEY_DOWN);
}

void TextField::invalidate() {
    laidOut_ = false;
    drawn_ = false;
}

TextFormat TextField::resolved(const TextFormat& f) const {
    // Unset fields of `f` fall back to the field's default format.
    TextFormat r = defaultFormat_;
    r.merge(f);
    return r;
}

// Replaces all formatting with one run in the default format; empty text has no runs at all, and
// the selection is clamped to the new length.
void TextField::set_text(const std::string& value) {
    text_ = value;
    runs_.clear();
    if (!text_.empty()) runs_.push_back(Run{0, int(text_.size()), defaultFormat_});
    const int len = int(text_.size());
    selectionBegin_ = std::min(selectionBegin_, len);
    selectionEnd_ = std::min(selectionEnd_, len);
    anchor_ = std::min(anchor_, len);
    invalidate();
}

void TextField::appendText(const std::string& value) {
    if (value.empty()) return;
    const int begin = int(text_.size());
    // New text takes the format of the last run, so mergeRuns folds it into that run and the run
    // count stays the same.
    TextFormat f = runs_.empty() ? defaultFormat_ : runs_.back().format;
    text_ += value;
    runs_.push_back(Run{begin, int(text_.size()), std::move(f)});
    mergeRuns();
    invalidate();
}

void TextField::set_width(double value) {
    // Width changes line breaking, so layout is redone; height changes only what is drawn, which
    // is why set_height clears drawn_ alone.
    if (value == width_) return;
    width_ = std::max(0.0, value);
    invalidate();
}

void TextField::set_height(double value) {
    if (value == height_) return;
    height_ = std::max(0.0, value);
    drawn_ = false;
}

void TextField::set_wordWrap(bool value) {
    if (value == wordWrap_) return;
    wordWrap_ = value;
    invalidate();
}

// Resolved against the current default, so fields left unset keep their earlier values; text
// already present keeps its runs.
void TextField::set_defaultTextFormat(const TextFormat& format) { defaultFormat_ = resolved(format); }

const TextField::Run& TextField::runAt(int index) const {
    // Runs are sorted and cover the whole text without gaps.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), index, [](int i, const Run& r) { return i < r.end; });
    // An index past the text gives the last run; runs_ must not be empty here.
    if (it == runs_.end()) return runs_.back();
    return *it;
}

// Makes `index` a run boundary, e.g. [0,10) split at 4 becomes [0,4) and [4,10); an index already
// on a boundary, or outside the text, changes nothing.
void TextField::splitAt(int index) {
    for (size_t k = 0; k < runs_.size(); ++k) {
        Run& r = runs_[k];
        if (r.begin < index && index < r.end) {
            Run tail{index, r.end, r.format};
            r.end = index;
            runs_.insert(runs_.begin() + std::ptrdiff_t(k) + 1, std::move(tail));
            return;
        }
    }
}

// Joins neighbouring runs with equal formats, keeping the list short after edits.
void TextField::mergeRuns() {
    std::vector<Run> out;
    out.reserve(runs_.size());
    for (auto& r : runs_) {
        if (!out.empty() && out.back().format == r.format) out.back().end = r.end;
        else out.push_back(std::move(r));
    }
    runs_ = std::move(out);
}

namespace {
// A negative begin means the whole text, a negative end means the one character at begin, e.g. (3,
// -1) with length 10 gives [3, 4); false when the clamped range is empty.
bool rangeOf(int len, int& begin, int& end) {
    if (begin < 0) {
        begin = 0;
        end = len;
    } else if (end < 0) {
        end = begin + 1;
    }
    begin = std::clamp(begin, 0, len);
    end = std::clamp(end, 0, len);
    return begin < end;
}
}  // namespace

void TextField::setTextFormat(const TextFormat& format, int beginIndex, int endIndex) {
    if (!rangeOf(int(text_.size()), beginIndex, endIndex)) return;
    // After both splits each run lies wholly inside or wholly outside the range, so only runs
    // inside are merged.
    splitAt(beginIndex);
    splitAt(endIndex);
    for (auto& r : runs_)
        if (r.begin >= beginIndex && r.end <= endIndex) r.format.merge(format);
    mergeRuns();
    invalidate();
}

TextFormat TextField::getTextFormat(int beginIndex, int endIndex) const {
    // An empty range, or text with no runs, reports the default format.
    if (!rangeOf(int(text_.size()), beginIndex, endIndex)) return defaultFormat_;
    std::optional<TextFormat> common;
    for (const auto& r : runs_) {
        if (r.end <= beginIndex || r.begin >= endIndex) continue;
        if (!common) common = r.format;
        else common->intersect(r.format);
    }
    return common ? *common : defaultFormat_;
}

int TextField::get_textColor() const {
    // Reports the color of the first run, or the default's when the field is empty.
    return runs_.empty() ? defaultFormat_.color.value_or(0) : runs_.front().format.color.value_or(0);
}

void TextField::set_textColor(int value) {
    // Only the low 24 bits are kept; the default changes and the color is applied to the existing
    // text through setTextFormat.
    defaultFormat_.color = value & 0xFFFFFF;
    TextFormat f;
    f.color = value & 0xFFFFFF;
    setTextFormat(f);
}

double TextField::get_textWidth() const {
    layout();
    return textWidth_;
}

double TextField::get_textHeight() const {
    layout();
    return textHeight_;
}

int TextField::get_numLines() const {
    layout();
    return int(lines_.size());
}

// Lazy and const: breaks the text into paragraphs at line breaks, wraps each into lines, then
// stacks the lines.
void TextField::layout() const {
    if (laidOut_) return;
    laidOut_ = true;
    drawn_ = false;
    lines_.clear();
    textWidth_ = textHeight_ = 0;
    if (text_.empty()) return;

    const int len = int(text_.size());
    // Two pixels of gutter on each side, matching the pen start of 2 in placeLine and the first
    // top of 2.
    const int wrapWidth = int(width_) - 4;
    const auto formatAt = [this](int i) -> const TextFormat& { return runAt(i).format; };

    // A line's ascent and descent are the largest of its characters'; its width stops at the last
    // non-space character, and `spaces` counts only the spaces before it, so "a b  " has one space
    // that justify may stretch.
    auto emit = [&](int begin, int end, const TextFormat& para, bool wrapped) {
        Line line{begin,   end, 0, 0, 0, 0, para.leading.value_or(0), para.align.value_or(TextFormatAlign::LEFT),
                  wrapped, 0};
        int x = 0, widthNoTrail = 0, spaces = 0;
        walk(text_, begin, end, formatAt,
             [&](int, int, char32_t c, const TextFormat&, const Font& font, int size, int adv) {
                 const auto& m = font.metrics(size);
                 line.ascent = std::max(line.ascent, m.ascent);
                 line.descent = std::max(line.descent, m.descent);
                 x += adv;
                 if (c == ' ') {
                     ++spaces;
                 } else {
                     widthNoTrail = x;
                     line.spaces = spaces;
                 }
                 return true;
             });
        // A blank line takes the metrics of the run at its start so it still has height; the min
        // covers an empty paragraph after a break at the end.
        if (begin == end) {
            const TextFormat& f = runAt(std::min(begin, len - 1)).format;
            const auto& m = fontOf(f).metrics(f.size.value_or(12));
            line.ascent = m.ascent;
            line.descent = m.descent;
        }
        line.width = widthNoTrail;
        lines_.push_back(std::move(line));
    };

    int pos = 0;
    for (;;) {
        int paraEnd = pos;
        while (paraEnd < len && !isBreak(text_[size_t(paraEnd)])) ++paraEnd;
        // Alignment and leading come from the format of the paragraph's first character.
        const TextFormat& para = runAt(std::min(pos, len - 1)).format;

        int lineStart = pos;
        while (true) {
            // Find where the line from lineStart ends.
            int breakAt = paraEnd;
            if (wordWrap_) {
                int x = 0, lastSpaceEnd = -1;
                walk(text_, lineStart, paraEnd, formatAt,
                     [&](int i, int n, char32_t c, const TextFormat&, const Font&, int, int adv) {
                         // Only a non-space character that would overflow causes a break, and
                         // never the first one on a line, so every line holds at least one
                         // character and trailing spaces hang past the edge.
                         if (c != ' ' && x + adv > wrapWidth && i > lineStart) {
                             // The break comes after the last space seen on this line, or mid-word
                             // when there was none.
                             breakAt = lastSpaceEnd > lineStart ? lastSpaceEnd : i;
                             return false;
                         }
                         x += adv;
                         if (c == ' ') lastSpaceEnd = i + n;
                         return true;
                     });
            }
            emit(lineStart, breakAt, para, breakAt < paraEnd);
            if (breakAt >= paraEnd) break;
            lineStart = breakAt;
        }

        if (paraEnd >= len) break;
        // A "\r\n" pair is skipped as one break, any other break character alone.
        pos = paraEnd +
              ((text_[size_t(paraEnd)] == '\r' && paraEnd + 1 < len && text_[size_t(paraEnd) + 1] == '\n') ? 2 : 1);
    }

    // Lines stack from y = 2; textHeight leaves out the last line's leading, e.g. two lines of 10
    // + 3 with leading 2 have tops 2 and 17 and height 28.
    int top = 2;
    for (size_t k = 0; k < lines_.size(); ++k) {
        Line& l = lines_[k];
        l.top = top;
        top += l.ascent + l.descent + l.leading;
        textWidth_ = std::max(textWidth_, l.width);
        textHeight_ += l.ascent + l.descent + (k + 1 < lines_.size() ? l.leading : 0);
    }
}

template <class Fn>
void TextField::placeLine(const Line& line, Fn&& fn) const {
    const auto formatAt = [this](int i) -> const TextFormat& { return runAt(i).format; };
    const int wrapWidth = int(std::ceil(width_)) - 4;
    int x = 2;
    // Centered example: wrapWidth 96 and width 51 give x = 2 + 22 = 24.
    if (line.align == TextFormatAlign::CENTER) x = 2 + int(std::floor((wrapWidth - line.width) / 2.0));
    else if (line.align == TextFormatAlign::RIGHT) x = 2 + wrapWidth - line.width;
    // Justified: the spare pixels go to the inner spaces, the first ones taking one more.
    int spare = 0, perSpace = 0, spacesSeen = 0;
    // Only wrapped lines are justified, so a paragraph's last line keeps its natural spacing; e.g.
    // 16 spare pixels over 3 spaces give 5 each, with the first space taking 6.
    if (line.align == TextFormatAlign::JUSTIFY && line.wrapped && line.spaces > 0 && wrapWidth > line.width) {
        spare = (wrapWidth - line.width) % line.spaces;
        perSpace = (wrapWidth - line.width) / line.spaces;
    }
    walk(text_, line.begin, line.end, formatAt,
         [&](int i, int n, char32_t c, const TextFormat& f, const Font& font, int size, int adv) {
             if (c == ' ' && spacesSeen < line.spaces) {
                 // The extra space is added before the callback, so the stretched space itself is
                 // placed after the gap.
                 x += perSpace + (spacesSeen < spare ? 1 : 0);
                 ++spacesSeen;
             }
             const bool more = fn(i, n, c, f, font, size, x, adv);
             x += adv;
             return more;
         });
}

// ------------------------------------------------------------------ selection

void TextField::set_selectable(bool value) {
    selectable_ = value;
    // Turning selection off ends a drag, collapses the selection and drops keyboard focus from
    // this field.
    if (value) return;
    endDrag();
    setSelection(selectionEnd_, selectionEnd_);
    if (Stage* s = stage(); s && s->get_focus() == this) s->set_focus(nullptr);
}

void TextField::setSelection(int beginIndex, int endIndex) {
    const int len = int(text_.size());
    beginIndex = std::clamp(beginIndex, 0, len);
    endIndex = std::clamp(endIndex, 0, len);
    // The indices are clamped and put in order; a redraw is needed only when a highlight was or
    // will be visible.
    if (beginIndex > endIndex) std::swap(beginIndex, endIndex);
    const bool wasShown = selectionBegin_ < selectionEnd_, shown = beginIndex < endIndex;
    if (wasShown || shown) drawn_ = false;
    selectionBegin_ = beginIndex;
    selectionEnd_ = endIndex;
}

std::string TextField::get_selectedText() const {
    // Byte offsets, so the copied text is the exact UTF-8 bytes in the range.
    return text_.substr(size_t(selectionBegin_), size_t(selectionEnd_ - selectionBegin_));
}

// The box is in field coordinates; an index inside a multi-byte character is never visited by
// placeLine, so it gives no box.
std::optional<Rectangle> TextField::getCharBoundaries(int charIndex) const {
    layout();
    for (const Line& line : lines_) {
        if (charIndex < line.begin || charIndex >= line.end) continue;
        std::optional<Rectangle> box;
        placeLine(line, [&](int i, int, char32_t, const TextFormat&, const Font&, int, int x, int adv) {
            if (i < charIndex) return true;
            if (i == charIndex) box = Rectangle(x, line.top, adv, line.ascent + line.descent);
            return false;
        });
        return box;
    }
    return std::nullopt;
}

int TextField::caretIndexAt(double x, double y) const {
    layout();
    if (lines_.empty()) return 0;
    // The line under the point; above the text the first, below it the last.
    const Line* line = &lines_.back();
    for (const Line& l : lines_) {
        // A line's band includes its leading, so a point in the gap belongs to the line above it.
        if (y < l.top + l.ascent + l.descent + l.leading) {
            line = &l;
            break;
        }
    }
    // The boundary before the first character whose middle lies right of the point.
    int caret = line->end;
    placeLine(*line, [&](int i, int, char32_t, const TextFormat&, const Font&, int, int left, int adv) {
        // With a character at left 10 and advance 8, x = 13 puts the caret before it and x = 14
        // after it.
        if (x >= left + adv / 2.0) return true;
        caret = i;
        return false;
    });
    return caret;
}

void TextField::stopListening(ListenerId& id, const char* type) {
    if (!id) return;
    // The stage may already be gone; the id is cleared either way.
    if (auto s = listenedStage_.lock()) s->removeEventListener(type, id);
    id = 0;
}

void TextField::onMouseDown(const MouseEvent& event) {
    if (!selectable_) return;
    // A click places the anchor and collapses the selection there; dragging then extends it from
    // the anchor.
    anchor_ = caretIndexAt(event.localX, event.localY);
    setSelection(anchor_, anchor_);
    Stage* s = stage();
    if (!s) return;
    dragging_ = true;
    listenedStage_ = s->weak_from_this();
    // Every mouse event bubbles up to the stage: the drag follows the pointer off the field too.
    if (!moveListener_)
        moveListener_ = s->addEventListener(MouseEvent::MOUSE_MOVE, [this](Event& e) {
            if (auto* m = dynamic_cast<MouseEvent*>(&e)) dragTo(m->stageX, m->stageY);
        });
    if (!upListener_)
        upListener_ = s->addEventListener(MouseEvent::MOUSE_UP, [this](Event& e) {
            if (auto* m = dynamic_cast<MouseEvent*>(&e)) dragTo(m->stageX, m->stageY);
            endDrag();
        });
}

void TextField::dragTo(double stageX, double stageY) {
    if (!dragging_) return;
    // Stage listeners get stage coordinates, which caretIndexAt needs in local terms.
    const Point local = globalToLocal(Point(stageX, stageY));
    setSelection(anchor_, caretIndexAt(local.x, local.y));
}

void TextField::endDrag() {
    dragging_ = false;
    stopListening(moveListener_, MouseEvent::MOUSE_MOVE);
    stopListening(upListener_, MouseEvent::MOUSE_UP);
}

void TextField::onFocusIn() {
    Stage* s = stage();
    // One key listener while focused, held on the stage so key presses reach it.
    if (!s || keyListener_) return;
    listenedStage_ = s->weak_from_this();
    keyListener_ = s->addEventListener(KeyboardEvent::KEY_DOWN, [this](Event& e) {
        auto* k = dynamic_cast<KeyboardEvent*>(&e);
        // Key code 67 with Ctrl copies, and only when something is selected.
        if (k && k->ctrlKey && k->keyCode == 67 && selectionBegin_ < selectionEnd_)  // Ctrl+C
            System::setClipboard(get_selectedText());
    });
}

void TextField::onFocusOut() {
    stopListening(keyListener_, KeyboardEvent::KEY_DOWN);
    endDrag();
    // Losing focus collapses the selection to its end.
    setSelection(selectionEnd_, selectionEnd_);
}

// Returns null for a zero-sized field; the bitmap is kept while drawn_ is set and its size still
// matches, reallocated on a size change and cleared otherwise.
const BitmapData* TextField::picture() const {
    layout();
    const int w = int(std::ceil(width_));
    const int h = int(std::ceil(height_));
    if (w <= 0 || h <= 0) {
        picture_.reset();
        return nullptr;
    }
    if (drawn_ && picture_ && picture_->width() == w && picture_->height() == h) return picture_.get();
    if (!picture_ || picture_->width() != w || picture_->height() != h)
        picture_ = std::make_unique<BitmapData>(w, h, true, 0);
    else picture_->fillRect(picture_->rect(), 0);
    drawn_ = true;

    uint32_t* px = picture_->data();
    for (size_t k = 0; k < lines_.size(); ++k) {
        const Line& line = lines_[k];
        // Tops grow down the list, so once a line starts below the bitmap the rest do too; the
        // first line is drawn regardless.
        if (k > 0 && line.top >= h) break;
        const int baseline = line.top + line.ascent;
        const int selBegin = std::max(selectionBegin_, line.begin), selEnd = std::min(selectionEnd_, line.end);
        if (selBegin < selEnd) {
            // The highlight behind the selected characters of this line.
            int left = w, right = 0;
            placeLine(line, [&](int i, int, char32_t, const TextFormat&, const Font&, int, int x, int adv) {
                if (i >= selEnd) return false;
                if (i >= selBegin) {
                    left = std::min(left, x);
                    right = std::max(right, x + adv);
                }
                return true;
            });
            picture_->fillRect(Rectangle(left, line.top, right - left, line.ascent + line.descent), kSelectionColor);
        }
        placeLine(line, [&](int, int, char32_t c, const TextFormat& f, const Font& font, int size, int x, int) {
            const Font::Glyph& g = font.glyph(c, size);
            // Any nonzero mask value sets the pixel to the fully opaque run color, with no
            // blending; pixels outside the bitmap are skipped.
            const uint32_t argb = 0xFF000000u | (uint32_t(f.color.value_or(0)) & 0xFFFFFFu);
            const int gx = x + g.left, gy = baseline - g.top;
            for (int yy = 0; yy < g.height; ++yy) {
                const int ty = gy + yy;
                if (ty < 0 || ty >= h) continue;
                const uint8_t* row = g.mask.data() + size_t(yy) * size_t(g.width);
                for (int xx = 0; xx < g.width; ++xx) {
                    const int tx = gx + xx;
                    if (row[xx] && tx >= 0 && tx < w) px[size_t(ty) * size_t(w) + size_t(tx)] = argb;
                }
            }
            return true;
        });
    }
    return picture_.get();
}

// The field's box, not the extent of its text.
Rectangle TextField::contentBounds() const { return Rectangle(0, 0, width_, height_); }

void TextField::renderContent(BitmapData& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                              const Rectangle* clip, bool smoothing) const {
    // Draws the cached picture, rebuilt first only when needed.
    if (const BitmapData* p = picture()) target.draw(*p, &matrix, ct, blend, clip, smoothing);
}

}  // namespace platform
