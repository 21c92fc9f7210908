/*
 * Keeps a grid of tile indices, where -1 means empty, and draws it from a tileset. With a bitmap
 * tileset (blit), each setTile copies the tile's pixels into the canvas at once. With an atlas
 * tileset, cells only hold indices and renderAtlas draws the visible ones every frame. When
 * usePositions is set, public coordinates are pixels converted by toColumn and toRow. Bulk methods
 * convert once and then switch the flag off through FlagGuard while they call the per-cell
 * methods. Positions past the map wrap by modulo, and cell reads past the stored rows give 0.
 */
#include "vornik/graphics/Tilemap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "vornik/Numbers.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/graphics/atlas/TileAtlas.h"
#include "vornik/utils/ParseInt.h"
#include "vornik/utils/Split.h"

namespace vornik::graphics {

namespace {

/// The whole tiles of size in pixels; throws when there is none.
int wholeTiles(int size, int tile) {
    // The size is rounded down to whole tiles. A size of 100 with 16-pixel tiles gives 96, and a
    // size smaller than one tile throws.
    if (tile <= 0 || size / tile <= 0) throw std::runtime_error("Cannot create a bitmapdata of width/height = 0");
    return size - size % tile;
}

/// Sets a flag for the lifetime of the guard and restores it afterwards.
struct FlagGuard {
    bool& flag;
    bool saved;
    // The saved value comes back in the destructor, so the flag is restored even when an exception
    // leaves the scope.
    FlagGuard(bool& f, bool value) : flag(f), saved(f) { flag = value; }
    ~FlagGuard() { flag = saved; }
};

/// Shifts a list by amount places (negative: toward the front), wrapping the
/// values around or dropping them.
template <class T>
void shiftList(std::vector<T>& list, int amount, bool wrap) {
    if (amount == 0 || list.empty()) return;
    const size_t n = list.size();
    // The magnitude is taken in 64 bits so negating the smallest int cannot overflow.
    const size_t k = size_t(amount < 0 ? -int64_t(amount) : int64_t(amount));
    // With wrapping, [a,b,c,d] shifted by 1 becomes [d,a,b,c], and by -1 becomes [b,c,d,a].
    // Without wrapping, the shifted-out values are erased and nothing fills in: a shift of 1 gives
    // [a,b,c].
    if (wrap) {
        const size_t r = k % n;
        if (amount < 0) std::rotate(list.begin(), list.begin() + std::ptrdiff_t(r), list.end());
        else std::rotate(list.begin(), list.end() - std::ptrdiff_t(r), list.end());
    } else if (amount < 0) {
        list.erase(list.begin(), list.begin() + std::ptrdiff_t(std::min(k, n)));
    } else {
        list.erase(list.end() - std::ptrdiff_t(std::min(k, n)), list.end());
    }
}

}  // namespace

Tilemap::Tilemap(const TileType& tileset, int width, int height, int tileWidth, int tileHeight, int tileSpacingWidth_,
                 int tileSpacingHeight_)
    : Canvas(wholeTiles(width, tileWidth), wholeTiles(height, tileHeight)),
      tileSpacingWidth(tileSpacingWidth_),
      tileSpacingHeight(tileSpacingHeight_) {
    smooth = true;
    // The canvas already holds the whole-tile size, so these divisions are exact.
    _columns = _width / tileWidth;
    _rows = _height / tileHeight;
    _tile = platform::Rectangle(0, 0, tileWidth, tileHeight);
    // Every cell starts empty (-1).
    _map.assign(size_t(_rows), std::vector<int>(size_t(_columns), -1));
    double setWidth = 0, setHeight = 0;
    // A bitmap tileset selects the blit path. An atlas is prepared with the tile size and spacing
    // and draws through renderAtlas.
    if (tileset.type.isLeft()) {
        _set = tileset.type.left();
        if (!_set) throw std::runtime_error("Invalid tileset graphic provided.");
        blit = true;
        setWidth = _set->width();
        setHeight = _set->height();
    } else {
        _atlas = tileset.type.right();
        if (!_atlas) throw std::runtime_error("Invalid tileset graphic provided.");
        blit = false;
        _atlas->prepare(tileWidth, tileHeight, tileSpacingWidth, tileSpacingHeight);
        setWidth = _atlas->get_width();
        setHeight = _atlas->get_height();
    }
    // n tiles and the n - 1 gaps between them: (size + spacing) / (tile + spacing) whole tiles.
    _setColumns = toInt((setWidth + std::max(tileSpacingWidth, 0)) / (tileWidth + std::max(tileSpacingWidth, 0)));
    _setRows = toInt((setHeight + std::max(tileSpacingHeight, 0)) / (tileHeight + std::max(tileSpacingHeight, 0)));
    _setCount = _setColumns * _setRows;
}

Tilemap::Tilemap(std::shared_ptr<platform::BitmapData> tileset, int width, int height, int tileWidth, int tileHeight,
                 int tileSpacingWidth_, int tileSpacingHeight_)
    : Tilemap(TileType::fromBitmapData(std::move(tileset)), width, height, tileWidth, tileHeight, tileSpacingWidth_,
              tileSpacingHeight_) {}

Tilemap::Tilemap(const std::string& tilesetAsset, int width, int height, int tileWidth, int tileHeight,
                 int tileSpacingWidth_, int tileSpacingHeight_)
    : Tilemap(TileType::fromString(tilesetAsset), width, height, tileWidth, tileHeight, tileSpacingWidth_,
              tileSpacingHeight_) {}

// _tile's width and height hold the tile size; its x and y are reused as scratch by setTile and
// clearTile.
int Tilemap::get_tileWidth() const { return toInt(_tile.width); }
int Tilemap::get_tileHeight() const { return toInt(_tile.height); }

// Only a pixel position is divided by the tile size; cell coordinates pass through unchanged.
int Tilemap::toColumn(int v) const { return usePositions ? toInt(double(v) / get_tileWidth()) : v; }
int Tilemap::toRow(int v) const { return usePositions ? toInt(double(v) / get_tileHeight()) : v; }

int Tilemap::cell(int row, int column) const {
    // Any read outside the stored rows or columns gives 0, not -1.
    if (row < 0 || column < 0 || size_t(row) >= _map.size()) return 0;
    const auto& r = _map[size_t(row)];
    return size_t(column) < r.size() ? r[size_t(column)] : 0;
}

// The map grows on demand. New rows start empty and new cells get 0, so the row and column must
// already be non-negative.
int& Tilemap::cellRef(int row, int column) {
    if (size_t(row) >= _map.size()) _map.resize(size_t(row) + 1);
    auto& r = _map[size_t(row)];
    if (size_t(column) >= r.size()) r.resize(size_t(column) + 1, 0);
    return r[size_t(column)];
}

void Tilemap::setTile(int column, int row, int index) {
    column = toColumn(column);
    row = toRow(row);
    if (_columns <= 0 || _rows <= 0) return;
    // Reduced keeping the sign, so other negative indices stay empty; -1 always stays -1.
    if (index != -1 && _setCount > 0) index %= _setCount;
    // Position 12 on a 10-column map lands on column 2, while -1 stays negative and is refused
    // below.
    column %= _columns;
    row %= _rows;
    if (column < 0 || row < 0) return;  // outside the map
    cellRef(row, column) = index;
    // The index is stored on both paths, but only a non-negative one on the blit path draws
    // pixels.
    if (!blit || index < 0 || _setCount <= 0) return;
    const int tw = get_tileWidth();
    const int th = get_tileHeight();
    // The source tile is found in the set, with spacing. With 4 set columns, 16-pixel tiles and
    // spacing 2, index 6 is set column 2, row 1, at x = 36, y = 18.
    const int setColumn = index % _setColumns;
    const int setRow = index / _setColumns;
    _tile.x = (tileSpacingWidth + tw) * setColumn;
    _tile.y = (tileSpacingHeight + th) * setRow;
    draw(column * tw, row * th, *_set, &_tile);
}

void Tilemap::clearTile(int column, int row) {
    column = toColumn(column);
    row = toRow(row);
    if (_columns <= 0 || _rows <= 0) return;
    column %= _columns;
    row %= _rows;
    if (column < 0 || row < 0) return;
    cellRef(row, column) = -1;
    if (!blit) return;
    // Here _tile is the destination cell on the canvas, not a place in the tileset.
    _tile.x = column * _tile.width;
    _tile.y = row * _tile.height;
    fill(_tile, 0, 0);
}

int Tilemap::getTile(int column, int row) {
    column = toColumn(column);
    row = toRow(row);
    if (_columns <= 0 || _rows <= 0) return 0;
    // Wrapping matches setTile, so a position that was written reads back the same value.
    return cell(row % _rows, column % _columns);
}

template <class Each>
void Tilemap::forEachCellOf(int column, int row, int width, int height, Each&& each) {
    column = toColumn(column);
    row = toRow(row);
    width = toColumn(width);
    height = toRow(height);
    if (_columns <= 0 || _rows <= 0) return;
    column %= _columns;
    row %= _rows;
    // The start is already converted and wrapped. The per-cell calls wrap again, so with 10
    // columns a start of 8 and width 4 covers cells 8, 9, 0 and 1.
    FlagGuard cells(usePositions, false);
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c) each(c, r);
}

