#include "platform/TextField.h"

#include <gtest/gtest.h>

#include "platform/BitmapData.h"
#include "platform/Display.h"
#include "platform/Font.h"
#include "platform/Headless.h"
#include "platform/Lib.h"

using namespace platform;

namespace {

std::shared_ptr<TextField> makeField(const std::string& text, int size, double width = 200, double height = 40) {
    auto f = std::make_shared<TextField>();
    TextFormat fmt(Font::defaultFont()->fontName, size, 0xFFFFFF);
    f->set_defaultTextFormat(fmt);
    f->set_width(width);
    f->set_height(height);
    f->set_text(text);
    return f;
}

/// Leftmost and rightmost opaque columns, top and bottom rows (-1 when empty).
struct Box {
    int left = -1, right = -1, top = -1, bottom = -1;
};
Box inkBox(const BitmapData& b) {
    Box box;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.getPixel32(x, y) >> 24) {
                if (box.left < 0 || x < box.left) box.left = x;
                if (x > box.right) box.right = x;
                if (box.top < 0) box.top = y;
                box.bottom = y;
            }
    return box;
}

}  // namespace

TEST(TextField, MeasuresByTheFontsAdvancesAndLineHeights) {
    struct Case {
        std::string text;
        int size;
        int leading;
        double width, height;
    };
    const Case cases[] = {
        {"Hello", 8, 0, 20, 8},
        {"Hello", 16, 0, 40, 16},
        {"ab\nabcd", 8, 0, 16, 16},
        {"ab\r\nabcd\rx", 8, 3, 16, 30},  // leading between lines only
        {"trailing   ", 8, 0, 32, 8},     // trailing spaces are not measured
        {"", 8, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto f = makeField(c.text, c.size);
        TextFormat lead;
        lead.leading = c.leading;
        f->setTextFormat(lead);
        EXPECT_EQ(f->get_textWidth(), c.width) << c.text;
        EXPECT_EQ(f->get_textHeight(), c.height) << c.text;
    }
}

TEST(TextField, TextStartsInsideTheTwoPixelGutter) {
    auto f = makeField("H", 8);
    const Font::Glyph& g = Font::defaultFont()->glyph('H', 8);
    const Box box = inkBox(*f->picture());
    EXPECT_EQ(box.left, 2 + g.left);
    EXPECT_EQ(box.top, 2 + Font::defaultFont()->metrics(8).ascent - g.top);
}

TEST(TextField, EveryGlyphPixelIsFullyOpaqueOrFullyTransparent) {
    std::string all;
    for (char c = 0x20; c < 0x7F; ++c) all += c;
    for (int size : {8, 16}) {
        auto f = makeField(all, size, 4 + 95 * size, size + 4);
        const BitmapData& p = *f->picture();
        int opaque = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const uint32_t a = p.getPixel32(x, y) >> 24;
                ASSERT_TRUE(a == 0 || a == 0xFF) << "size " << size << " at " << x << "," << y;
                opaque += a == 0xFF;
            }
        EXPECT_GT(opaque, 95 * size / 2);
    }
}

TEST(TextField, AlignsLinesInsideTheGutter) {
    // "ab" is 8 pixels wide at size 8; the box is 100 wide, so 96 for text.
    struct Case {
        const char* align;
        int shift;
    };
    auto left = makeField("ab", 8, 100);
    const int leftInk = inkBox(*left->picture()).left;
    for (const Case& c : {Case{TextFormatAlign::CENTER, 44}, Case{TextFormatAlign::RIGHT, 88}}) {
        auto f = makeField("ab", 8, 100);
        TextFormat fmt;
        fmt.align = c.align;
        f->setTextFormat(fmt);
        EXPECT_EQ(inkBox(*f->picture()).left - leftInk, c.shift) << c.align;
    }
}

TEST(TextField, JustifiedWrappedLinesFillTheBoxBySpaces) {
    // The first line "aaa bbb" (28 pixels) widens to 32 by its one inner
    // space, so it looks like "aaa  bbb"; the paragraph's last line stays as it is.
    auto justified = makeField("aaa bbb ccc", 8, 36, 24);
    justified->set_wordWrap(true);
    TextFormat fmt;
    fmt.align = TextFormatAlign::JUSTIFY;
    justified->setTextFormat(fmt);
    auto expected = makeField("aaa  bbb\nccc", 8, 36, 24);
    const BitmapData& a = *justified->picture();
    const BitmapData& b = *expected->picture();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 36; ++x) ASSERT_EQ(a.getPixel32(x, y), b.getPixel32(x, y)) << x << "," << y;
}

