// Broken and hostile documents: each fails with a message that says what is
// wrong and where, at once, without a crash, a hang or a huge allocation.

#include <gtest/gtest.h>
#include <zlib.h>

#include "Documents.h"
#include "support/Thrown.h"
#include "vornik/tmx/TmxError.h"

using testsupport::thrownMessage;

namespace {

/// The message a document fails with.
std::string failureOf(const std::string& document) {
    // Only TmxError is caught, so any other exception escapes and fails the test by itself; a
    // document that parses returns "(loaded)" so EXPECT_EQ prints the mismatch.
    try {
        tmxtest::parse(document, "bad.tmx");
    } catch (const vornik::tmx::TmxError& e) {
        return e.what();
    }
    return "(loaded)";
}

/// Base64 of a zlib stream of `size` zero bytes.
std::string zlibZeros(size_t size) {
    // The z_stream is value-initialised, so its allocator fields are null and deflateInit falls
    // back to zlib's default allocation.
    z_stream zs{};
    deflateInit(&zs, Z_BEST_SPEED);
    // One 1 MiB zero buffer is handed to zlib again and again, so the full input never exists at
    // once; for (64 << 20) + 4 bytes that is 64 full passes and one pass of 4 bytes.
    const std::vector<uint8_t> zeros(1 << 20);
    std::string out;
    uint8_t chunk[1 << 16];
    // Runs while bytes remain to be handed over or zlib still holds unconsumed input from the last
    // refill.
    while (size > 0 || zs.avail_in > 0) {
        // Refills only once zlib has consumed the previous pass; next_in is non-const in zlib's
        // interface, hence the const_cast, though deflate only reads through it.
        if (zs.avail_in == 0) {
            const size_t take = std::min(size, zeros.size());
            zs.next_in = const_cast<Bytef*>(zeros.data());
            zs.avail_in = uInt(take);
            size -= take;
        }
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        // Z_FINISH is requested as soon as the last pass has been handed over; earlier calls use
        // Z_NO_FLUSH so zlib can keep packing across passes.
        deflate(&zs, size == 0 ? Z_FINISH : Z_NO_FLUSH);
        // Only the bytes deflate wrote are kept: the chunk size minus the space it left.
        out.append(reinterpret_cast<char*>(chunk), sizeof chunk - zs.avail_out);
    }
    // Finishing can produce more output than one 64 KiB chunk holds, so deflate is called with
    // Z_FINISH until it reports Z_STREAM_END.
    for (int rc = Z_OK; rc != Z_STREAM_END;) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = deflate(&zs, Z_FINISH);
        out.append(reinterpret_cast<char*>(chunk), sizeof chunk - zs.avail_out);
    }
    deflateEnd(&zs);
    // Base64 so the stream can sit as text inside a base64-encoded <data> element.
    return tmxtest::base64(out);
}

// One case: a label for the trace, the document text, and the exact message the parse must fail
// with.
struct Broken {
    std::string what;
    std::string document;
    std::string message;
};

