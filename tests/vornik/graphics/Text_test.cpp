#include "vornik/graphics/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "vornik/VNK.h"

using platform::TextFormat;
using vornik::MemberValue;
using vornik::VNK;
using vornik::graphics::StyleType;
using vornik::graphics::Text;
using vornik::graphics::TextOptions;

namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        VNK::width = VNK::height = 352;
        VNK::renderMode = vornik::RenderMode::BUFFER;
    }

    /// A size-8 text: 4 pixels per character, 8 per line, plus the 4-pixel gutter.
    static Text small(const std::string& s, int width = 0, int height = 0, TextOptions extra = {}) {
        extra.set("size", 8);
        return Text(s, 0, 0, width, height, std::move(extra));
    }

    /// The colours of the ink in the 4-pixel cell of character i (line 0), deduplicated.
    static std::vector<uint32_t> cellColours(const Text& t, int i) {
        std::vector<uint32_t> out;
        const auto& b = *t.buffer();
        for (int y = 0; y < b.height(); ++y)
            for (int x = 2 + 4 * i; x < 6 + 4 * i; ++x) {
                const uint32_t c = b.getPixel32(x, y);
                if ((c >> 24) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
            }
        return out;
    }
    static int inkColumns(const Text& t) {
        const auto& b = *t.buffer();
        int right = -1;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (b.getPixel32(x, y) >> 24) right = std::max(right, x);
        return right;
    }
};

}  // namespace

TEST_F(TextTest, OptionsRecordIsFilledInWithTheDefaults) {
    TextOptions o{{"size", 8}, {"color", 0xFF0000}};
    Text t("Hi", 0, 0, 0, 0, &o);
    std::vector<std::string> names;
    for (const auto& f : o.fields()) names.push_back(f.first);
    EXPECT_EQ(names, (std::vector<std::string>{"size", "color", "font", "align", "resizable", "wordWrap", "leading"}));
    EXPECT_EQ(std::get<std::string>(*o.get("font")), "font/04B_03__.ttf");
    EXPECT_EQ(std::get<int>(*o.get("size")), 8);  // present fields are kept
    EXPECT_EQ(t.get_size(), 8);
    EXPECT_FALSE(t.get_font().has_value());  // the setters' members stay unset
}

TEST_F(TextTest, MeasuresTheTextAndTintsPlainTextByItsColour) {
    Text t = small("Hello", 0, 0, {{"color", 0xFF8000}});
    EXPECT_EQ(t.get_width(), 24);  // 5 x 4 + 4
    EXPECT_EQ(t.get_height(), 12);
    EXPECT_EQ(t.textWidth, 24);
    EXPECT_EQ(t.textHeight, 12);
    EXPECT_EQ(cellColours(t, 0), std::vector<uint32_t>{0xFFFF8000u});
    EXPECT_EQ(t.format().color, 0xFFFFFF);  // drawn white, coloured by the tint

    Text fixed = small("Hello", 50, 30);
    EXPECT_EQ(fixed.get_width(), 50);
    EXPECT_EQ(fixed.get_height(), 30);
}

TEST_F(TextTest, ResizableBoxGrowsButNeverShrinks) {
    Text t = small("ab");
    t.set_text("abcdef");
    EXPECT_EQ(t.get_width(), 28);
    t.set_text("a");
    EXPECT_EQ(t.get_width(), 28);
    EXPECT_EQ(t.textWidth, 8);

    Text fixed = small("ab", 0, 0, {{"resizable", false}});
    fixed.set_text("abcdef");
    EXPECT_EQ(fixed.get_width(), 12);
    EXPECT_EQ(inkColumns(fixed), 11);  // the layout is cut at the box's edge
}

TEST_F(TextTest, WordWrapBreaksAtTheBoxWidthLessFour) {
    Text t = small("aaa bbb", 31, 12, {{"wordWrap", true}});
    EXPECT_EQ(t.field().get_numLines(), 2);
    EXPECT_EQ(t.get_height(), 20);  // grown to two lines
    t.set_wordWrap(false);          // the member starts false: nothing changes
    EXPECT_EQ(t.field().get_numLines(), 2);
    t.set_wordWrap(true);
    t.set_wordWrap(false);
    EXPECT_EQ(t.field().get_numLines(), 1);
}

TEST_F(TextTest, SizeAlignAndLeadingRedraw) {
    Text t = small("ab", 40, 0);
    t.set_align("right");
    EXPECT_EQ(inkColumns(t), 36);  // "ab" ends at 40 - 2; a glyph's last column is blank
    t.set_align("center");
    EXPECT_EQ(inkColumns(t), 22);  // starts at 2 + (36 - 8) / 2
    t.set_size(16);
    EXPECT_EQ(t.get_height(), 20);
    t.set_text("a\nb");
    t.set_leading(5);
    EXPECT_EQ(t.textHeight, 16 + 16 + 5 + 4);
}

