/*
 * Reads the cells of a tile layer from its <data> element, and offers the same decoders for use on
 * their own. The constructor reads the layer's attributes, checks its declared size, then hands
 * <data> to readData. readData takes one of three paths: base64 (decodeBase64, optionally
 * inflateZlib, then rowsOfIds), csv (csvRows), or one <tile> element per cell. Every path draws on
 * a CellBudget. In the constructor the budget starts from the document's cellsLeft and is written
 * back afterwards, so the limit spans all layers of one document; the static entry points take a
 * fresh budget per call. Decoders throw DecodeError, which the constructor reports through the
 * <data> element and standalone turns into a TmxError.
 */
#include "vornik/tmx/TmxLayer.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#include "vornik/tmx/TmxMap.h"
#include "vornik/tmx/TmxTileSet.h"
#include "vornik/tmx/Xml.h"

namespace vornik::tmx {

const std::string TmxLayer::BASE64_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

namespace {

/// A fault of layer data; the caller adds where it happened.
struct DecodeError {
    // The fault alone; the caller adds the layer and location.
    std::string what;
};

/// How many more cells the data being decoded may hold (limits::DATA_CELLS).
struct CellBudget {
    int64_t left;
    const char* whose;  // "the data", "the layers of the document"

    // Throws before subtracting, so a refused request leaves left unchanged.
    void take(int64_t cells) {
        if (cells > left)
            throw DecodeError{std::string(whose) + " hold more than " + std::to_string(limits::DATA_CELLS) +
                              " cells (each row counting as " + std::to_string(limits::ROW_CELLS) + " more)"};
        left -= cells;
    }
    // Each row costs its cells plus ROW_CELLS: 3 rows of 10 ids take 3 × 18 = 54.
    void takeRows(int64_t rows, int64_t cellsEach) { take(rows * (cellsEach + limits::ROW_CELLS)); }
};

CellBudget callBudget() { return {limits::DATA_CELLS, "the data"}; }

// ------------------------------------------------------------------ base64

constexpr int8_t INVALID = -1, SPACE = -2, PAD = -3;

// Built at compile time. The 64 alphabet characters map to their values 0..63, ASCII white space
// to SPACE and "=" to PAD; every other byte is INVALID.
constexpr std::array<int8_t, 256> makeBase64Table() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = INVALID;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i) t[static_cast<unsigned char>(alphabet[i])] = int8_t(i);
    for (char c : {' ', '\t', '\n', '\r', '\v', '\f'}) t[static_cast<unsigned char>(c)] = SPACE;
    t['='] = PAD;
    return t;
}

constexpr std::array<int8_t, 256> BASE64 = makeBase64Table();

