// The style-tag scanner against the regular expression it stands for, on
// every kind of text a small alphabet can make, and on texts far too long
// for a backtracking matcher.

#include "vornik/graphics/StyleTags.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

using namespace vornik::graphics::styletags;

namespace {

// The tag expression as written, and the stripping loop over it.
const std::regex kTag("<([^>]+)>([^(?:</)]+)</[^>]+>");

Stripped stripByRegex(std::string text) {
    Stripped out;
    std::smatch m;
    while (std::regex_search(text, m, kTag)) {
        const auto pos = m.position(0);
        const std::string run = m[2].str();
        out.runs.push_back({m[1].str(), int(pos), int(pos) + int(run.size())});
        text = text.substr(0, size_t(pos)) + run + text.substr(size_t(pos + m.length(0)));
    }
    out.text = text;
    return out;
}

void expectSame(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\"");
    EXPECT_EQ(replaceOnce(text), std::regex_replace(text, kTag, "$2"));
    const Stripped want = stripByRegex(text);
    const Stripped got = stripAll(text);
    EXPECT_EQ(got.text, want.text);
    ASSERT_EQ(got.runs.size(), want.runs.size());
    for (size_t i = 0; i < got.runs.size(); ++i) {
        EXPECT_EQ(got.runs[i].tag, want.runs[i].tag) << i;
        EXPECT_EQ(got.runs[i].begin, want.runs[i].begin) << i;
        EXPECT_EQ(got.runs[i].end, want.runs[i].end) << i;
    }
}

TEST(StyleTags, AgreeWithTheExpressionOnHandPickedTexts) {
    for (const char* text : {"",
                             "plain",
                             "ab<red>cd</red>ef",
                             "<a>x</b>",
                             "<a>(x)</a>",
                             "<a>x/y</a>",
                             "<a><b>x</b></a>",
                             "<a>x<b>y</b>z</a>",
                             "<a>x<b>y</b></a>",
                             "<><a>x</a>",
                             "<a>x</>",
                             "</>x</y>",
                             "<a></a>",
                             "<<a>x</a>",
                             "<a<b>x</b>",
                             "<a>x>y</a>",
                             "<a>x</a>>",
                             "<a>x</a><b>y</b>",
                             "<a>x<b>y</b>z</a>w</c>",
                             "<a>\nx</a>"})
        expectSame(text);
}

TEST(StyleTags, AgreeWithTheExpressionOnRandomTexts) {
    std::mt19937 rng(2024);
    const std::string alphabet = "<<>>//ab(:x";
    for (int round = 0; round < 20000; ++round) {
        std::string text(rng() % 25, ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        expectSame(text);
        if (HasFailure()) break;
    }
    // Texts made of tag pieces, so that deep and broken nestings are common.
    const char* pieces[] = {"<a>", "<b>", "</a>", "</b>", "x", "y", "<", ">", "/", "("};
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int k = int(rng() % 12); k > 0; --k) text += pieces[rng() % std::size(pieces)];
        expectSame(text);
        if (HasFailure()) break;
    }
}

TEST(StyleTags, LongTextsAreScannedWithoutRecursion) {
    // An opening "<" followed by tens of thousands of characters and no ">".
    const std::string open = "<" + std::string(30000, 'a');
    EXPECT_EQ(replaceOnce(open), open);
    EXPECT_EQ(stripAll(open).text, open);

    // Many pairs side by side.
    std::string flat;
    for (int i = 0; i < 20000; ++i) flat += "<b>x</b>";
    EXPECT_EQ(replaceOnce(flat), std::string(20000, 'x'));
    const Stripped f = stripAll(flat);
    EXPECT_EQ(f.text, std::string(20000, 'x'));
    ASSERT_EQ(f.runs.size(), 20000u);
    EXPECT_EQ(f.runs.back().begin, 19999);

    // Deeply nested pairs: one pass strips the innermost, the loop all of them, inside out.
    const int depth = 10000;
    std::string nested;
    for (int i = 0; i < depth; ++i) nested += "<a>";
    nested += "x";
    for (int i = 0; i < depth; ++i) nested += "</a>";
    EXPECT_EQ(replaceOnce(nested).size(), nested.size() - 7);
    const Stripped d = stripAll(nested);
    EXPECT_EQ(d.text, "x");
    ASSERT_EQ(d.runs.size(), size_t(depth));
    EXPECT_EQ(d.runs.front().begin, 3 * (depth - 1));
    EXPECT_EQ(d.runs.back().begin, 0);
    EXPECT_EQ(d.runs.back().end, 1);
}

}  // namespace
