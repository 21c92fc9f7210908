/*
 * Keeps the pool of named atlas data and batches their draw records. Queueing a tile through
 * prepareTile or prepareTileMatrix makes that atlas data active, which flushes whichever one was
 * active before. flush hands each non-empty batch to the scene sprite's graphics as one drawTiles
 * call and resets the counts. The counts, not the vector sizes, mark where the queued doubles end,
 * so the vectors keep their room between flushes. Flag and blend changes flush first because a
 * record's length depends on the flags.
 */
#include "vornik/graphics/atlas/AtlasData.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/Display.h"
#include "vornik/Scene.h"
#include "vornik/VNK.h"
#include "vornik/graphics/atlas/Atlas.h"
#include "vornik/graphics/atlas/AtlasRegion.h"

namespace vornik::graphics::atlas {

using platform::Tilesheet;

std::shared_ptr<AtlasData> AtlasData::active;
Scene* AtlasData::_scene = nullptr;
std::unordered_map<std::string, std::shared_ptr<AtlasData>> AtlasData::_dataPool;
int AtlasData::_uniqueId = 0;

namespace {

// Mask of every blend bit, cleared by set_blend before the new blend is set.
constexpr int kBlendBits = AtlasData::BLEND_ADD | AtlasData::BLEND_MULTIPLY | AtlasData::BLEND_SCREEN;

}  // namespace

std::shared_ptr<AtlasData> AtlasData::create(std::shared_ptr<platform::BitmapData> bitmap,
                                             std::optional<std::string> name) {
    if (!bitmap) throw std::runtime_error("Atlas source bitmap is missing.");
    // Generated names count up from 0 (bitmapData_0, bitmapData_1); the counter advances even when
    // the name is then rejected as a duplicate.
    if (!name) name = "bitmapData_" + std::to_string(_uniqueId++);
    if (_dataPool.count(*name)) throw std::runtime_error("There should never be a duplicate AtlasData instance!");
    // Key is private, so only create can build an instance, and each one it builds is pooled.
    auto data = std::make_shared<AtlasData>(Key{}, std::move(bitmap), *name);
    _dataPool.emplace(*name, data);
    return data;
}

AtlasData::AtlasData(Key, std::shared_ptr<platform::BitmapData> bitmap, std::string name)
    : width(bitmap->width()), height(bitmap->height()), _name(std::move(name)), _tilesheet(std::move(bitmap)) {}

std::shared_ptr<AtlasData> AtlasData::getAtlasDataByName(const std::string& name, bool create) {
    auto it = _dataPool.find(name);
    if (it != _dataPool.end()) return it->second;
    if (!create) return nullptr;
    // Reached only with create: a bitmap cached under the asset name is wrapped and pooled under
    // that same name.
    auto bitmap = VNK::getBitmap(name);
    return bitmap ? AtlasData::create(std::move(bitmap), name) : nullptr;
}

void AtlasData::startScene(Scene& scene) {
    _scene = &scene;
    // Batches flushed while this scene renders are then drawn on empty graphics rather than on
    // what the sprite held before.
    scene.sprite->graphics().clear();
}

const std::shared_ptr<AtlasData>& AtlasData::set_active(std::shared_ptr<AtlasData> value) {
    // Flushing the outgoing atlas data sends its records to the sprite before any of the new
    // one's, which keeps draw order; setting the same value again flushes nothing.
    if (active && active != value) active->flush();
    active = std::move(value);
    return active;
}

void AtlasData::destroyAll() {
    // Copies first, because destroy erases from _dataPool and would invalidate the loop's
    // iterator.
    std::vector<std::shared_ptr<AtlasData>> all;
    all.reserve(_dataPool.size());
    for (auto& [name, data] : _dataPool) all.push_back(data);
    for (auto& data : all) data->destroy();
}

void AtlasData::reload(std::shared_ptr<platform::BitmapData> bitmap) {
    if (!bitmap) throw std::runtime_error("Atlas source bitmap is missing.");
    VNK::overwriteBitmapCache(_name, bitmap);
    // Adding the saved rects back in the same order gives every tile its old index, so existing
    // regions keep pointing at the right tiles.
    _tilesheet = Tilesheet(std::move(bitmap));
    for (const auto& r : _rects) _tilesheet.addTileRect(r);
}

void AtlasData::destroy() {
    if (_destroyed) return;
    auto self = shared_from_this();  // the pool may hold the last reference
    // Deactivating flushes the queued records while _destroyed is still false, since flush draws
    // nothing afterwards.
    if (active == self) set_active(nullptr);
    _destroyed = true;
    VNK::removeBitmap(_name);
    auto it = _dataPool.find(_name);
    // Erases only when the pooled entry is this instance, leaving any other entry under the name
    // alone.
    if (it != _dataPool.end() && it->second == self) _dataPool.erase(it);
}

std::shared_ptr<AtlasRegion> AtlasData::createRegion(const platform::Rectangle& rect, const platform::Point*) {
    // The rect is kept so reload can rebuild the tile sheet with the same indices.
    _rects.push_back(rect);
    const int index = _tilesheet.addTileRect(rect);
    return std::make_shared<AtlasRegion>(shared_from_this(), index, rect);
}

void AtlasData::flush() {
    // Without a scene being rendered the records have nowhere to go.
    if (_scene && !_destroyed) {
        platform::Graphics& g = _scene->sprite->graphics();
        // The last argument is the number of doubles queued, not the number of records.
        if (_dataIndex != 0) g.drawTiles(_tilesheet, _data, false, _renderFlags, _dataIndex);
        if (_smoothDataIndex != 0) g.drawTiles(_tilesheet, _smoothData, true, _renderFlags, _smoothDataIndex);
    }
    // Counts reset even when nothing was drawn (no scene, or destroyed), so those records are
    // dropped.
    _dataIndex = 0;
    _smoothDataIndex = 0;
}

double* AtlasData::beginRecord(bool smooth) {
    if (active.get() != this) set_active(shared_from_this());
    std::vector<double>& data = smooth ? _smoothData : _data;
    int& index = smooth ? _smoothDataIndex : _dataIndex;
    const size_t start = size_t(index);
    // The end advances by the record size of the current flags; the vector only grows and is never
    // shrunk.
    const size_t end = start + size_t(Tilesheet::recordSize(_renderFlags));
    if (data.size() < end) data.resize(end);
    index = int(end);
    return data.data() + start;
}

void AtlasData::writeColour(double* r, double red, double green, double blue, double alpha) const {
    // Colour starts at r+7, so alpha lands at r+10 when RGB is on and at r+7 when it is off.
    if (_flagRGB) {
        *r++ = red;
        *r++ = green;
        *r++ = blue;
    }
    if (_flagAlpha) *r = alpha;
}

void AtlasData::prepareTile(int tile, double x, double y, int, double scaleX, double scaleY, double angle, double red,
                            double green, double blue, double alpha, std::optional<bool> smooth) {
    if (_destroyed) return;
    // The layer argument is not used.
    double* r = beginRecord(smooth.value_or(Atlas::smooth));
    r[0] = x;
    r[1] = y;
    r[2] = tile;
    // Without rotation the transform is a plain scale and no sine or cosine is computed.
    if (angle == 0) {
        r[3] = scaleX;
        r[4] = 0;
        r[5] = 0;
        r[6] = scaleY;
    } else {
        // The two negations cancel, so theta is angle in radians; angle 90 gives cs 0 and sn 1, so
        // a=0, b=-scaleY, c=scaleX, d=0.
        const double theta = -(angle * (std::numbers::pi / -180));
        const double cs = std::cos(theta), sn = std::sin(theta);
        r[3] = cs * scaleX;
        r[4] = -(sn * scaleY);
        r[5] = sn * scaleX;
        r[6] = cs * scaleY;
    }
    writeColour(r + 7, red, green, blue, alpha);
}

void AtlasData::prepareTileMatrix(int tile, int, double tx, double ty, double a, double b, double c, double d,
                                  double red, double green, double blue, double alpha, std::optional<bool> smooth) {
    if (_destroyed) return;
    // Same record layout as prepareTile, with the 2x2 matrix taken as given.
    double* r = beginRecord(smooth.value_or(Atlas::smooth));
    r[0] = tx;
    r[1] = ty;
    r[2] = tile;
    r[3] = a;
    r[4] = b;
    r[5] = c;
    r[6] = d;
    writeColour(r + 7, red, green, blue, alpha);
}

void AtlasData::setFlag(int flag, bool value) {
    // Queued records were laid out for the old flags.
    if (_dataIndex != 0 || _smoothDataIndex != 0) flush();
    if (value) _renderFlags |= flag;
    else _renderFlags &= ~flag;
}

bool AtlasData::set_alpha(bool value) {
    setFlag(Tilesheet::TILE_ALPHA, value);
    // writeColour reads this bool, so it changes together with the render flag, after the flush.
    _flagAlpha = value;
    return value;
}

bool AtlasData::set_rgb(bool value) {
    setFlag(Tilesheet::TILE_RGB, value);
    _flagRGB = value;
    return value;
}

int AtlasData::get_blend() const {
    // Checked in the order ADD, MULTIPLY, SCREEN; set_blend leaves at most one of these bits set.
    if (_renderFlags & BLEND_ADD) return BLEND_ADD;
    if (_renderFlags & BLEND_MULTIPLY) return BLEND_MULTIPLY;
    if (_renderFlags & BLEND_SCREEN) return BLEND_SCREEN;
    return BLEND_NONE;
}

int AtlasData::set_blend(int value) {
    if (_dataIndex != 0 || _smoothDataIndex != 0) flush();
    _renderFlags &= ~kBlendBits;
    // BLEND_NONE, BLEND_NORMAL and any unknown value fall through with every blend bit cleared and
    // return 0.
    if (value == BLEND_ADD || value == BLEND_MULTIPLY || value == BLEND_SCREEN) {
        _renderFlags |= value;
        return value;
    }
    return BLEND_NONE;
}

std::span<const double> AtlasData::queued(bool smooth) const {
    // Only the first count doubles belong to the current batch; anything past them is left over
    // from earlier batches.
    return smooth ? std::span<const double>(_smoothData).first(size_t(_smoothDataIndex))
                  : std::span<const double>(_data).first(size_t(_dataIndex));
}

const MemberTable& AtlasData::members() const {
    using M = Members<AtlasData>;
    static const MemberTable table({
        M::constant("BLEND_NONE", &AtlasData::BLEND_NONE),
        M::constant("BLEND_ADD", &AtlasData::BLEND_ADD),
        M::constant("BLEND_NORMAL", &AtlasData::BLEND_NORMAL),
        M::constant("BLEND_MULTIPLY", &AtlasData::BLEND_MULTIPLY),
        M::constant("BLEND_SCREEN", &AtlasData::BLEND_SCREEN),
        M::constant("active", &AtlasData::active),
        M::object("_scene", &AtlasData::_scene),
        M::object("_dataPool", &AtlasData::_dataPool),
        M::field("_uniqueId", &AtlasData::_uniqueId),
        M::field("width", &AtlasData::width),
        M::field("height", &AtlasData::height),
        M::constant("_name", &AtlasData::_name),
        M::field("_layerIndex", &AtlasData::_layerIndex),
        // The flags and the batch counts change together through the accessors only.
        M::constant("_renderFlags", &AtlasData::_renderFlags),
        M::constant("_flagRGB", &AtlasData::_flagRGB),
        M::constant("_flagAlpha", &AtlasData::_flagAlpha),
        M::object("_tilesheet", &AtlasData::_tilesheet),
        M::object("_data", &AtlasData::_data),
        M::constant("_dataIndex", &AtlasData::_dataIndex),
        M::object("_smoothData", &AtlasData::_smoothData),
        M::constant("_smoothDataIndex", &AtlasData::_smoothDataIndex),
        M::object("_rects", &AtlasData::_rects),
        M::property("alpha", &AtlasData::get_alpha, &AtlasData::set_alpha),
        M::property("rgb", &AtlasData::get_rgb, &AtlasData::set_rgb),
        M::property("blend", &AtlasData::get_blend, &AtlasData::set_blend),
    });
    return table;
}

// ---------------------------------------------------------------- AtlasDataType

std::shared_ptr<AtlasData> AtlasDataType::fromString(const std::string& name) {
    // When the name is not pooled yet, this creates and pools an atlas data from the cached
    // bitmap.
    return AtlasData::getAtlasDataByName(name, true);
}

std::shared_ptr<AtlasData> AtlasDataType::fromBitmapData(std::shared_ptr<platform::BitmapData> bitmap) {
    // Each call makes a new pooled entry under a generated name, even for a bitmap that is already
    // wrapped.
    return bitmap ? AtlasData::create(std::move(bitmap)) : nullptr;
}

}  // namespace vornik::graphics::atlas