std::string describe(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Printable ASCII other than the space is shown quoted; anything else as a hex byte.
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    static const char hex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

std::vector<uint8_t> decodeBase64(std::string_view text) {
    // Four characters give at most three bytes, and the extra 2 covers an unpadded tail. For
    // example, 10 characters give 6 bytes plus 1, within 8. Skipped white space only lowers the
    // real count.
    std::vector<uint8_t> out(text.size() / 4 * 3 + 2);
    uint8_t* o = out.data();
    const auto value = [&](size_t i) -> int { return BASE64[static_cast<unsigned char>(text[i])]; };
    uint32_t group = 0;
    int have = 0;     // characters of the current group
    int padding = 0;  // "=" seen
    for (size_t i = 0; i < text.size(); ++i) {
        // Whole groups of four alphabet characters, the common case, decode at once.
        if (have == 0 && padding == 0) {
            for (; i + 4 <= text.size(); i += 4) {
                const int a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
                // ORing the four values is negative when any is SPACE, PAD or INVALID; that group
                // is then left to the per-character path below.
                if ((a | b | c | d) < 0) break;
                const uint32_t g = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
                *o++ = uint8_t(g >> 16);
                *o++ = uint8_t(g >> 8);
                *o++ = uint8_t(g);
            }
            // The fast path consumed everything.
            if (i == text.size()) break;
        }
        const int v = value(i);
        if (v >= 0) {
            if (padding > 0)
                throw DecodeError{"base64 text goes on after its \"=\" padding, at position " + std::to_string(i)};
            group = group << 6 | uint32_t(v);
            if (++have == 4) {
                *o++ = uint8_t(group >> 16);
                *o++ = uint8_t(group >> 8);
                *o++ = uint8_t(group);
                have = 0;
                group = 0;
            }
        } else if (v == PAD) {
            // Accepts "ab==" and "abc=" but refuses "a=", "abc==" and "ab===". have is not reset
            // here, so the tail bytes below still come out.
            if (have < 2 || have + padding >= 4)
                throw DecodeError{"\"=\" at position " + std::to_string(i) + " is not the final padding"};
            ++padding;
        } else if (v == INVALID) {
            throw DecodeError{"invalid base64 character " + describe(text[i]) + " at position " + std::to_string(i)};
        }
    }
    // One character carries only 6 bits, not a whole byte.
    if (have == 1) throw DecodeError{"base64 text ends with a single character left over"};
    // Two characters hold 12 bits, giving one byte from the top 8; three hold 18 bits, giving two
    // bytes.
    if (have == 2) *o++ = uint8_t(group >> 4);
    if (have == 3) {
        *o++ = uint8_t(group >> 10);
        *o++ = uint8_t(group >> 2);
    }
    // Trims to the bytes actually written.
    out.resize(size_t(o - out.data()));
    return out;
}

// -------------------------------------------------------------------- zlib

/// Inflates one whole zlib stream, refusing output beyond cap bytes.
std::vector<uint8_t> inflateZlib(const std::vector<uint8_t>& in, size_t cap, size_t expected) {
    // avail_in is a zlib uInt, so the input must fit in 32 bits to be passed at once.
    if (in.size() > UINT32_MAX) throw DecodeError{"the zlib data is too large"};
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw DecodeError{"zlib cannot start inflating"};
    // Runs inflateEnd on every way out, including the throws.
    struct End {
        z_stream& zs;
        ~End() { inflateEnd(&zs); }
    } end{zs};
    // The first buffer is the expected size, at least 4096 bytes but never more than cap + 1. The
    // one byte past cap lets an overrun be seen.
    std::vector<uint8_t> out(std::min(std::max<size_t>(expected, 4096), cap + 1));
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    size_t produced = 0;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() > cap)
                throw DecodeError{"the zlib data inflates to more than " + std::to_string(cap) + " bytes"};
            // Doubles up to cap + 1: with a cap of 10000 the buffer goes 4096, 8192, 10001.
            out.resize(std::min(out.size() * 2, cap + 1));
        }
        zs.next_out = out.data() + produced;
        zs.avail_out = uInt(out.size() - produced);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        produced = out.size() - zs.avail_out;
        if (produced > cap) throw DecodeError{"the zlib data inflates to more than " + std::to_string(cap) + " bytes"};
        if (rc == Z_STREAM_END) break;
        // Z_BUF_ERROR with input still left only means the output is full, so the loop grows the
        // buffer. With no input left, the stream ended early.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) throw DecodeError{"the zlib data is truncated"};
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw DecodeError{std::string("the zlib data is broken (") + (zs.msg ? zs.msg : "no stream") + ")"};
    }
    // Bytes after the end of the stream are refused rather than ignored.
    if (zs.avail_in != 0) throw DecodeError{std::to_string(zs.avail_in) + " bytes follow the end of the zlib data"};
    out.resize(produced);
    return out;
}

// ------------------------------------------------------------------- cells