void Tilemap::setRect(int column, int row, int width, int height, int index) {
    forEachCellOf(column, row, width, height, [&](int c, int r) { setTile(c, r, index); });
}

void Tilemap::clearRect(int column, int row, int width, int height) {
    forEachCellOf(column, row, width, height, [&](int c, int r) { clearTile(c, r); });
}

void Tilemap::loadFrom2DArray(std::vector<std::vector<int>> array) {
    // Only the first row's length sets how many columns are drawn; shorter rows draw their missing
    // cells as 0. The array then replaces _map exactly as given, whatever its shape.
    if (blit && !array.empty()) {
        FlagGuard cells(usePositions, false);
        const size_t columns = array[0].size();
        for (size_t i = 0; i < array.size(); ++i)
            for (size_t j = 0; j < columns; ++j) setTile(int(j), int(i), j < array[i].size() ? array[i][j] : 0);
    }
    _map = std::move(array);
}

void Tilemap::loadFromString(const std::string& str, const std::string& columnSep, const std::string& rowSep) {
    FlagGuard cells(usePositions, false);
    const auto rows = utils::split(str, rowSep);
    // Rows and columns beyond the map's size are ignored, and an empty entry leaves its cell
    // unchanged.
    for (size_t y = 0; y < rows.size() && y < size_t(std::max(_rows, 0)); ++y) {
        if (rows[y].empty()) continue;
        const auto cols = utils::split(rows[y], columnSep);
        for (size_t x = 0; x < cols.size() && x < size_t(std::max(_columns, 0)); ++x) {
            if (cols[x].empty()) continue;
            const int value = utils::parseInt(cols[x]);
            if (blit) setTile(int(x), int(y), value);
            // The parsed value is stored after setTile, so _map keeps it unreduced even though
            // setTile drew the reduced index.
            cellRef(int(y), int(x)) = value;
        }
    }
}