TEST(TextField, WordWrapBreaksAtWidthLessFour) {
    // Each character is 4 pixels wide at size 8; "aaa bbb" is 28 wide.
    struct Case {
        std::string text;
        double width;
        int lines;
        double textWidth;
    };
    const Case cases[] = {
        {"aaa bbb", 32, 1, 28},     {"aaa bbb", 31, 2, 12},
        {"aaa bbb ccc", 36, 2, 28}, {"abcdefgh", 20, 2, 16},  // no space: breaks between characters
        {"a\n\nb", 20, 3, 4},
    };
    for (const auto& c : cases) {
        auto f = makeField(c.text, 8, c.width);
        f->set_wordWrap(true);
        EXPECT_EQ(f->get_numLines(), c.lines) << c.text << " in " << c.width;
        EXPECT_EQ(f->get_textWidth(), c.textWidth) << c.text << " in " << c.width;
    }
    auto f = makeField("aaa bbb", 8, 31);
    EXPECT_EQ(f->get_numLines(), 1);  // without wrap the line runs past the box
}

TEST(TextField, StyledRunGetsItsColourAndOnlyIt) {
    auto f = makeField("HHHHHH", 8);
    TextFormat red;
    red.color = 0xFF0000;
    f->setTextFormat(red, 2, 4);
    const BitmapData& p = *f->picture();
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const uint32_t c = p.getPixel32(x, y);
            if (!(c >> 24)) continue;
            const int ch = (x - 2) / 4;  // 4-pixel cells from the gutter
            EXPECT_EQ(c, ch >= 2 && ch < 4 ? 0xFFFF0000u : 0xFFFFFFFFu) << x << "," << y;
        }
    EXPECT_EQ(f->getTextFormat(2, 4).color, 0xFF0000);
    EXPECT_FALSE(f->getTextFormat(0, 4).color.has_value());
    EXPECT_EQ(f->getTextFormat(0, 4).size, 8);

    f->set_text("HHHHHH");  // new text takes the default format again
    EXPECT_EQ(f->getTextFormat().color, 0xFFFFFF);
}

TEST(TextField, UnknownFontFallsBackToTheDefault) {
    auto f = makeField("Hello", 8);
    TextFormat fmt;
    fmt.font = "No Such Family";
    f->setTextFormat(fmt);
    EXPECT_EQ(f->get_textWidth(), 20);
}

TEST(TextField, DrawsIntoABitmapThroughAMatrix) {
    auto f = makeField("H", 8, 20, 12);
    BitmapData target(40, 40, true, 0);
    Matrix m;
    m.translate(10, 5);
    target.draw(*f, &m);
    const Box a = inkBox(*f->picture());
    const Box b = inkBox(target);
    EXPECT_EQ(b.left, a.left + 10);
    EXPECT_EQ(b.top, a.top + 5);
    EXPECT_EQ(b.right - b.left, a.right - a.left);

    // On the stage, inside a moved sprite, as the console shows its labels.
    Stage stage(40, 40, 0x000000);
    auto holder = std::make_shared<Sprite>();
    holder->set_x(3);
    holder->set_y(4);
    f->set_x(10);
    f->set_y(5);
    holder->addChild(f);
    stage.root().addChild(holder);
    BitmapData window(40, 40, true, 0);
    stage.renderTo(window);
    const uint32_t ink = window.getPixel32(a.left + 13, a.top + 9);
    EXPECT_EQ(ink, 0xFFFFFFFFu);
}

TEST(TextField, EmptyBoxDrawsNothing) {
    auto f = makeField("H", 8, 0, 0);
    EXPECT_EQ(f->picture(), nullptr);
    BitmapData target(8, 8, true, 0);
    target.draw(*f);
    EXPECT_EQ(inkBox(target).left, -1);
}

namespace {

/// A two-line field at (30, 40) inside a sprite at (10, 20) on a headless stage, and the mouse.
class Selecting : public ::testing::Test {
protected:
    void SetUp() override {
        app.start();
        holder->set_x(10);
        holder->set_y(20);
        app.stage().root().addChild(holder);
        field = makeField("Hello world\nsecond line", 16, 200, 60);
        field->set_x(30);
        field->set_y(40);
        holder->addChild(field);
        System::setClipboard("before");
    }

    /// The window point inside character i: at its left edge, or its right edge with `right`.
    Point at(int i, bool right = false) const {
        const auto box = field->getCharBoundaries(i);
        EXPECT_TRUE(box) << i;
        const Rectangle r = box.value_or(Rectangle());
        return field->localToGlobal(Point(right ? r.right() - 1 : r.x + 1, r.y + r.height / 2));
    }
    void drag(Point from, Point to) {
        app.app().injectMouseButton(true, 0, from.x, from.y);
        app.app().injectMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        app.app().injectMouseMove(to.x, to.y);
        app.app().injectMouseButton(false, 0, to.x, to.y);
    }
    void click(Point p) { drag(p, p); }
    void ctrlC(bool ctrl = true) {
        app.app().injectKey(true, 67, 'c', 0, ctrl);
        app.app().injectKey(false, 67, 'c', 0, ctrl);
    }
    std::string selected() const { return field->get_selectedText(); }

    HeadlessApp app;
    std::shared_ptr<Sprite> holder = std::make_shared<Sprite>();
    std::shared_ptr<TextField> field;
};

}  // namespace