TileRows rowsOfIds(const std::vector<uint8_t>& bytes, int rowLength, CellBudget& budget) {
    // No bytes gives no rows, before rowLength is checked.
    if (bytes.empty()) return {};
    if (rowLength <= 0)
        throw DecodeError{"base64 data needs a row length of at least 1, not " + std::to_string(rowLength)};
    const size_t rowBytes = 4 * size_t(rowLength);
    if (bytes.size() % rowBytes != 0)
        throw DecodeError{"the data ends inside a row: " + std::to_string(bytes.size()) +
                          " bytes do not make whole rows of " + std::to_string(rowLength) + " ids"};
    // The budget is charged before the rows are allocated.
    budget.takeRows(int64_t(bytes.size() / rowBytes), rowLength);
    TileRows rows(bytes.size() / rowBytes);
    const uint8_t* p = bytes.data();
    for (auto& row : rows) {
        row.resize(size_t(rowLength));
        for (int& id : row) {
            // Little-endian with the flag bits cleared: bytes 05 00 00 80 read 0x80000005, giving
            // gid 5.
            id = gidOf(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
            p += 4;
        }
    }
    return rows;
}

/// expectedCells only sizes the first output buffer of the inflater.
TileRows base64Rows(std::string_view text, int rowLength, bool zlibCompressed, CellBudget& budget,
                    int64_t expectedCells = 0) {
    std::vector<uint8_t> bytes = decodeBase64(text);
    if (zlibCompressed) {
        // Output is capped at the smaller of the budget left and LAYER_CELLS ids, 4 bytes each.
        const int64_t mostIds = std::min(budget.left, limits::LAYER_CELLS);
        bytes = inflateZlib(bytes, size_t(mostIds) * 4, size_t(expectedCells) * 4);
    }
    return rowsOfIds(bytes, rowLength, budget);
}

TileRows csvRows(std::string_view text, CellBudget& budget) {
    TileRows rows;
    size_t pos = 0;
    for (;;) {
        // find gives npos when no newline follows; min turns that into the end of the text.
        const size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Empty lines add no row.
        if (!line.empty()) {
            // Fields are commas plus one: "1,2,," has 4.
            const auto fields = size_t(std::count(line.begin(), line.end(), ',')) + 1;
            budget.takeRows(1, int64_t(fields));
            std::vector<int>& row = rows.emplace_back();
            row.reserve(fields);
            // The <= lets a trailing comma yield a last, empty field.
            for (size_t start = 0; start <= line.size();) {
                // Plain decimal fields, as editors write them, are read in place; any other by the full rule.
                size_t i = start;
                uint32_t value = 0;
                // At most 9 digits, so the value stays below 10^9 and cannot overflow uint32.
                while (i < line.size() && i - start < 9 && line[i] >= '0' && line[i] <= '9')
                    value = value * 10 + uint32_t(line[i++] - '0');
                // The fast value is kept only when the digits fill the whole field; anything else
                // goes to detail::parseGid.
                if (i > start && (i == line.size() || line[i] == ',')) {
                    row.push_back(gidOf(value));
                } else {
                    i = std::min(line.find(',', start), line.size());
                    row.push_back(detail::parseGid(line.substr(start, i - start)));
                }
                // Steps past the comma; at the end of the line start becomes size + 1 and the loop
                // stops.
                start = i + 1;
            }
        }
        if (end == text.size()) return rows;
        pos = end + 1;
    }
}

/// The cells of the <data> element of a layer of width × height tiles.
TileRows readData(const detail::Element& data, int width, int height, CellBudget& budget) {
    if (data.child("chunk")) data.fail("holds chunks: infinite maps are not supported");
    // A <data> without encoding takes the <tile> element path at the end.
    const std::string encoding = data.text("encoding", "default");
    if (encoding == "base64") {
        bool zlib = false;
        if (const auto compression = data.attribute("compression")) {
            // Throws TmxError directly, not DecodeError, so it carries no location.
            if (*compression != "zlib") throw TmxError("TmxLayer - data compression type not supported!");
            zlib = true;
        }
        // The row length is the layer's width; width × height only sizes the inflater's first
        // buffer.
        return base64Rows(data.data(), width, zlib, budget, int64_t(width) * height);
    }
    if (encoding == "csv") return csvRows(data.data(), budget);
    TileRows rows;
    // Starting at width makes the first tile open a row. Width 3 and 7 tiles give rows of 3, 3 and
    // 1; with width 0 or less, every tile opens its own row.
    int counter = width;
    data.forEach("tile", [&](const detail::Element& tile) {
        if (++counter >= width) {
            // A row is charged when it is opened, and each tile one cell more.
            budget.takeRows(1, 0);
            rows.emplace_back().reserve(size_t(std::max(width, 0)));
            counter = 0;
        }
        budget.take(1);
        const auto gid = tile.attribute("gid");
        // A <tile> without gid is an empty cell.
        rows.back().push_back(gid ? detail::parseGid(*gid) : 0);
    });
    return rows;
}

template <class F>
auto standalone(F&& decode) {
    // Only DecodeError is converted, with a "TmxLayer - " prefix; other exceptions pass through
    // unchanged.
    try {
        return decode();
    } catch (const DecodeError& e) {
        throw TmxError("TmxLayer - " + e.what);
    }
}

}  // namespace