// Every message is compared whole, so the element name, the file name given to parse and the line
// number must all match.
TEST(BrokenDocument, FailsWithItsMessage) {
    using tmxtest::layerOf;
    using tmxtest::mapOf;
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "<g>";
    const Broken cases[] = {
        {"not XML", "<map width=\"1\"",
         "TmxMap - bad.tmx, line 1: the document is not well-formed XML (Error parsing start element tag)"},
        {"deep nesting left open", "<map width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\">\n" + nested,
         "TmxMap - bad.tmx, line 2: the document is not well-formed XML (Start-end tags mismatch)"},
        {"no map", "<tileset/>", "TmxMap - bad.tmx: the document has no <map> element"},
        {"empty", "", "TmxMap - bad.tmx, line 1: the document is not well-formed XML (No document element found)"},
        {"map without width", "<map height=\"1\" tilewidth=\"1\" tileheight=\"1\"/>",
         "TmxMap - bad.tmx, line 1: <map> is missing the attribute \"width\""},
        {"map without tile height", "\n<map width=\"1\" height=\"1\" tilewidth=\"1\"/>",
         "TmxMap - bad.tmx, line 2: <map> is missing the attribute \"tileheight\""},
        {"zero width", "<map width=\"0\" height=\"1\" tilewidth=\"1\" tileheight=\"1\"/>",
         "TmxMap - bad.tmx, line 1: <map> has width 0; it must be at least 1"},
        {"negative tile width", "<map width=\"1\" height=\"1\" tilewidth=\"-16\" tileheight=\"1\"/>",
         "TmxMap - bad.tmx, line 1: <map> has tilewidth -16; it must be at least 1"},
        {"pixel size beyond 32 bits", "<map width=\"100000\" height=\"1\" tilewidth=\"100000\" tileheight=\"1\"/>",
         "TmxMap - bad.tmx, line 1: <map> is 10000000000 pixels wide, more than 2147483647"},
        {"too many cells", "<map width=\"5000\" height=\"5000\" tilewidth=\"1\" tileheight=\"1\"/>",
         "TmxMap - bad.tmx, line 1: <map> is 5000 × 5000 tiles, more than the limit of 16777216 cells"},
        {"infinite map", "<map width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\" infinite=\"1\"/>",
         "TmxMap - bad.tmx, line 1: <map> is an infinite map made of chunks; such maps are not supported"},
        {"chunked data",
         layerOf("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"16\" height=\"16\">1</chunk></data>"),
         "TmxMap - bad.tmx, line 3: <data> holds chunks: infinite maps are not supported"},
        {"layer without name", mapOf("<layer width=\"3\" height=\"2\"/>"),
         "TmxMap - bad.tmx, line 3: <layer> is missing the attribute \"name\""},
        {"layer without height", mapOf("<layer name=\"l\" width=\"3\"/>"),
         "TmxMap - bad.tmx, line 3: <layer> is missing the attribute \"height\""},
        {"layer of width 0",
         mapOf("<layer name=\"l\" width=\"0\" height=\"2\"><data encoding=\"base64\">AAAAAA==</data></layer>"),
         "TmxMap - bad.tmx, line 3: <layer> has width 0; it must be at least 1"},
        {"huge layer", mapOf("<layer name=\"l\" width=\"65536\" height=\"65536\"/>"),
         "TmxMap - bad.tmx, line 3: <layer> \"l\" is 65536 × 65536 tiles, more than the limit of 16777216 cells"},
        {"empty base64", layerOf("<data encoding=\"base64\">  </data>"),
         "TmxMap - bad.tmx, line 3: <data> holds no data"},
        {"csv with elements", layerOf("<data encoding=\"csv\">1,2<tile gid=\"3\"/></data>"),
         "TmxMap - bad.tmx, line 3: <data> must hold only text or one CDATA section"},
        {"bad base64", layerOf("<data encoding=\"base64\">AQAAAA*A</data>"),
         "TmxMap - bad.tmx, line 3: <data> of layer \"ground\": invalid base64 character '*' at position 6"},
        {"short base64", layerOf("<data encoding=\"base64\">AQAAAA==</data>"),
         "TmxMap - bad.tmx, line 3: <data> of layer \"ground\": the data ends inside a row: 4 bytes do not make whole "
         "rows of 3 ids"},
        {"gzip",
         layerOf(
             "<data encoding=\"base64\" compression=\"gzip\">H4sIAC3xH2sC/2NkYGBgAmJmIGZhgABWBoYGABQlghgYAAAA</data>"),
         "TmxLayer - data compression type not supported!"},
        {"truncated zlib",
         layerOf("<data encoding=\"base64\" compression=\"zlib\">eJxjZGBgYAJiZiBmYYAAVgaGBgAB</data>"),
         "TmxMap - bad.tmx, line 3: <data> of layer \"ground\": the zlib data is truncated"},
        {"decompression bomb",
         layerOf("<data encoding=\"base64\" compression=\"zlib\">" + zlibZeros((64 << 20) + 4) + "</data>"),
         "TmxMap - bad.tmx, line 3: <data> of layer \"ground\": the zlib data inflates to more than 67108864 bytes"},
        {"tile set without picture", mapOf("<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\"/>"),
         "TmxMap - bad.tmx, line 3: <tileset> is missing the element <image>"},
        {"picture without source", mapOf("<tileset name=\"t\"><image width=\"16\"/></tileset>"),
         "TmxMap - bad.tmx, line 3: <image> is missing the attribute \"source\""},
        {"tile set without name", mapOf("<tileset><image source=\"t.png\"/></tileset>"),
         "TmxMap - bad.tmx, line 3: <tileset> is missing the attribute \"name\""},
        {"tile size 0", mapOf("<tileset name=\"t\" tilewidth=\"0\"><image source=\"t.png\"/></tileset>"),
         "TmxMap - bad.tmx, line 3: <tileset> has tilewidth 0; it must be at least 1"},
        {"negative spacing", mapOf("<tileset name=\"t\" spacing=\"-2\"><image source=\"t.png\"/></tileset>"),
         "TmxMap - bad.tmx, line 3: <tileset> has spacing -2; it cannot be negative"},
        {"property without value", mapOf("<properties>\n<property name=\"p\"/></properties>"),
         "TmxMap - bad.tmx, line 4: <property> is missing the attribute \"value\""},
        {"group without name", mapOf("<objectgroup/>"),
         "TmxMap - bad.tmx, line 3: <objectgroup> is missing the attribute \"name\""},
        {"object without y", mapOf("<objectgroup name=\"o\"><object x=\"1\"/></objectgroup>"),
         "TmxMap - bad.tmx, line 3: <object> is missing the attribute \"y\""},
        // Positions and sizes whose sums would leave the int range in the shapes.
        {"ellipse at the int limit",
         mapOf("<objectgroup name=\"o\"><object name=\"ball\" x=\"0\" y=\"2147483647\" width=\"8\" "
               "height=\"8\"><ellipse/></object></objectgroup>"),
         "TmxMap - bad.tmx, line 3: <object> \"ball\" has y 2147483647; it must lie between -536870912 and 536870912"},
        {"box at the lowest x", mapOf("<objectgroup name=\"o\"><object x=\"-2147483648\" y=\"0\"/></objectgroup>"),
         "TmxMap - bad.tmx, line 3: <object> \"[object]\" has x -2147483648; it must lie between -536870912 and "
         "536870912"},
        {"huge object",
         mapOf("<objectgroup name=\"o\"><object x=\"0\" y=\"0\" width=\"1\" height=\"-2147483648\"/></objectgroup>"),
         "TmxMap - bad.tmx, line 3: <object> \"[object]\" has height -2147483648; it must lie between -536870912 and "
         "536870912"},
        {"image layer without name", mapOf("<imagelayer><image source=\"../a.png\"/></imagelayer>"),
         "TmxMap - bad.tmx, line 3: <imagelayer> is missing the attribute \"name\""},
        {"document too large", "<map>" + std::string(16 << 20, ' ') + "</map>",
         "TmxMap - bad.tmx: the document is 16777227 bytes long, more than the limit of 16777216"},
    };
    // SCOPED_TRACE attaches the case's label to any failure inside this iteration, since several
    // messages look alike.
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf(c.document), c.message);
    }
}

// The same depth as the broken case, but properly closed, still parses, and a layer placed after
// the nesting is still found by name.
TEST(BrokenDocument, DeepNestingLoads) {
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "<g>";
    for (int i = 0; i < 100000; ++i) nested += "</g>";
    const auto map = tmxtest::parse(tmxtest::mapOf(nested + "<layer name=\"l\" width=\"1\" height=\"1\"/>"));
    EXPECT_NE(map->getLayer("l"), nullptr);
}

}  // namespace