TEST_F(Selecting, ADragSelectsTheCharactersBetweenPressAndPointer) {
    // "Hello world\nsecond line": the second line starts at index 12.
    struct Case {
        Point from, to;
        int begin, end;
    };
    const Point farRight = field->localToGlobal(Point(190, 30));  // right of the second line's end
    const Case cases[] = {
        {at(2), at(6, true), 2, 7},                            // "llo w"
        {at(6, true), at(2), 2, 7},                            // the same, dragged leftwards
        {at(3), at(13, true), 3, 14},                          // across the line break: "lo world\nse"
        {at(13), farRight, 13, 23},                            // off the field: to the line's end
        {at(0), field->localToGlobal(Point(-50, -50)), 0, 0},  // above and left: the text's start
    };
    for (const Case& c : cases) {
        drag(c.from, c.to);
        EXPECT_EQ(field->get_selectionBeginIndex(), c.begin) << c.from.x << "," << c.from.y;
        EXPECT_EQ(field->get_selectionEndIndex(), c.end) << c.from.x << "," << c.from.y;
    }
    drag(at(3), at(13, true));
    EXPECT_EQ(selected(), "lo world\nse");
    EXPECT_EQ(app.stage().get_focus(), field.get());
}

TEST_F(Selecting, TheSelectionIsHighlightedBehindTheGlyphs) {
    drag(at(4), at(6, true));  // "o w"
    app.frame();
    const BitmapData& window = app.window();
    const Rectangle space = *field->getCharBoundaries(5);
    const Point inside = field->localToGlobal(Point(space.x + space.width / 2, space.y + space.height / 2));
    EXPECT_EQ(window.getPixel32(int(inside.x), int(inside.y)), 0xFF3366CCu);
    // The glyphs stay white on it; unselected text has no highlight.
    int white = 0, highlight = 0;
    for (int i : {4, 6}) {
        const Rectangle r = *field->getCharBoundaries(i);
        const Point p = field->localToGlobal(Point(r.x, r.y));
        for (int y = 0; y < int(r.height); ++y)
            for (int x = 0; x < int(r.width); ++x) {
                const uint32_t px = window.getPixel32(int(p.x) + x, int(p.y) + y);
                white += px == 0xFFFFFFFFu;
                highlight += px == 0xFF3366CCu;
            }
    }
    EXPECT_GT(white, 10);
    EXPECT_GT(highlight, 10);
    const Rectangle h = *field->getCharBoundaries(0);
    const Point outside = field->localToGlobal(Point(h.x, h.y));
    EXPECT_NE(window.getPixel32(int(outside.x), int(outside.y)), 0xFF3366CCu);

    click(at(0));  // cleared: the highlight goes
    app.frame();
    EXPECT_NE(app.window().getPixel32(int(inside.x), int(inside.y)), 0xFF3366CCu);
}

TEST_F(Selecting, CtrlCCopiesTheSelectedTextToTheClipboard) {
    drag(at(12), at(17, true));
    ctrlC(false);  // C alone copies nothing
    EXPECT_EQ(System::getClipboard(), "before");
    ctrlC();
    EXPECT_EQ(System::getClipboard(), "second");
    EXPECT_EQ(app.backend().getClipboard(), "second");  // the headless backend keeps it
    System::setClipboard("other");
    click(at(1));  // nothing selected: Ctrl+C leaves the clipboard alone
    ctrlC();
    EXPECT_EQ(System::getClipboard(), "other");
}

TEST_F(Selecting, AClickOrAPressElsewhereClearsTheSelection) {
    drag(at(0), at(4, true));
    EXPECT_EQ(selected(), "Hello");
    click(at(2));
    EXPECT_EQ(selected(), "");

    drag(at(0), at(4, true));
    app.app().injectMouseButton(true, 0, 5, 5);  // on the stage, away from the field
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(app.stage().get_focus(), nullptr);
    app.app().injectMouseButton(false, 0, 5, 5);
    ctrlC();
    EXPECT_EQ(System::getClipboard(), "before");

    drag(at(0), at(4, true));
    field->set_selectable(false);  // made unselectable: the selection and the focus go
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(app.stage().get_focus(), nullptr);
}

TEST_F(Selecting, AnUnselectableFieldIgnoresTheMouseAndPassesClicksOn) {
    field->set_selectable(false);
    int clicks = 0;
    holder->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
    drag(at(0), at(4, true));
    EXPECT_EQ(field->get_selectionBeginIndex(), field->get_selectionEndIndex());
    EXPECT_EQ(app.stage().get_focus(), nullptr);
    click(at(2));
    EXPECT_EQ(clicks, 2);  // the drag ended on the field too
    ctrlC();
    EXPECT_EQ(System::getClipboard(), "before");
}

TEST_F(Selecting, TheSelectionFollowsTheTextAndSetSelection) {
    field->setSelection(9, 2);
    EXPECT_EQ(selected(), "llo wor");
    field->setSelection(-5, 100);
    EXPECT_EQ(selected(), "Hello world\nsecond line");
    field->set_text("Hi");  // a shorter text: the selection is cut to it
    EXPECT_EQ(selected(), "Hi");
    EXPECT_FALSE(field->getCharBoundaries(2));
    EXPECT_FALSE(field->getCharBoundaries(-1));
}