TmxLayer::TmxLayer(const detail::Element& e, TmxMap& owner) : map(&owner) {
    name = e.required("name");
    x = e.integer("x", 0);
    y = e.integer("y", 0);
    width = e.size("width");
    height = e.size("height");
    // The product is taken in int64 so width × height cannot overflow.
    if (int64_t(width) * height > limits::LAYER_CELLS)
        e.fail("\"" + name + "\" is " + std::to_string(width) + " × " + std::to_string(height) +
               " tiles, more than the limit of " + std::to_string(limits::LAYER_CELLS) + " cells");
    visible = e.flag("visible", true);
    opacity = e.real("opacity", 1);
    // Every <properties> child is merged into one set, in document order.
    e.forEach("properties", [&](const detail::Element& p) { properties.extend(p); });
    const auto data = e.child("data");
    // Without <data> the layer has no rows.
    if (!data) return;
    CellBudget budget{e.document().cellsLeft, "the layers of the document"};
    try {
        tileGIDs = readData(*data, width, height, budget);
    } catch (const DecodeError& err) {
        data->fail("of layer \"" + name + "\": " + err.what);
    }
    // The cells this layer took are removed from the document's budget for the layers read after
    // it.
    e.document().cellsLeft = budget.left;
}

std::string TmxLayer::toCsv(const TmxTileSet* ownerSet) const {
    // Subtraction happens in int64 so it cannot overflow.
    const int64_t offset = ownerSet ? ownerSet->firstGID : 0;
    // With a tile set, firstGID 10 and numTiles 5 give: gid 12 → 2, gid 9 → 0 (below the set), gid
    // 16 → 0 (beyond it), and an empty cell → 0.
    const int64_t max = ownerSet ? int64_t(ownerSet->numTiles) - 1 : 16777215;
    std::string out;
    for (const auto& row : tileGIDs) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += ',';
            const int64_t id = row[i] - offset;
            out += std::to_string(id < 0 || id > max ? 0 : id);
        }
        out += '\n';
    }
    return out;
}

platform::ByteArray TmxLayer::base64ToByteArray(std::string_view text) {
    // Decoding only; no cell budget applies.
    return platform::ByteArray(standalone([&] { return decodeBase64(text); }));
}

TileRows TmxLayer::base64ToArray(std::string_view text, int rowLength, bool zlibCompressed) {
    return standalone([&] {
        // A fresh budget per call, so the limit does not accumulate across calls.
        CellBudget budget = callBudget();
        return base64Rows(text, rowLength, zlibCompressed, budget);
    });
}

TileRows TmxLayer::csvToArray(std::string_view text) {
    return standalone([&] {
        CellBudget budget = callBudget();
        return csvRows(text, budget);
    });
}

const MemberTable& TmxLayer::members() const {
    using M = Members<TmxLayer>;
    // Built once on the first call; every TmxLayer shares it.
    static const MemberTable table({
        M::constant("map", &TmxLayer::map),
        M::field("name", &TmxLayer::name),
        M::field("x", &TmxLayer::x),
        M::field("y", &TmxLayer::y),
        M::field("width", &TmxLayer::width),
        M::field("height", &TmxLayer::height),
        M::field("opacity", &TmxLayer::opacity),
        M::field("visible", &TmxLayer::visible),
        M::object("tileGIDs", &TmxLayer::tileGIDs),
        M::object("properties", &TmxLayer::properties),
    });
    return table;
}

}  // namespace vornik::tmx
