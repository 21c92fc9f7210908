/*
 * Checks a tile map that keeps one tile index per cell and paints the matching tile of its tile
 * set into its own bitmap, so a test can read back both the stored indices (getTile, saveToString)
 * and the painted pixels (getPixel32). The cases cover sizing to whole tiles, wrapping of cell
 * coordinates and tile indices, loading from text and arrays as overlays, shifting cells without
 * repainting, tile sets with gaps or too few pixels, and drawing into a target. Every tile set
 * here is built from solid 16-pixel tiles of distinct colours, so the centre pixel of a cell
 * identifies the tile painted there.
 */
#include "vornik/graphics/Tilemap.h"

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "support/Golden.h"
#include "vornik/utils/ParseInt.h"

using gfxtest::expectThrowMessage;
using platform::BitmapData;
using platform::Point;
using platform::Rectangle;
using vornik::graphics::Tilemap;

namespace {

/// Colour of tile i of the test tile sets (distinct for 64 tiles).
uint32_t tileColor(int i) { return 0xFF000000u | uint32_t(i * 4) << 16 | uint32_t(255 - i * 4) << 8 | 0x33u; }

/// A tile set of columns x rows solid 16-pixel tiles.
std::shared_ptr<BitmapData> tileSet(int columns, int rows) {
    // Sizes are whole multiples of 16 and the fill starts at transparent 0, so every tile is a
    // full 16x16 square.
    auto set = std::make_shared<BitmapData>(columns * 16, rows * 16, true, 0);
    // Tiles are numbered row by row: tile i sits at column i % columns and row i / columns, so
    // with 4 columns tile 5 fills the square at (16, 16).
    for (int i = 0; i < columns * rows; ++i)
        set->fillRect(Rectangle((i % columns) * 16, (i / columns) * 16, 16, 16), tileColor(i));
    return set;
}

class TilemapTest : public gfxtest::GraphicsTest {
protected:
    // Four columns by two rows give 8 tiles, indices 0 to 7, which most cases use.
    std::shared_ptr<BitmapData> set8 = tileSet(4, 2);