std::string Tilemap::saveToString(const std::string& columnSep, const std::string& rowSep) {
    std::string out;
    // Rows are written in order with cell reads. A 2x2 map saved with "," and "\n" looks like
    // "0,1\n-1,3".
    for (int y = 0; y < _rows; ++y) {
        if (y > 0) out += rowSep;
        for (int x = 0; x < _columns; ++x) {
            if (x > 0) out += columnSep;
            out += std::to_string(cell(y, x));
        }
    }
    return out;
}

int Tilemap::getIndex(int tilesColumn, int tilesRow) {
    // -1 when the set holds no whole tile. With 4 set columns and 3 set rows, column 1 of row 2
    // gives 2 * 4 + 1 = 9.
    if (_setColumns <= 0 || _setRows <= 0) return -1;
    return (tilesRow % _setRows) * _setColumns + (tilesColumn % _setColumns);
}

void Tilemap::shiftTiles(int columns, int rows, bool wrap) {
    columns = toColumn(columns);
    rows = toRow(rows);
    // Only _map and the counts change here. A column shift touches at most _rows rows, and
    // _columns is then read back from row 0, so a shift without wrapping shrinks the map.
    if (columns != 0) {
        const size_t n = std::min(_map.size(), size_t(std::max(_rows, 0)));
        for (size_t r = 0; r < n; ++r) shiftList(_map[r], columns, wrap);
        _columns = _map.empty() ? 0 : int(_map[0].size());
    }
    if (rows != 0) {
        shiftList(_map, rows, wrap);
        _rows = int(_map.size());
    }
}

void Tilemap::updateRect(const platform::Rectangle& rect, bool clear) {
    // rect is in cells, and x1 and y1 are exclusive.
    const int x0 = toInt(rect.x);
    const int y0 = toInt(rect.y);
    const int x1 = toInt(x0 + rect.width);
    const int y1 = toInt(y0 + rect.height);
    FlagGuard cells(usePositions, false);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Each cell in the rectangle is either cleared or drawn again from its stored value.
            if (clear) clearTile(x, y);
            else updateTile(x, y);
        }
}

