#pragma once
// A grid of tile indices drawn from one tile set. In the software render
// mode it is a canvas whose buffers hold the drawn map: every cell change
// draws or clears that cell at once. In the hardware mode it keeps only the
// grid and queues the visible tiles each frame.
//
// Text form: rows of cells, cells separated by "," and rows by "\n" by
// default, each cell a tile index in decimal (-1 for an empty cell).

#include <memory>
#include <string>
#include <vector>

#include "vornik/Graphic.h"
#include "vornik/graphics/Canvas.h"

namespace vornik::graphics {

class Tilemap : public Canvas {
public:
    /// width and height are in pixels and are cut down to whole tiles. The
    /// tile set holds as many tiles as fit with the spacings between them.
    /// Throws "Cannot create a bitmapdata of width/height = 0" when there is
    /// no whole column or row, and "Invalid tileset graphic provided." when
    /// the tile set holds neither a bitmap nor a tile atlas.
    Tilemap(const TileType& tileset, int width, int height, int tileWidth, int tileHeight, int tileSpacingWidth = 0,
            int tileSpacingHeight = 0);
    Tilemap(std::shared_ptr<platform::BitmapData> tileset, int width, int height, int tileWidth, int tileHeight,
            int tileSpacingWidth = 0, int tileSpacingHeight = 0);
    Tilemap(const std::string& tilesetAsset, int width, int height, int tileWidth, int tileHeight,
            int tileSpacingWidth = 0, int tileSpacingHeight = 0);

    /// Column and row arguments (and rectangle sizes and shift amounts) are
    /// pixel positions, divided by the tile size.
    bool usePositions = false;
    int tileSpacingWidth;
    int tileSpacingHeight;
    /// Smoothing of the hardware batch.
    bool smooth = true;

    /// Stores a tile index at a cell (index modulo the tile count, column and
    /// row modulo the map size) and draws it over the cell's pixels. A
    /// negative index marks the cell empty and draws nothing.
    virtual void setTile(int column, int row, int index = 0);
    /// Marks the cell empty and makes its pixels transparent.
    virtual void clearTile(int column, int row);
    /// The cell's tile index (-1 empty), 0 past the end of a shortened row.
    virtual int getTile(int column, int row);
    virtual void setRect(int column, int row, int width = 1, int height = 1, int index = 0);
    virtual void clearRect(int column, int row, int width = 1, int height = 1);
    /// Draws every cell of the array and then takes the array as the map.
    virtual void loadFrom2DArray(std::vector<std::vector<int>> array);
    /// Overlays the cells of the text form on the map; empty cells and rows
    /// are skipped and keep their values, cells beyond the map are ignored.
    virtual void loadFromString(const std::string& str, const std::string& columnSep = ",",
                                const std::string& rowSep = "\n");
    virtual std::string saveToString(const std::string& columnSep = ",", const std::string& rowSep = "\n");
    /// The index of the tile at a column and row of the tile set (-1 when the set holds no tile).
    virtual int getIndex(int tilesColumn, int tilesRow);
    /// Shifts the map's cells (not its pixels); without wrap the map shrinks.
    virtual void shiftTiles(int columns, int rows, bool wrap = false);
    /// Clears or redraws the cells of a rectangle given in cells.
    virtual void updateRect(const platform::Rectangle& rect, bool clear);
    /// Draws a cell again from the map.
    virtual void updateTile(int column, int row);

    virtual int get_tileWidth() const;
    virtual int get_tileHeight() const;
    virtual int get_tileCount() const { return _setCount; }
    virtual int get_columns() const { return _columns; }
    virtual int get_rows() const { return _rows; }

    /// Hardware path: queues the visible tiles into the tile atlas's batch.
    void renderAtlas(int layer, const platform::Point& point, const platform::Point& camera) override;

    std::string classPath() const override { return "com.vornik.graphics.Tilemap"; }
    const MemberTable& members() const override;

protected:
    std::vector<std::vector<int>> _map;
    int _columns = 0;
    int _rows = 0;
    std::shared_ptr<platform::BitmapData> _set;
    std::shared_ptr<atlas::TileAtlas> _atlas;
    int _setColumns = 0;
    int _setRows = 0;
    int _setCount = 0;
    /// The tile size; its x and y serve as scratch.
    platform::Rectangle _tile;

private:
    /// The stored value of a cell, 0 beyond the map's arrays.
    int cell(int row, int column) const;
    /// The storage of a cell, growing the arrays when needed.
    int& cellRef(int row, int column);
    int toColumn(int v) const;
    int toRow(int v) const;
    /// Calls each(column, row) for the cells of a rectangle given the way setRect takes it (in
    /// positions when usePositions), its corner wrapped into the map; usePositions is off meanwhile.
    template <class Each>
    void forEachCellOf(int column, int row, int width, int height, Each&& each);
};

}  // namespace vornik::graphics