    /// The pixel in the middle of a cell.
    static uint32_t cellPixel(const Tilemap& map, int column, int row) {
        // Adding 8 samples the centre of a 16-pixel cell, away from any edge a neighbouring tile
        // could touch.
        return map.getPixel32(column * 16 + 8, row * 16 + 8);
    }
};

TEST_F(TilemapTest, SizeIsCutToWholeTiles) {
    Tilemap map(set8, 100, 40, 16, 16);
    // 100 / 16 leaves 6 whole columns (96 pixels) and 40 / 16 leaves 2 rows (32 pixels); the
    // remainder is dropped.
    EXPECT_EQ(map.get_width(), 96);
    EXPECT_EQ(map.get_height(), 32);
    EXPECT_EQ(map.get_columns(), 6);
    EXPECT_EQ(map.get_rows(), 2);
    EXPECT_EQ(map.get_tileCount(), 8);
    EXPECT_TRUE(map.blit);
    // A new map holds -1 (empty) in each cell; rows are joined by a newline and cells by a comma.
    EXPECT_EQ(map.saveToString(), "-1,-1,-1,-1,-1,-1\n-1,-1,-1,-1,-1,-1");

    const std::string noSize = "Cannot create a bitmapdata of width/height = 0";
    // A width of 15 cuts to 0 columns, and a tile height of 0 or a negative width also leave a
    // zero-sized bitmap, so all three fail with the same message.
    expectThrowMessage([&] { Tilemap m(set8, 15, 32, 16, 16); }, noSize);
    expectThrowMessage([&] { Tilemap m(set8, 32, 32, 16, 0); }, noSize);
    expectThrowMessage([&] { Tilemap m(set8, -32, 32, 16, 16); }, noSize);
    // A null tile set with an otherwise valid size fails with its own message.
    expectThrowMessage([] { Tilemap m(std::shared_ptr<BitmapData>{}, 32, 32, 16, 16); },
                       "Invalid tileset graphic provided.");
}

TEST_F(TilemapTest, SetTileWrapsAndDrawsAtOnce) {
    Tilemap map(set8, 96, 32, 16, 16);
    map.setTile(6, 0, 1);  // column 6 of 6 is column 0
    EXPECT_EQ(map.getTile(0, 0), 1);
    EXPECT_EQ(cellPixel(map, 0, 0), tileColor(1));
    map.setTile(1, 0, 8);  // index 8 of 8 tiles is tile 0
    EXPECT_EQ(map.getTile(1, 0), 0);
    EXPECT_EQ(cellPixel(map, 1, 0), tileColor(0));
    // 13 % 8 = 5, so tile 5's colour is painted in cell (2, 1).
    map.setTile(2, 1, 13);
    EXPECT_EQ(cellPixel(map, 2, 1), tileColor(5));

    map.setTile(1, 0, -1);  // empty, old pixels stay
    EXPECT_EQ(map.getTile(1, 0), -1);
    EXPECT_EQ(cellPixel(map, 1, 0), tileColor(0));

    // clearTile both stores -1 and erases the cell's whole 16x16 block to transparent 0, unlike
    // setTile with -1.
    map.clearTile(0, 0);
    EXPECT_EQ(map.getTile(0, 0), -1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(map.getPixel32(x, y), 0u);
}

TEST_F(TilemapTest, NewTileIsBlendedOverTheOld) {
    auto set = tileSet(2, 1);
    // Tile 1 becomes a half-transparent blue, so painting it over tile 0 must mix the two rather
    // than replace them.
    set->fillRect(Rectangle(16, 0, 16, 16), 0x800000FF);  // tile 1: half-transparent blue
    Tilemap map(set, 16, 16, 16, 16);
    map.setTile(0, 0, 0);
    map.setTile(0, 0, 1);
    const uint32_t p = map.getPixel32(4, 4);
    EXPECT_NE(p, tileColor(0));
    EXPECT_NE(p, 0x800000FFu);
    // The mixed pixel matches neither input, and its blue byte exceeds tile 0's 0x33, so the blue
    // was laid on top of the old colour.
    EXPECT_GT(p & 0xFF, (tileColor(0) & 0xFF));
}

TEST_F(TilemapTest, RectanglesAndPositions) {
    Tilemap map(set8, 96, 32, 16, 16);
    // A width of 2 from column 5 runs past the last column and wraps, so cells 5 and 0 both get
    // tile 3.
    map.setRect(5, 0, 2, 1, 3);
    EXPECT_EQ(map.saveToString(), "3,-1,-1,-1,-1,3\n-1,-1,-1,-1,-1,-1");
    map.clearRect(5, 0, 2, 1);
    map.usePositions = true;
    // With usePositions set, arguments are pixels: (40, 20) divided by 16 falls in column 2, row
    // 1.
    map.setTile(40, 20, 1);
    EXPECT_EQ(map.getTile(40, 20), 1);
    map.setRect(0, 0, 32, 16, 2);  // cells (0, 0) and (1, 0)
    map.usePositions = false;
    // Cells (0, 0) and (1, 0) come from the pixel rectangle and cell (2, 1) from the pixel
    // position (40, 20).
    EXPECT_EQ(map.saveToString(), "2,2,-1,-1,-1,-1\n-1,-1,1,-1,-1,-1");
    EXPECT_FALSE(map.usePositions);

    // Back in cell units, the true argument clears the 2x1 block: both cells read -1 and their
    // pixels become 0.
    map.updateRect(Rectangle(0, 0, 2, 1), true);
    EXPECT_EQ(map.getTile(0, 0), -1);
    EXPECT_EQ(cellPixel(map, 1, 0), 0u);
}

TEST_F(TilemapTest, TextFormWritesEveryCell) {
    Tilemap map(set8, 48, 32, 16, 16);
    // Each inner list fills one map row and is painted as it is stored, so cell (2, 1) holds 5 and
    // shows tile 5.
    map.loadFrom2DArray({{0, 1, -1}, {2, 2, 5}});
    EXPECT_EQ(map.saveToString(), "0,1,-1\n2,2,5");
    EXPECT_EQ(cellPixel(map, 2, 1), tileColor(5));

    Tilemap small(set8, 32, 32, 16, 16);
    small.setTile(0, 0, 0);
    small.setTile(1, 0, 1);
    // The first separator goes between cells and the second between rows.
    EXPECT_EQ(small.saveToString(";", "|"), "0;1|-1;-1");
}

TEST_F(TilemapTest, TextFormReadsAsAnOverlay) {
    struct Case {
        const char* text;
        const char* map;
    };
    // Each text is read into a fresh 3x3 map; the expected forms show that empty lines and empty
    // cells leave -1 in place, that a word reads as 0, that spaces, hexadecimal and a stray
    // carriage return go through the integer reader, and that -2 is kept as read.
    const Case cases[] = {
        {"1,2\n\n3,4\n", "1,2,-1\n-1,-1,-1\n3,4,-1"},
        {"1,,3", "1,-1,3\n-1,-1,-1\n-1,-1,-1"},
        {"x, 7,7 \n0x10,5\r,-2", "0,7,7\n16,5,-2\n-1,-1,-1"},
        // Cells and rows beyond the map are ignored.
        {"1,2,3,4\n5,6,7,8\n1,1,1,1\n9,9,9,9", "1,2,3\n5,6,7\n1,1,1"},
    };
    for (const Case& c : cases) {
        Tilemap map(set8, 48, 48, 16, 16);
        map.loadFromString(c.text);
        EXPECT_EQ(map.saveToString(), c.map) << c.text;
    }

    Tilemap map(set8, 48, 16, 16, 16);
    // The second argument replaces the comma between cells.
    map.loadFromString("1;2", ";");
    EXPECT_EQ(map.saveToString(), "1,2,-1");
}

TEST_F(TilemapTest, ReadValueIsStoredAsReadAndDrawnWrapped) {
    // An 8 by 8 set holds 64 tiles, so the stored 70 is painted as 70 % 64 = 6 while getTile still
    // returns 70.
    Tilemap map(tileSet(8, 8), 32, 16, 16, 16);
    map.loadFromString("70");
    EXPECT_EQ(map.getTile(0, 0), 70);
    EXPECT_EQ(cellPixel(map, 0, 0), tileColor(6));
}

TEST_F(TilemapTest, IntegerReader) {
    using vornik::utils::parseInt;
    // The cases show the reader skips leading spaces and tabs, stops at the first non-digit,
    // returns 0 when no digit follows, takes a 0x or 0X prefix only at the very start, lets
    // 0xFFFFFFFF wrap to -1 and clamps overflowing decimals to the int limits.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {" 7", 7},
        {"7 ", 7},
        {"\t-12x", -12},
        {"+5", 5},
        {"x", 0},
        {"", 0},
        {"-", 0},
        {"0x10", 16},
        {"0XfF", 255},
        {"0x", 0},
        {"0xFFFFFFFF", -1},
        {" 0x10", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"12\r", 12},
    };
    for (auto [text, value] : cases) EXPECT_EQ(parseInt(text), value) << '"' << text << '"';
}

TEST_F(TilemapTest, ShiftTilesMovesCellsNotPixels) {
    Tilemap map(set8, 48, 16, 16, 16);
    map.loadFromString("0,1,2");
    // With wrapping on, a shift of 1 moves each cell right and the last cell round to column 0.
    map.shiftTiles(1, 0, true);
    EXPECT_EQ(map.saveToString(), "2,0,1");
    EXPECT_EQ(cellPixel(map, 0, 0), tileColor(0));  // pixels unchanged until redrawn
    // Repainting the three cells uses the shifted indices, so cell 0 now shows tile 2.
    map.updateRect(Rectangle(0, 0, 3, 1), false);
    EXPECT_EQ(cellPixel(map, 0, 0), tileColor(2));
    // Without wrapping, shifting left drops the first column and the map shrinks to 2 columns
    // instead of filling with -1.
    map.shiftTiles(-1, 0, false);
    EXPECT_EQ(map.saveToString(), "0,1");
    EXPECT_EQ(map.get_columns(), 2);

    Tilemap rows(set8, 16, 48, 16, 16);
    rows.loadFromString("0\n1\n2");
    // Shifting rows by -1 with wrapping moves the top row to the bottom.
    rows.shiftTiles(0, -1, true);
    EXPECT_EQ(rows.saveToString(), "1\n2\n0");
    rows.shiftTiles(0, 1000001, true);
    EXPECT_EQ(rows.saveToString(), "2\n0\n1");  // 1000001 places on 3 rows: 2 places

    // Shifted down to nothing: every cell operation ends quietly.
    map.shiftTiles(-5, 0);
    // Five columns dropped from two leave none.
    EXPECT_EQ(map.get_columns(), 0);
    map.setTile(0, 0, 1);
    map.clearTile(0, 0);
    map.updateTile(0, 0);
    map.setRect(0, 0, 2, 2, 1);
    // On a map with no cells the writes do nothing and getTile reports 0, not -1.
    EXPECT_EQ(map.getTile(0, 0), 0);
    EXPECT_EQ(map.saveToString(), "");
}

TEST_F(TilemapTest, TileSetIndicesAndOddTileSets) {
    Tilemap map(tileSet(8, 4), 32, 32, 16, 16);
    // Column 1, row 1 of an 8-column set is 1 + 1 * 8 = 9; (9, 5) wraps to (1, 1) on 8 columns and
    // 4 rows, giving 9 again.
    EXPECT_EQ(map.getIndex(1, 1), 9);
    EXPECT_EQ(map.getIndex(9, 5), 9);

    // A tile set smaller than one tile holds no tile.
    Tilemap none(std::make_shared<BitmapData>(8, 8, true, 0xFFFFFFFF), 32, 32, 16, 16);
    EXPECT_EQ(none.get_tileCount(), 0);
    EXPECT_EQ(none.getIndex(1, 1), -1);
    none.setTile(0, 0, 3);
    EXPECT_EQ(none.getTile(0, 0), 3);
    // With no tiles the index is stored unreduced and nothing is painted, leaving the cell
    // transparent.
    EXPECT_EQ(none.getPixel32(4, 4), 0u);

    // With a single tile, -1 still means empty.
    Tilemap one(tileSet(1, 1), 32, 16, 16, 16);
    one.setTile(0, 0, -1);
    one.setTile(1, 0, 5);
    // With one tile, -1 is kept as empty rather than reduced, while 5 % 1 = 0 stores tile 0.
    EXPECT_EQ(one.saveToString(), "-1,0");
    EXPECT_EQ(cellPixel(one, 0, 0), 0u);
    EXPECT_EQ(cellPixel(one, 1, 0), tileColor(0));
}

TEST_F(TilemapTest, SpacingBetweenTilesCountsInTheTileSet) {
    // Two 16-pixel tiles with a 16-pixel gap: 48 pixels hold 2 columns, not 3.
    auto set = std::make_shared<BitmapData>(48, 40, true, 0);
    set->fillRect(Rectangle(0, 0, 16, 16), tileColor(0));
    set->fillRect(Rectangle(32, 0, 16, 16), tileColor(1));
    set->fillRect(Rectangle(0, 24, 16, 16), tileColor(2));
    // The last two arguments are the horizontal and vertical gaps: across 48 pixels tiles start at
    // 0 and 32 (one at 64 would not fit), down 40 pixels at 0 and 24, giving 2 x 2 = 4 tiles; tile
    // 2 is the one at (0, 24).
    Tilemap map(set, 48, 16, 16, 16, 16, 8);
    EXPECT_EQ(map.get_tileCount(), 4);
    map.setTile(0, 0, 1);
    map.setTile(1, 0, 2);
    map.setTile(2, 0, 5);  // 5 of 4 tiles is tile 1
    EXPECT_EQ(cellPixel(map, 0, 0), tileColor(1));
    EXPECT_EQ(cellPixel(map, 1, 0), tileColor(2));
    EXPECT_EQ(cellPixel(map, 2, 0), tileColor(1));
}

TEST_F(TilemapTest, NegativeIndicesReduceKeepingTheirSign) {
    Tilemap map(set8, 48, 16, 16, 16);
    map.setTile(0, 0, -9);
    map.setTile(1, 0, -2);
    map.setTile(2, 0, -1);
    // The stored value is the C++ remainder by 8, which keeps the sign: -9 % 8 = -1 and -2 % 8 =
    // -2.
    EXPECT_EQ(map.saveToString(), "-1,-2,-1");
    // Any negative index paints nothing, so every cell stays transparent.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cellPixel(map, c, 0), 0u) << c;
}

TEST_F(TilemapTest, ShortRowsFromAnArrayReadAsZero) {
    Tilemap map(set8, 48, 32, 16, 16);
    // Unlike text loading, cells missing from an array row, and missing rows, are stored as 0
    // rather than left at -1.
    map.loadFrom2DArray({{1}});
    EXPECT_EQ(map.saveToString(), "1,0,0\n0,0,0");
    map.setTile(2, 1, 4);
    EXPECT_EQ(map.getTile(2, 1), 4);
}

TEST_F(TilemapTest, DrawnThroughTheCanvas) {
    Tilemap map(set8, 64, 48, 16, 16);
    map.loadFromString("0,1,2,3\n4,5,6,7\n-1,7,-1,0");
    map.set_x(3);
    BitmapData target(72, 56, true, 0xFF202020);
    map.render(target, Point(5, 4), Point(2, 0));
    // The map's origin lands at 5 + 3 - 2 = 6 across (the first point plus the map's x minus the
    // second point's x) and 4 down, so (6, 4) is tile 0 and (5, 4) still shows the background.
    EXPECT_EQ(target.getPixel32(6, 4), tileColor(0));
    EXPECT_EQ(target.getPixel32(5, 4), 0xFF202020u);
    EXPECT_TRUE(testsupport::matchesGolden(target, "graphics/tilemap"));
}

}  // namespace
