/*
 * Tests how TmxLayer decodes its <data> element into rows of gids. Each encoding must give the
 * cells CELLS: csv, base64 with or without zlib, and tile elements, with blank lines, CDATA,
 * indentation and CRLF breaks. The tests also check the layer's attributes and their defaults,
 * that encoding and compression names must match exactly, and the error messages of the static
 * decoders. A size limit keeps the decoders from building huge tables. Lastly, toCsv is checked
 * with and without a tile set to make ids local. Documents are built with tmxtest::layerOf or
 * mapOf and parsed with tmxtest::parse.
 */
#include "vornik/tmx/TmxLayer.h"

#include <gtest/gtest.h>

#include "Documents.h"
#include "support/Thrown.h"
#include "vornik/tmx/TmxError.h"

using testsupport::thrownMessage;
using vornik::tmx::TileRows;
using vornik::tmx::TmxLayer;
using vornik::tmx::TmxMap;

namespace {

// The cells 1 2 3 / 4 0 5, the 5 stored with the horizontal flip flag (0x80000005).
const TileRows CELLS = {{1, 2, 3}, {4, 0, 5}};

// Copies the bytes out so gtest can compare them with a vector.
std::vector<uint8_t> bytesOf(const platform::ByteArray& b) { return b.bytes(); }

/// The cells as readers take them: the first height rows of width ids (0 where data is missing).
TileRows cellsOf(const TmxLayer& layer) {
    // Pads or cuts the decoded rows to height × width with 0, so data with trailing cells, such as
    // a csv row ending in a comma, still compares equal to CELLS.
    TileRows cells(size_t(layer.height), std::vector<int>(size_t(layer.width)));
    for (size_t r = 0; r < cells.size() && r < layer.tileGIDs.size(); ++r)
        for (size_t c = 0; c < cells[r].size() && c < layer.tileGIDs[r].size(); ++c) cells[r][c] = layer.tileGIDs[r][c];
    return cells;
}

// A label for SCOPED_TRACE and the <data> element placed in layer "ground".
struct Encoding {
    const char* what;
    const char* data;
};

TEST(TmxLayer, EveryEncodingGivesTheSameCells) {
    // In csv, 2147483653 is 0x80000005 and decodes to 5 once the flag is cleared; a <tile> with no
    // gid reads as 0.
    const Encoding encodings[] = {
        {"csv as editors write it", R"(<data encoding="csv">
1,2,3,
4,0,2147483653
</data>)"},
        {"csv with blank lines and a trailing comma", "<data encoding=\"csv\">\n\n1,2,3\n\n4,0,2147483653,\n\n</data>"},
        {"csv in CDATA", "<data encoding=\"csv\">\n  <![CDATA[1,2,3\n4,0,0x80000005]]>\n</data>"},
        {"base64 on one line", R"(<data encoding="base64">AQAAAAIAAAADAAAABAAAAAAAAAAFAACA</data>)"},
        {"base64 across indented lines", R"(<data encoding="base64">
      AQAAAAIAAAAD
      AAAABAAAAAAAAAAF
      AACA
   </data>)"},
        {"base64 with CRLF line breaks",
         "<data encoding=\"base64\">\r\n AQAAAAIAAAAD\r\n AAAABAAAAAAAAAAFAACA\r\n</data>"},
        {"base64 in CDATA", "<data encoding=\"base64\"><![CDATA[AQAAAAIAAAADAAAABAAAAAAAAAAFAACA]]></data>"},
        {"base64 and zlib", R"(<data encoding="base64" compression="zlib">
   eJxjZGBgYAJiZiBmYYAAVgaGBgABTACQ
  </data>)"},
        {"tile elements", R"(<data>
   <tile gid="1"/><tile gid="2"/><tile gid="3"/>
   <tile gid="4"/><tile/><tile gid="2147483653"/>
  </data>)"},
    };
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(e.what);
        const auto map = tmxtest::parse(tmxtest::layerOf(e.data));
        const TmxLayer* layer = map->getLayer("ground");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(cellsOf(*layer), CELLS);
    }
}

