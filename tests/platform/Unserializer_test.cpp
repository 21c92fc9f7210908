#include "platform/Unserializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Thrown.h"

using platform::SerialValue;
using platform::unserialize;

namespace {

/// The records of a manifest-shaped value as "id|path|type" lines.
std::vector<std::string> records(const SerialValue& list) {
    std::vector<std::string> out;
    for (const SerialValue& r : list.items) {
        std::string line;
        for (const char* name : {"id", "path", "type"}) {
            const SerialValue* f = r.field(name);
            line += (line.empty() ? "" : "|") + (f ? f->text() : std::string("?"));
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace

TEST(Unserializer, ReadsManifests) {
    const std::vector<std::string> example = {"levels/level1.tmx|levels/level1.tmx|TEXT",
                                              "graphics/rocket.png|graphics/rocket.png|IMAGE"};
    const struct {
        const char* text;
        std::vector<std::string> records;
    } cases[] = {
        // The worked example, with every repeated string written as a reference.
        {"aoy2:idy17:levels/level1.tmxy4:pathR1y4:typey4:TEXTgoR0y19:graphics/rocket.pngR2R5R3y5:IMAGEgh", example},
        // "/" written as %2F, the length counting the encoded form; a final line break.
        {"aoy2:idy19:levels%2Flevel1.tmxy4:pathy17:levels/level1.tmxy4:typey4:TEXTgh\n", {example[0]}},
        // Field order is free and further fields are kept aside.
        {"aoy4:typey5:IMAGEy5:extrany2:idy19:graphics/rocket.pngy4:pathR4gh",
         {"graphics/rocket.png|graphics/rocket.png|IMAGE"}},
        {"ah", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SerialValue v = unserialize(c.text);
        ASSERT_EQ(v.kind, SerialValue::Kind::LIST);
        EXPECT_EQ(records(v), c.records);
    }
}

TEST(Unserializer, StringDecoding) {
    const struct {
        const char* encoded;
        std::string decoded;
    } cases[] = {
        {"a+b", "a b"},   {"%2f%2F", "//"}, {"%41%4a", "AJ"},   {"%zz", std::string(1, '\0')},
        {"x%4", "x\x40"}, {"x%", "x"},      {"100%25", "100%"}, {"%C3%A9", "\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::decodeSerialString(c.encoded), c.decoded) << c.encoded;
}

TEST(Unserializer, ErrorsCarryTheFormatsMessages) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"aoy2:idy17:levels/lev", "Invalid string length"},  // cut off inside a string
        {"ay3abcdh", "Invalid string length"},               // no ":" after the length
        {"ay-1:h", "Invalid string length"},
        {"ay99999999999999999999:h", "Invalid string length"},  // far beyond the text: no huge allocation
        {"ay1:aR1h", "Invalid string reference"},
        {"aR0h", "Invalid string reference"},
        {"aR-1h", "Invalid string reference"},
        {"aony1:ag", "Invalid object key"},
        {"aoy2:idy1:x", "Invalid object"},
        {"ax", "Invalid char x at position 1"},
        {"ai5h", "Invalid char i at position 1"},
        {"", "Invalid char  at position 0"},
        {"aoy2:id", "Invalid char  at position 7"},  // the end where a value should start
        {"ay1:x", "Invalid char  at position 5"},
        // A byte that is no printable character is shown escaped.
        {"\xEF\xBB\xBF"
         "ah",
         "Invalid char \\xEF at position 0"},
        {"a\th", "Invalid char \\x09 at position 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testsupport::thrownMessage([&] { unserialize(c.text); }), c.message) << c.text;
    EXPECT_EQ(testsupport::thrownMessage([] { unserialize(std::string("\0ah", 3)); }),
              "Invalid char \\x00 at position 0");
}

TEST(Unserializer, ReferencesShareTheirStringAndTheDecodedSizeIsCapped) {
    const std::string text = "ay5:ab+cdR0oR0R0gh";
    const SerialValue v = unserialize(text);
    ASSERT_EQ(v.items.size(), 3u);
    EXPECT_EQ(v.items[1].text(), "ab cd");
    EXPECT_EQ(&v.items[1].text(), &v.items[0].text());
    EXPECT_EQ(v.items[2].field("ab cd")->text(), "ab cd");

    // A long string referred to again and again: refused once the strings it
    // stands for pass the cap, whatever their storage.
    const std::string bomb = "ay65536:" + std::string(65536, 'x') + [] {
        std::string refs;
        for (int i = 0; i < 1000; ++i) refs += "R0";
        return refs;
    }() + "h";
    EXPECT_EQ(testsupport::thrownMessage([&] { unserialize(bomb, 16 << 20); }),
              "Serialized value decodes to more than 16777216 bytes");
    EXPECT_EQ(unserialize(bomb, 100 << 20).items.size(), 1001u);
}

TEST(Unserializer, AbsentElementsAndDeepNestingStayCheap) {
    // A run of absent elements, however long, is kept as one.
    const SerialValue v = unserialize("au2000000000y1:ah");
    ASSERT_EQ(v.items.size(), 2u);
    EXPECT_EQ(v.items[0].kind, SerialValue::Kind::NONE);
    EXPECT_EQ(v.items[1].text(), "a");
    EXPECT_TRUE(unserialize("au0h").items.empty());
    // Nesting that would exhaust the stack is refused.
    const std::string deep(100000, 'a');
    EXPECT_EQ(testsupport::thrownMessage([&] { unserialize(deep); }), "Serialized value nested too deeply");
}