TEST_F(TextTest, TaggedRunGetsItsStyleColourAndOnlyIt) {
    Text t = small("", 0, 0, {{"color", 0x00FF00}});
    t.addStyle("red", TextFormat(std::nullopt, std::nullopt, 0xFF0000));
    t.set_richText("ab<red>cd</red>ef");
    EXPECT_EQ(t.get_text(), "abcdef");
    EXPECT_EQ(t.field().get_text(), "abcdef");
    EXPECT_EQ(t.get_richText(), "ab<red>cd</red>ef");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cellColours(t, i), std::vector<uint32_t>{i == 2 || i == 3 ? 0xFFFF0000u : 0xFF00FF00u}) << i;

    // Alpha alone recopies through the tint; the run keeps its colour.
    t.set_alpha(0.5);
    EXPECT_EQ(cellColours(t, 2), std::vector<uint32_t>{0x7FFF0000u});
}

TEST_F(TextTest, FirstRichTextIsLaidOutEvenOnWhiteText) {
    Text t = small("zz");
    t.set_richText("<x>abcd</x>");
    EXPECT_EQ(t.field().get_text(), "abcd");
    EXPECT_EQ(t.get_width(), 20);
    EXPECT_EQ(inkColumns(t), 16);
}

TEST_F(TextTest, TagMatchingFollowsThePattern) {
    struct Case {
        const char* rich;
        const char* shown;  // the field's text
        const char* text;   // the stripped text
    };
    const Case cases[] = {
        {"<b>a:b</b>", "<b>a:b</b>", "<b>a:b</b>"},  // forbidden character in the run
        {"<b>a(b</b>", "<b>a(b</b>", "<b>a(b</b>"},      {"<b>ab</i>cd", "abcd", "abcd"},  // any closing tag closes
        {"<a>x<b>y</b>z</a>", "<a>xyz</a>", "xyz"},  // nested: outer tags stay shown
        {"<q>one</q> <q>two</q>", "one two", "one two"},
    };
    for (const Case& c : cases) {
        Text t = small("");
        t.set_richText(c.rich);
        EXPECT_EQ(t.field().get_text(), c.shown) << c.rich;
        EXPECT_EQ(t.get_text(), c.text) << c.rich;
    }

    // A tag without a style keeps the base format. The inner run is styled
    // at its place in "<a>x<b>y</b>z</a>" with the inner tags stripped: the
    // "y" of the shown "<a>xyz</a>".
    Text t = small("");
    t.addStyle("b", TextOptions{{"color", 0x0000FF}});
    t.set_richText("<a>x<b>y</b>z</a>");
    EXPECT_EQ(t.field().getTextFormat(4, 5).color, 0x0000FF);
    EXPECT_EQ(t.field().getTextFormat(0, 4).color, 0xFFFFFF);
    EXPECT_EQ(t.field().getTextFormat(5, 10).color, 0xFFFFFF);
}

TEST_F(TextTest, RichModeTextAndLeavingIt) {
    Text t = small("", 0, 0, {{"color", 0xFF0000}});
    t.set_richText("<x>ab</x>");
    t.set_text("zzzz");  // rich text stays what is shown
    EXPECT_EQ(t.get_width(), 12);
    EXPECT_EQ(inkColumns(t), 8);

    t.set_richText("");
    EXPECT_EQ(t.field().get_text(), "");
    EXPECT_EQ(t.get_text(), "");

    t.set_richText("<x>ab</x>");
    t.set_richText(std::nullopt);  // plain again, and coloured by the tint again
    EXPECT_EQ(t.get_text(), "ab");
    EXPECT_EQ(cellColours(t, 0), std::vector<uint32_t>{0xFFFF0000u});
}

TEST_F(TextTest, PropertiesByNameReachTextFieldAndFormat) {
    Text t = small("ab");
    EXPECT_EQ(std::get<int>(t.getTextProperty("size")), 8);                // the text's own
    EXPECT_EQ(std::get<bool>(t.getTextProperty("selectable")), false);     // the field's
    EXPECT_EQ(std::get<std::string>(t.getTextProperty("align")), "left");  // own is unset: the format's
    EXPECT_TRUE(std::holds_alternative<std::monostate>(t.getTextProperty("nothing")));

    EXPECT_TRUE(t.setTextProperty("size", 16));
    EXPECT_EQ(t.get_height(), 20);
    EXPECT_TRUE(t.setTextProperty("letterSpacing", 1));
    EXPECT_EQ(t.textWidth, 22);  // 2 x (8 + 1) + 4 at size 16, redrawn
    const int w = t.textWidth;
    EXPECT_FALSE(t.setTextProperty("nothing", 3));
    EXPECT_EQ(t.textWidth, w);
    // An unknown font asset through the text's own setter moves on to the format.
    EXPECT_TRUE(t.setTextProperty("font", std::string("no/such.ttf")));
}