void Tilemap::updateTile(int column, int row) {
    if (_columns <= 0 || _rows <= 0) return;
    FlagGuard cells(usePositions, false);
    // The stored, wrapped value is written back through setTile, which draws it again on the blit
    // path.
    setTile(column, row, cell(row % _rows, column % _columns));
}

void Tilemap::renderAtlas(int layer, const platform::Point& point, const platform::Point& camera) {
    // The screen position includes the camera scaled by the scroll factors. It is updated before
    // the early returns.
    _point.x = point.x + get_x() - camera.x * scrollX;
    _point.y = point.y + get_y() - camera.y * scrollY;
    if (!_atlas || _columns <= 0 || _rows <= 0) return;
    const double fsx = VNK::screen ? VNK::screen->get_fullScaleX() : 1;
    const double fsy = VNK::screen ? VNK::screen->get_fullScaleY() : 1;
    const int tw = get_tileWidth(), th = get_tileHeight();
    const double cellW = scaleX * scale * tw, cellH = scaleY * scale * th;
    if (!(cellW > 0 && cellH > 0 && std::isfinite(cellW) && std::isfinite(cellH))) return;

    // The cells on screen, plus one of margin on the far sides.
    double startX = std::floor(-_point.x / cellW), startY = std::floor(-_point.y / cellH);
    double endX = startX + 1 + std::ceil(VNK::width / cellW), endY = startY + 1 + std::ceil(VNK::height / cellH);
    if (startX > _columns || startY > _rows || endX < 0 || endY < 0) return;
    const int x0 = toInt(std::max(startX, 0.0)), y0 = toInt(std::max(startY, 0.0));
    const int x1 = toInt(std::min(endX, double(_columns))), y1 = toInt(std::min(endY, double(_rows)));

    // Each tile starts on a whole window pixel and stretches to the next
    // one's start, so neighbours neither overlap nor leave gaps.
    const double wx0 = (x0 * cellW + _point.x) * fsx;
    const double stepX = cellW * fsx, stepY = cellH * fsy;
    const double alpha = get_alpha();
    double wy = (y0 * cellH + _point.y) * fsy;
    for (int y = y0; y < y1; ++y, wy += stepY) {
        const double top = std::floor(wy);
        const double rowScale = (std::floor(wy + stepY) - top) / th;
        double wx = wx0;
        for (int x = x0; x < x1; ++x, wx += stepX) {
            const int tile = cell(y, x);
            // Negative cells are empty.
            if (tile < 0) continue;
            // A value that names no tile of the atlas draws nothing.
            const auto& region = _atlas->getRegion(tile);
            if (!region) continue;
            const double left = std::floor(wx);
            region->draw(left, top, layer, (std::floor(wx + stepX) - left) / tw, rowScale, 0, _red, _green, _blue,
                         alpha, smooth);
        }
    }
}

const MemberTable& Tilemap::members() const {
    using M = Members<Tilemap>;
    // Tile size, count and the map's dimensions are read-only properties; the internal fields are
    // exposed as constants or objects.
    static const MemberTable table = Canvas::members().with({
        M::field("usePositions", &Tilemap::usePositions),
        M::property("tileWidth", &Tilemap::get_tileWidth),
        M::property("tileHeight", &Tilemap::get_tileHeight),
        M::field("tileSpacingWidth", &Tilemap::tileSpacingWidth),
        M::field("tileSpacingHeight", &Tilemap::tileSpacingHeight),
        M::property("tileCount", &Tilemap::get_tileCount),
        M::property("columns", &Tilemap::get_columns),
        M::property("rows", &Tilemap::get_rows),
        M::field("smooth", &Tilemap::smooth),
        M::object("_map", &Tilemap::_map),
        M::constant("_columns", &Tilemap::_columns),
        M::constant("_rows", &Tilemap::_rows),
        M::constant("_set", &Tilemap::_set),
        M::constant("_atlas", &Tilemap::_atlas),
        M::constant("_setColumns", &Tilemap::_setColumns),
        M::constant("_setRows", &Tilemap::_setRows),
        M::constant("_setCount", &Tilemap::_setCount),
        M::object("_tile", &Tilemap::_tile),
    });
    return table;
}

}  // namespace vornik::graphics
