/*
 * Builds a scene of solid obstacles, each pairing a picture with a different kind of collision
 * mask, plus two balls that bounce among them. The helper functions each return an entity made
 * through solid(), typed "solid", which is the type a Ball's moveBy collides against. When a move
 * meets a solid, Ball reverses its velocity on that axis and logs the bounce. DemoGame::init
 * installs the scene, then turns on the debug console, watching vx, vy and bounces, the names
 * Ball::members lists.
 */
#include "DemoScene.h"

#include "platform/BitmapData.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/geom.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"
#include "vornik/graphics/Graphiclist.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/Text.h"
#include "vornik/graphics/Tilemap.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Hitbox.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/Pixelmask.h"
#include "vornik/masks/Polygon.h"
#include "vornik/masks/SlopedGrid.h"

namespace demo {

using namespace vornik;

namespace {

constexpr int kTile = 16;
constexpr int kSize = 352;  // the game's screen, in game pixels

/// An entity of type "solid" on a layer.
EntityPtr solid(double x, double y, GraphicPtr graphic, MaskPtr mask, int layer) {
    auto e = std::make_shared<Entity>(x, y, std::move(graphic), std::move(mask));
    e->set_type("solid");
    e->set_layer(layer);
    return e;
}

/// The walls: a one-tile border of a grid, drawn by a tile map of one grey tile.
EntityPtr walls() {
    // One grey tile: a darker one-pixel border around a lighter 14 x 14 inside.
    auto tile = std::make_shared<platform::BitmapData>(kTile, kTile, false, 0xFF5A6470);
    tile->fillRect(platform::Rectangle(1, 1, kTile - 2, kTile - 2), 0xFF707C88);
    auto map = std::make_shared<graphics::Tilemap>(tile, kSize, kSize, kTile, kTile);
    auto grid = std::make_shared<masks::Grid>(kSize, kSize, kTile, kTile);
    // 352 / 16 gives 22 cells a side.
    const int n = kSize / kTile;
    // Each entry is {column, row, width, height}: top row, bottom row, left column, right column.
    // The corner cells are covered twice.
    const int borders[4][4] = {{0, 0, n, 1}, {0, n - 1, n, 1}, {0, 0, 1, n}, {n - 1, 0, 1, n}};
    for (auto [c, r, w, h] : borders) {
        grid->setRect(c, r, w, h);
        // Tile 0 is the map's only tile, the grey one built above.
        map->setRect(c, r, w, h, 0);
    }
    return solid(0, 0, map, grid, 5);
}

/// A ramp in the bottom right corner: sloped cells under a triangle picture.
EntityPtr ramp() {
    auto grid = std::make_shared<masks::SlopedGrid>(4 * kTile, 2 * kTile, kTile, kTile);
    // A 4 x 2 cell grid, 64 x 32 pixels. The slope runs through cells (0,1) and (1,0), with (1,1)
    // solid beneath it and columns 2 and 3 solid. The picture's outline, (0,32) to (32,0) to
    // (64,0) to (64,32), covers the same shape.
    grid->setTile(0, 1, masks::TileType::BottomRight);
    grid->setTile(1, 1, masks::TileType::Solid);
    grid->setTile(1, 0, masks::TileType::BottomRight);
    grid->setRect(2, 0, 2, 2, masks::TileType::Solid);
    double minX = 0, minY = 0;
    auto picture = graphics::Image::drawPolygonBitmap(
        {{0, 2 * kTile}, {2 * kTile, 0}, {4 * kTile, 0}, {4 * kTile, 2 * kTile}}, 0x8A7A5A, 1, true, 1, minX, minY);
    auto image = std::make_shared<graphics::Image>(ImageType::fromBitmapData(picture), nullptr);
    // Placed at 272, 304, so its right and bottom edges (336) meet the inner side of the border
    // walls.
    return solid(kSize - kTile - 4 * kTile, kSize - kTile - 2 * kTile, image, grid, 4);
}

/// A pentagon.
EntityPtr pentagon() {
    std::shared_ptr<masks::Polygon> polygon = masks::Polygon::createPolygon(5, 24, 90);
    auto image = graphics::Image::createPolygon(*polygon, 0x4A9A5A);
    // The image and the mask come from the same polygon, so what is drawn matches what collides.
    return solid(200, 60, image, polygon, 0);
}

/// A ring, collided with by its pixels.
EntityPtr ring() {
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->graphics().beginFill(0xC060A0);
    sprite->graphics().drawCircle(24, 24, 24);
    sprite->graphics().drawCircle(24, 24, 12);  // even-odd: the middle stays empty
    sprite->graphics().endFill();
    auto picture = std::make_shared<platform::BitmapData>(48, 48, true, 0);
    picture->draw(*sprite);
    auto image = std::make_shared<graphics::Image>(ImageType::fromBitmapData(picture), nullptr);
    // The same bitmap is both the picture and the Pixelmask, so collisions follow the drawn
    // pixels, hole included.
    return solid(60, 200, image, std::make_shared<masks::Pixelmask>(picture), 0);
}

/// Two boxes and a circle that collide as one.
EntityPtr group() {
    auto boxA = std::make_shared<masks::Hitbox>(40, 12, 0, 0);
    auto boxB = std::make_shared<masks::Hitbox>(12, 40, 0, 12);
    auto knob = std::make_shared<masks::Circle>(10, 30, 22);
    // The circle goes into a vector of Hitbox pointers, which compiles only because Circle derives
    // from Hitbox.
    auto list = std::make_shared<masks::Masklist>(std::vector<std::shared_ptr<masks::Hitbox>>{boxA, boxB, knob});
    auto imageA = graphics::Image::createRect(40, 12, 0xD08A30);
    auto imageB = graphics::Image::createRect(12, 40, 0xD08A30);
    // These offsets repeat the masks' offsets, so each image sits over its mask.
    imageB->set_y(12);
    auto imageKnob = graphics::Image::createCircle(10, 0xE0B050);
    imageKnob->set_x(30);
    imageKnob->set_y(22);
    auto picture = std::make_shared<graphics::Graphiclist>(std::vector<GraphicPtr>{imageA, imageB, imageKnob});
    return solid(80, 70, picture, list, 0);
}

/// A box with no mask of its own: it collides by its hit box.
EntityPtr crate() {
    auto e = solid(250, 220, graphics::Image::createRect(32, 24, 0x6A5ACD), nullptr, 0);
    // The hit box matches the 32 x 24 image.
    e->setHitbox(32, 24);
    return e;
}

}  // namespace

// ---- Ball -------------------------------------------------------------------------------

Ball::Ball(double x_, double y_, double vx_, double vy_) : Entity(x_, y_), vx(vx_), vy(vy_) {
    auto image = graphics::Image::createCircle(8, 0xF0F0F0);
    // Both the image and the circle mask are offset by -8, so the ball's x and y are its centre.
    image->set_x(-8);
    image->set_y(-8);
    set_graphic(image);
    set_mask(std::make_shared<masks::Circle>(8, -8, -8));
    set_type("ball");
    set_layer(-1);
}

void Ball::update() { moveBy(vx, vy, "solid"); }

bool Ball::moveCollideX(Entity& e) {
    // Only the horizontal velocity flips. A vertical hit is handled by moveCollideY.
    vx = -vx;
    bounced(e);
    return true;
}

bool Ball::moveCollideY(Entity& e) {
    vy = -vy;
    bounced(e);
    return true;
}

void Ball::bounced(const Entity& e) {
    ++bounces;
    // Logs the other entity's mask class, or the entity's own class when get_mask() returns null.
    VNK::log("bounce", bounces, "off", e.get_mask() ? e.get_mask()->get_class() : e.get_class(), "at", x, y);
}

const MemberTable& Ball::members() const {
    using M = Members<Ball>;
    // The table is built once and adds these three entries to Entity's. bounces is registered as a
    // constant, vx and vy as fields.
    static const MemberTable table = Entity::members().with({
        M::field("vx", &Ball::vx),
        M::field("vy", &Ball::vy),
        M::constant("bounces", &Ball::bounces),
    });
    return table;
}

// ---- DemoScene --------------------------------------------------------------------------

DemoScene::DemoScene() {
    add(walls());
    add(ramp());
    add(pentagon());
    add(ring());
    add(group());
    add(crate());
    // The balls start at different points with different velocities, so their paths don't repeat
    // each other.
    add(std::make_shared<Ball>(170, 170, 2, 1.5));
    add(std::make_shared<Ball>(120, 280, -1.5, -2));

    auto caption = std::make_shared<graphics::Text>("Vornik console demo: press ~ to pause", 0, 0);
    // Zero scroll factors keep the caption from moving with the camera.
    caption->scrollX = caption->scrollY = 0;
    addGraphic(caption, -10, 24, 20);
}

// ---- DemoGame ---------------------------------------------------------------------------

DemoGame::DemoGame() : Engine(704, 704, 60, false, RenderMode::BUFFER) {}

void DemoGame::init() {
    // The scene is installed first, then the console is set up.
    VNK::set_scene(std::make_shared<DemoScene>());
    debug::Console& console = VNK::get_console();
    console.enable(debug::TraceCapture::Yes);
    console.watch({std::string("vx"), std::string("vy"), std::string("bounces")});
    VNK::log("Two balls bounce off a grid, a sloped grid, a polygon, a pixel mask, a mask list and a box.");
    VNK::log("Pause with ~, then drag to select, Shift-drag to move or pan, A to select all.");
}

}  // namespace demo