TEST_F(TextTest, WholeNumberMembersSaturateOutOfRange) {
    Text t = small("ab");
    EXPECT_TRUE(t.setMember("textWidth", MemberValue(1e20)));
    EXPECT_EQ(t.textWidth, std::numeric_limits<int>::max());
    EXPECT_TRUE(t.setMember("textHeight", MemberValue(-2.7)));
    EXPECT_EQ(t.textHeight, -2);
    EXPECT_FALSE(t.setMember("textWidth", MemberValue(std::nan(""))));
}

TEST_F(TextTest, StylesFromRecords) {
    auto empty = StyleType::fromDynamic(TextOptions{});
    EXPECT_EQ(*empty, TextFormat());
    auto f = StyleType::fromDynamic(TextOptions{{"color", 0x123456}, {"bold", true}});
    EXPECT_EQ(f->color, 0x123456);
    EXPECT_EQ(f->bold, true);
    try {
        StyleType::fromDynamic(TextOptions{{"size", 3}, {"colour", 1}});
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "\"colour\" is not a TextFormat property");
    }
    auto shared = std::make_shared<TextFormat>();
    EXPECT_EQ(StyleType(shared).format, shared);  // a format is taken as the very object
}

TEST_F(TextTest, UnknownFontIsAClearError) {
    try {
        Text t("x", 0, 0, 0, 0, TextOptions{{"font", std::string("font/missing.ttf")}});
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Font not found: font/missing.ttf");
    }
}

// The picture of a flipped text is the mirror of its current text, through
// growth and unflipping (no stale copy, no leftovers of a smaller bitmap).
TEST_F(TextTest, AFlippedTextShowsItsCurrentTextMirrored) {
    auto expectPicture = [](const Text& t, const Text& want, bool mirrored) {
        const auto& got = *t.buffer();
        const auto& ref = *want.buffer();
        ASSERT_EQ(got.width(), ref.width());
        ASSERT_EQ(got.height(), ref.height());
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                ASSERT_EQ(got.getPixel32(x, y), ref.getPixel32(mirrored ? got.width() - 1 - x : x, y)) << x << "," << y;
    };
    Text t = small("ab");
    t.set_flipped(true);
    expectPicture(t, small("ab"), true);
    t.set_text("abcdef");  // grows while flipped
    expectPicture(t, small("abcdef"), true);
    t.set_flipped(false);
    expectPicture(t, small("abcdef"), false);
    t.set_text("xyz");  // changes while unflipped; the box keeps its size
    t.set_flipped(true);
    expectPicture(t, small("xyz", t.get_width(), t.get_height()), true);
}

// An opening "<" followed by tens of thousands of characters without ">":
// the tags are found by a scan, not by a matcher that recurses per character.
TEST_F(TextTest, ARichTextWithAnUnclosedTagOfAnyLength) {
    std::string rich = "<";
    for (int line = 0; line < 300; ++line) rich += std::string(100, 'a') + "\n";
    Text t = small("");
    t.set_richText(rich);
    EXPECT_EQ(t.field().get_text(), rich);
    EXPECT_EQ(t.get_text(), rich);
}

// A text too large for one bitmap shows what fits, cut at the bitmap limit,
// and laying it out or drawing it throws nothing.
TEST_F(TextTest, ATextLargerThanABitmapShowsWhatFits) {
    using platform::BitmapData;
    Text wide(std::string(8000, 'a'));  // size 16, 8 pixels a character: 64,004 wide
    EXPECT_EQ(wide.get_width(), BitmapData::MAX_SIDE);
    EXPECT_EQ(wide.buffer()->width(), BitmapData::MAX_SIDE);
    EXPECT_NE(wide.buffer()->getPixel32(BitmapData::MAX_SIDE - 4, 6) >> 24, 0u);  // ink up to the cut

    std::string words;
    for (int i = 0; i < 5000; ++i) words += "ab ";
    Text tall = small("ab", 20, 0, TextOptions{{"wordWrap", true}});
    tall.set_text(words);  // 5000 lines of 8 pixels
    EXPECT_EQ(tall.get_height(), BitmapData::MAX_SIDE);
    EXPECT_EQ(tall.get_width(), 20);
    BitmapData target(8, 8, true, 0);
    tall.render(target, platform::Point(0, 0), platform::Point(0, 0));

    Text fixed = small("x", 40000, -3, TextOptions{{"resizable", false}});  // a box beyond the limit, or below 1
    EXPECT_EQ(fixed.get_width(), BitmapData::MAX_SIDE);
    EXPECT_EQ(fixed.get_height(), 1);
}