// Two <properties> blocks both apply, and the later value of "a" wins.
TEST(TmxLayer, AttributesAndTheirDefaults) {
    const auto map = tmxtest::parse(tmxtest::mapOf(R"(
<layer name="plain" width="3" height="2"/>
<layer name="hidden" x="2" y="-1" width="3" height="2" visible="0" opacity="0.5">
  <properties><property name="a" value="1"/></properties>
  <properties><property name="a" value="2"/><property name="b" value="x y"/></properties>
</layer>
<layer name="other" width="3" height="2" visible="true"/>)"));
    const TmxLayer& plain = *map->getLayer("plain");
    // Each layer points back to the map that owns it.
    EXPECT_EQ(plain.map, map.get());
    EXPECT_TRUE(plain.visible);  // absent: visible, as editors mean it
    EXPECT_EQ(plain.opacity, 1);
    EXPECT_TRUE(plain.tileGIDs.empty());
    const TmxLayer& hidden = *map->getLayer("hidden");
    EXPECT_EQ(hidden.x, 2);
    EXPECT_EQ(hidden.y, -1);
    EXPECT_FALSE(hidden.visible);
    EXPECT_EQ(hidden.opacity, 0.5);
    EXPECT_EQ(hidden.properties.resolve("a"), "2");
    EXPECT_EQ(hidden.properties.resolve("b"), "x y");
    EXPECT_FALSE(map->getLayer("other")->visible);  // only "1" is true
}

// "CSV" is not matched case-blind, so the layer reads tile elements and finds none.
TEST(TmxLayer, EncodingNamesAreExact) {
    // Capital CSV is no known encoding: the cells would be tile elements, and there are none.
    EXPECT_TRUE(
        tmxtest::parse(tmxtest::layerOf(R"(<data encoding="CSV">1,2,3</data>)"))->getLayer("ground")->tileGIDs.empty());
    // Every compression name other than exactly "zlib", the empty name included, is refused with
    // the same message before any decoding.
    for (const char* compression : {"gzip", "zstd", "ZLIB", ""}) {
        SCOPED_TRACE(compression);
        const std::string doc = tmxtest::layerOf(std::string(R"(<data encoding="base64" compression=")") + compression +
                                                 R"(">H4sIAC3xH2sC/2NkYGBgAmJmIGZhgABWBoYGABQlghgYAAAA</data>)");
        EXPECT_EQ(thrownMessage([&] { tmxtest::parse(doc); }), "TmxLayer - data compression type not supported!");
    }
}

// Tile elements fill rows of the layer's width in order, and the last row is left short: seven
// tiles in width 3 give rows of 3, 3 and 1.
TEST(TmxLayer, TileElementsFillRowsOfTheLayerWidth) {
    const auto map = tmxtest::parse(tmxtest::mapOf(
        R"(<layer name="l" width="3" height="3"><data><tile gid="1"/><tile gid="2"/><tile gid="3"/><tile gid="4"/><tile gid="5"/><tile gid="6"/><tile gid="7"/></data></layer>)"));
    EXPECT_EQ(map->getLayer("l")->tileGIDs, (TileRows{{1, 2, 3}, {4, 5, 6}, {7}}));
}

// Padding is optional: a final group of two characters gives one byte and a group of three gives
// two, so "AQAAAA" and "AQAAAA==" decode alike.
TEST(TmxLayer, Base64ToByteArray) {
    EXPECT_EQ(bytesOf(TmxLayer::base64ToByteArray("AQAAAA==")), (std::vector<uint8_t>{1, 0, 0, 0}));
    // White space anywhere is skipped, inside groups too; a CR is not "A".
    EXPECT_EQ(bytesOf(TmxLayer::base64ToByteArray("\n  AQ\r\n\tAA AA==\n  ")), (std::vector<uint8_t>{1, 0, 0, 0}));
    // Two or three characters left over decode without padding.
    EXPECT_EQ(bytesOf(TmxLayer::base64ToByteArray("AQAAAA")), (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(bytesOf(TmxLayer::base64ToByteArray("AQAAAAE")), (std::vector<uint8_t>{1, 0, 0, 0, 1}));
    EXPECT_TRUE(bytesOf(TmxLayer::base64ToByteArray("")).empty());
    EXPECT_TRUE(bytesOf(TmxLayer::base64ToByteArray(" \n ")).empty());

    // Positions are zero-based character indices into the text. A character outside the printable
    // range is reported as a hex byte, and five characters leave one over after a group of four,
    // which no decoding allows.
    const std::pair<const char*, const char*> broken[] = {
        {"AQ#AAA==", "TmxLayer - invalid base64 character '#' at position 2"},
        {"AQAA\x01"
         "AAA",
         "TmxLayer - invalid base64 character byte 0x01 at position 4"},
        {"AQ==AAAA", "TmxLayer - base64 text goes on after its \"=\" padding, at position 4"},
        {"A=AA", "TmxLayer - \"=\" at position 1 is not the final padding"},
        {"AQ===", "TmxLayer - \"=\" at position 4 is not the final padding"},
        {"=", "TmxLayer - \"=\" at position 0 is not the final padding"},
        {"AQAAA", "TmxLayer - base64 text ends with a single character left over"},
        {"A", "TmxLayer - base64 text ends with a single character left over"},
    };
    for (const auto& [text, message] : broken) {
        SCOPED_TRACE(text);
        // The init-capture copies the structured binding into the lambda.
        EXPECT_EQ(thrownMessage([text = text] { TmxLayer::base64ToByteArray(text); }), message);
    }
}

// The bytes are read as 4-byte little-endian ids: 24 bytes are 6 ids, which form 2 rows of 3 or 3
// rows of 2; the third argument inflates zlib data first.
TEST(TmxLayer, Base64ToArray) {
    // 24 bytes of width 3 are two rows; ids are little-endian, flag bits cleared.
    EXPECT_EQ(TmxLayer::base64ToArray("AQAAAAIAAAADAAAABAAAAAAAAAAFAACA", 3, false), CELLS);
    EXPECT_EQ(TmxLayer::base64ToArray("AQAAAAIAAAADAAAABAAAAAAAAAAFAACA", 2, false),
              (TileRows{{1, 2}, {3, 4}, {0, 5}}));
    EXPECT_EQ(TmxLayer::base64ToArray("eJxjZGBgYAJiZiBmYYAAVgaGBgABTACQ", 3, true), CELLS);
    EXPECT_EQ(TmxLayer::base64ToArray("/////w==", 1, false), (TileRows{{0x0FFFFFFF}}));
    EXPECT_TRUE(TmxLayer::base64ToArray("", 0, false).empty());

    // The byte count must fill whole rows of 4 × rowLength bytes, so 24 bytes with 4 ids a row (16
    // bytes) fail, and 6 bytes fail even rows of 1. With zlib, the stream must end exactly at the
    // end of the data, and empty data counts as truncated.
    const std::tuple<const char*, int, bool, const char*> broken[] = {
        {"AQAAAAIAAAADAAAABAAAAAAAAAAFAACA", 0, false,
         "TmxLayer - base64 data needs a row length of at least 1, not 0"},
        {"AQAAAAIAAAADAAAABAAAAAAAAAAFAACA", -3, false,
         "TmxLayer - base64 data needs a row length of at least 1, not -3"},
        {"AQAAAAIAAAADAAAABAAAAAAAAAAFAACA", 4, false,
         "TmxLayer - the data ends inside a row: 24 bytes do not make whole rows of 4 ids"},
        {"AQAAAAIA", 1, false, "TmxLayer - the data ends inside a row: 6 bytes do not make whole rows of 1 ids"},
        {"eJxjZGBgYAJiZiBmYYAAVgaGBgAB", 3, true, "TmxLayer - the zlib data is truncated"},
        {"eJxjZGBgYAJiZiBmYYAAVgaGBgABTACQeA==", 3, true, "TmxLayer - 1 bytes follow the end of the zlib data"},
        {"H4sIAC3xH2sC/2NkYGBgAmJmIGZhgABWBoYGABQlghgYAAAA", 3, true,
         "TmxLayer - the zlib data is broken (incorrect header check)"},
        {"", 3, true, "TmxLayer - the zlib data is truncated"},
    };
    for (const auto& [text, rowLength, zlib, message] : broken) {
        SCOPED_TRACE(text);
        // Each init-capture copies one structured binding into the lambda.
        EXPECT_EQ(thrownMessage([text = text, rowLength = rowLength, zlib = zlib] {
                      TmxLayer::base64ToArray(text, rowLength, zlib);
                  }),
                  message);
    }
}

TEST(TmxLayer, ManyShortRowsAreBoundedLikeManyCells) {
    // 3,728,274 ids in rows of one: with 8 cells' worth for each row that is more than the 2^25 cells allowed.
    const std::string zeros(19884128, 'A');
    EXPECT_EQ(thrownMessage([&] { TmxLayer::base64ToArray(zeros, 1, false); }),
              "TmxLayer - the data hold more than 33554432 cells (each row counting as 8 more)");
}

TEST(TmxLayer, CsvToArray) {
    // Each line is a row, empty lines are skipped, and CRs are dropped. A field that is not a
    // number counts as 0. Values are taken as unsigned 32-bit patterns whose top four bits are
    // flags, so 2147483649 (0x80000001) gives 1 and 3221225474 (0xC0000002) gives 2. Then -1 wraps
    // to 0xFFFFFFFF, and 99999999999 is held at that same pattern, both leaving 0x0FFFFFFF, while
    // -99999999999 is held at 0.
    const std::pair<const char*, TileRows> cases[] = {
        {"1,2,3,", {{1, 2, 3, 0}}},                                      // a trailing comma gives a trailing 0
        {"1,2\n   \n3,4", {{1, 2}, {0}, {3, 4}}},                        // spaces alone are a row with one 0
        {"\n1,2\n\n\n3,4\n", {{1, 2}, {3, 4}}},                          // empty lines give no row
        {"1,2\r\n\r\n3,4\r\n", {{1, 2}, {3, 4}}},                        // a CRLF file reads like an LF one
        {" 7,7 ,x,,-0", {{7, 7, 0, 0, 0}}},                              // the integer rule
        {"0x10,0X1f,0xA0000001", {{16, 31, 1}}},                         // hexadecimal, flags cleared
        {"2147483649,3221225474,4294967295", {{1, 2, 0x0FFFFFFF}}},      // unsigned 32-bit patterns
        {"-1,99999999999,-99999999999", {{0x0FFFFFFF, 0x0FFFFFFF, 0}}},  // wrapped and saturated
    };
    for (const auto& [text, rows] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TmxLayer::csvToArray(text), rows);
    }
}

// Without a tile set toCsv writes the raw gids, each row ending in a newline. With the set at
// firstgid 3 each gid becomes gid − 3, so gids 4 and 5 become 1 and 2. Gids below the set give 0,
// as does the set's first tile itself. Once the set's picture holds only two tiles, gid 5 (local
// id 2) lies outside it and also gives 0.
TEST(TmxLayer, ToCsv) {
    const auto map = tmxtest::parse(tmxtest::mapOf(R"(
<tileset firstgid="3" name="t" tilewidth="16" tileheight="16"><image source="t.png"/></tileset>
<layer name="l" width="3" height="2"><data encoding="csv">1,2,3
4,0,5</data></layer>)"));
    const TmxLayer& layer = *map->getLayer("l");
    EXPECT_EQ(layer.toCsv(), "1,2,3\n4,0,5\n");
    vornik::tmx::TmxTileSet set = map->tilesets[0];
    EXPECT_EQ(layer.toCsv(&set), "0,0,0\n1,0,2\n");
    set.set_image(std::make_shared<platform::BitmapData>(32, 16));  // two tiles: local ids 0 and 1
    EXPECT_EQ(layer.toCsv(&set), "0,0,0\n1,0,0\n");
}

}  // namespace
