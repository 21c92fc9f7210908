// Members by name: the table behind every class's listing and access, and
// one check over every engine class that the two agree.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/Fixtures.h"
#include "platform/Headless.h"
#include "platform/Sound.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Reflect.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/Sfx.h"
#include "vornik/Tween.h"
#include "vornik/Tweener.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"
#include "vornik/debug/LayerLabel.h"
#include "vornik/debug/LayerList.h"
#include "vornik/debug/VisibleLabel.h"
#include "vornik/graphics/Backdrop.h"
#include "vornik/graphics/Canvas.h"
#include "vornik/graphics/Graphiclist.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/graphics/Text.h"
#include "vornik/graphics/Tilemap.h"
#include "vornik/graphics/atlas/AtlasData.h"
#include "vornik/graphics/atlas/AtlasRegion.h"
#include "vornik/graphics/atlas/TextureAtlas.h"
#include "vornik/graphics/atlas/TileAtlas.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Hitbox.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/Pixelmask.h"
#include "vornik/masks/Polygon.h"
#include "vornik/masks/SlopedGrid.h"
#include "vornik/tmx/TmxEntity.h"
#include "vornik/tweens/misc/Alarm.h"
#include "vornik/tweens/misc/MultiVarTween.h"
#include "vornik/utils/GestureType.h"
#include "vornik/utils/Joystick.h"
#include "vornik/utils/Touch.h"

using namespace vornik;

namespace {

// A small class declared the way the header shows.
class Ball : public Reflectable {
public:
    // A stored object reads back as this text, as the owner member shows below.
    std::string classPath() const override { return "test.Ball"; }
    const MemberTable& members() const override {
        using M = Members<Ball>;
        // Built once on first call and shared by every Ball. Entry order is listing order. A field
        // is accessed directly, a property goes through its getter and setter, and a property with
        // a fourth argument also names the stored field used for plain access. A getter-only
        // property is read-only, object and listing-only entries read null, and an unlisted entry
        // is reachable without being listed.
        static const MemberTable table({
            M::field("speed", &Ball::speed),
            M::property("color", &Ball::get_color, &Ball::set_color),
            M::property("x", &Ball::get_x, &Ball::set_x, &Ball::x_),
            M::property("radius", &Ball::get_radius),
            M::field("label", &Ball::label),
            M::field("owner", &Ball::owner),
            M::object("_trail", &Ball::_trail),
            M::listingOnly("_shadow"),
            M::unlisted(M::field("secret", &Ball::secret)),
        });
        return table;
    }

    double speed = 1.5;
    int get_color() const { return color_; }
    // Keeps the low 24 bits, so 0x80FF0000 becomes 0xFF0000.
    int set_color(int value) { return color_ = value & 0xFFFFFF; }
    // The getter doubles the stored field and the setter halves it, so property access and plain
    // access to x differ by a factor of two.
    double get_x() const { return x_ * 2; }
    double set_x(double value) { return x_ = value / 2; }
    int get_radius() const { return 3; }
    std::optional<std::string> label;
    std::shared_ptr<Tweener> owner;
    bool secret = false;
    double x_ = 0;
    std::vector<int> _trail;

private:
    int color_ = 0;
};

class RedBall : public Ball {
public:
    std::string classPath() const override { return "test.RedBall"; }
    const MemberTable& members() const override {
        using M = Members<RedBall>;
        // with() extends the base table. The derived entries list first, and a name found in both
        // keeps only the derived entry.
        static const MemberTable table = Ball::members().with({
            M::field("glow", &RedBall::glow),
            M::constant("speed", &RedBall::speed),  // redeclared: read-only here, listed once
        });
        return table;
    }
    bool glow = true;
};

// Collects the listed names in table order.
std::vector<std::string> namesOf(const Reflectable& o) {
    std::vector<std::string> names;
    o.memberNames(names);
    return names;
}

TEST(MemberTable, ReadsAndWritesByTheMembersType) {
    Ball b;
    MemberValue v;
    EXPECT_EQ(namesOf(b),
              (std::vector<std::string>{"speed", "color", "x", "radius", "label", "owner", "_trail", "_shadow"}));

    // The int 7 is converted to the double field's type.
    ASSERT_TRUE(b.setMember("speed", 7));  // an int into a float field
    EXPECT_EQ(b.speed, 7.0);
    EXPECT_FALSE(b.setMember("speed", std::string("fast")));

    // int(0x80FF0000u) is negative; the setter's mask leaves 0xFF0000.
    ASSERT_TRUE(b.setMember("color", int(0x80FF0000u)));  // through the setter, with its rules
    EXPECT_EQ(b.get_color(), 0xFF0000);
    // 1e12 saturates to 0x7FFFFFFF, which the mask turns into 0xFFFFFF.
    ASSERT_TRUE(b.setMember("color", 1e12));  // ints saturate
    EXPECT_EQ(b.get_color(), 0xFFFFFF);

    // Through the setter: 10 / 2 stores x_ = 5. The plain read then returns the stored 5, and a
    // plain write of 10 makes get_x return 20.
    ASSERT_TRUE(b.setMember("x", 10.0));  // property: through the setter
    EXPECT_EQ(b.x_, 5);
    ASSERT_TRUE(b.getMember("x", v, false));  // plain: the stored field
    EXPECT_EQ(std::get<double>(v), 5);
    ASSERT_TRUE(b.setMember("x", 10.0, false));
    EXPECT_EQ(b.get_x(), 20);

    // Without a setter the write is refused, yet the getter still reads 3.
    EXPECT_FALSE(b.setMember("radius", 4));  // read-only
    ASSERT_TRUE(b.getMember("radius", v));
    EXPECT_EQ(std::get<int>(v), 3);

    // An empty optional reads as monostate, and writing null empties it again.
    ASSERT_TRUE(b.getMember("label", v));  // an empty optional reads null
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v));
    ASSERT_TRUE(b.setMember("label", std::string("red")));
    EXPECT_EQ(b.label, "red");
    ASSERT_TRUE(b.setMember("label", MemberValue()));
    EXPECT_FALSE(b.label);

    b.owner = std::make_shared<Tweener>();  // an object reads as its class path; only null writes
    ASSERT_TRUE(b.getMember("owner", v));
    EXPECT_EQ(std::get<std::string>(v), "com.vornik.Tweener");
    EXPECT_FALSE(b.setMember("owner", std::string("com.vornik.Tweener")));
    ASSERT_TRUE(b.setMember("owner", MemberValue()));
    EXPECT_EQ(b.owner, nullptr);

    // Both read successfully as null, yet both refuse every write, null included.
    for (const char* name : {"_trail", "_shadow"}) {  // an object and a listing-only name read null, take nothing
        SCOPED_TRACE(name);
        ASSERT_TRUE(b.getMember(name, v));
        EXPECT_EQ(v, MemberValue());
        EXPECT_FALSE(b.setMember(name, MemberValue()));
    }
    // find exposes the flag that separates a listing-only name from an object member.
    EXPECT_TRUE(b.members().find("_shadow")->listingOnly);
    EXPECT_FALSE(b.members().find("_trail")->listingOnly);

    ASSERT_TRUE(b.setMember("secret", true));  // reachable, though not listed
    EXPECT_TRUE(b.secret);
    EXPECT_FALSE(b.getMember("nothing", v));
    EXPECT_FALSE(b.setMember("nothing", 1));
}

TEST(MemberTable, ChainsToTheBaseClass) {
    RedBall r;
    // RedBall's own entries come first, and speed appears only once.
    EXPECT_EQ(namesOf(r), (std::vector<std::string>{"glow", "speed", "color", "x", "radius", "label", "owner", "_trail",
                                                    "_shadow"}));
    // RedBall redeclares speed as a constant, so the write is refused.
    EXPECT_FALSE(r.setMember("speed", 3));  // the derived declaration wins
    EXPECT_TRUE(r.setMember("color", 5));   // the base's members work on the derived object
    EXPECT_EQ(r.get_color(), 5);
    // hasMember finds unlisted names too, even through the base table.
    EXPECT_TRUE(r.hasMember("secret"));
}

TEST(MemberTable, ANameDeclaredTwiceIsRefused) {
    using M = Members<Ball>;
    // Duplicate names in one table throw from the constructor.
    EXPECT_THROW(MemberTable({M::field("speed", &Ball::speed), M::field("speed", &Ball::speed)}), std::logic_error);
}

/// Every listed name reads back, with and without property access, and
/// every writable member takes a value (the one it holds, or null for an
/// object, or a number for a write-only one).
void expectEveryMemberWorks(Reflectable& o) {
    // A class that lists nothing fails at once.
    const std::vector<std::string> names = namesOf(o);
    ASSERT_FALSE(names.empty()) << o.classPath();
    for (const std::string& name : names) {
        SCOPED_TRACE(o.classPath() + "." + name);
        MemberValue value, plain;
        // Every listed name must read both with and without property access.
        ASSERT_TRUE(o.getMember(name, value, true));
        ASSERT_TRUE(o.getMember(name, plain, false));
        const Member* member = o.members().find(name);
        ASSERT_NE(member, nullptr);
        // A non-null set means the member is writable.
        if (member->set) {
            // The alternatives are tried in order and stop at the first that is taken: the value
            // just read, then null, then 0.
            EXPECT_TRUE(o.setMember(name, value) || o.setMember(name, MemberValue()) || o.setMember(name, 0));
        }
    }
}

// Creates the engine inside the headless app's start call, then runs one frame before each test.
// TearDown releases the engine.
class EveryClass : public gfxtest::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // Captures engine by reference, so the fixture's field holds the created engine.
        app.start([&] { engine = Engine::create<Engine>(64, 64, 60, false, RenderMode::BUFFER); });
        app.frame();
    }
    void TearDown() override { engine.reset(); }

    platform::HeadlessApp app;
    std::shared_ptr<Engine> engine;
};

// Builds one instance of each class, set up so that its members hold values, and runs every member
// through the shared check.
TEST_F(EveryClass, ListsOnlyMembersItCanReadAndWrite) {
    auto scene = std::make_shared<Scene>();
    auto sheet = gfxtest::pattern(8, 8);

    auto entity =
        std::make_shared<Entity>(1, 2, std::make_shared<graphics::Image>(sheet), std::make_shared<masks::Hitbox>(4, 4));
    scene->add(entity);
    scene->updateLists();
    auto sprite = std::make_shared<graphics::Spritemap>(sheet, 4, 4);
    // The returned animation is itself checked below, as one of the listed objects.
    auto animation = sprite->add("walk", {0, 1, 2}, 10);
    sprite->play("walk");
    graphics::Text text("hi");
    text.set_font(VNK::defaultFont);  // font and align hold nothing until set
    text.set_align("center");
    graphics::Canvas canvas(8, 8);
    canvas.blend = platform::BlendMode::ADD;
    graphics::Tilemap tilemap(sheet, 16, 16, 4, 4);
    graphics::Backdrop backdrop(sheet);
    graphics::Graphiclist list({sprite});
    Graphic graphic;
    Mask mask;
    masks::Hitbox hitbox(2, 3);
    masks::Masklist masklist({std::make_shared<masks::Hitbox>(2, 2)});
    masks::Grid grid(32, 32, 16, 16);
    masks::SlopedGrid slopedGrid(32, 32, 16, 16);
    masks::Circle circle(4);
    auto polygon = masks::Polygon::createPolygon(5, 8);
    masks::Pixelmask pixelmask(sheet);
    Tweener tweener;
    auto tween = std::make_shared<Tween>(1.0);
    tweener.addTween(tween);
    tweens::misc::Alarm alarm(1.0);
    tweens::misc::MultiVarTween multi;
    // 200 silent samples give the sound something to hold.
    Sfx sfx(platform::Sound::fromSamples(std::vector<float>(200, 0.f), 22050));
    auto tmxEntity = std::make_shared<tmx::TmxEntity>(
        tmx::MapData::fromString(R"(<map width="1" height="1" tilewidth="4" tileheight="4"/>)"));

    // Also covers the screen, the engine and the members object from VNK.
    std::vector<Reflectable*> all = {tmxEntity.get(),
                                     entity.get(),
                                     scene.get(),
                                     sprite.get(),
                                     animation.get(),
                                     &text,
                                     &canvas,
                                     &tilemap,
                                     &backdrop,
                                     &list,
                                     &graphic,
                                     &mask,
                                     &hitbox,
                                     &masklist,
                                     &grid,
                                     &slopedGrid,
                                     &circle,
                                     polygon.get(),
                                     &pixelmask,
                                     &tweener,
                                     tween.get(),
                                     &alarm,
                                     &multi,
                                     &sfx,
                                     VNK::screen.get(),
                                     engine.get(),
                                     VNK::members().get()};
    for (Reflectable* o : all) expectEveryMemberWorks(*o);
}

TEST_F(EveryClass, OfTheAtlasesInputAndConsole) {
    auto sheet = gfxtest::pattern(8, 8);
    graphics::atlas::TileAtlas tiles(sheet);
    graphics::atlas::TextureAtlas texture(sheet);
    // Atlas data made here is released by destroyAll after the checks.
    auto data = graphics::atlas::AtlasData::create(gfxtest::pattern(4, 4));
    auto region = graphics::atlas::Atlas::loadImageAsRegion(data);
    platform::TextFormat format;
    debug::LayerLabel label(2, format);
    debug::VisibleLabel visible(format);
    debug::LayerList layers;
    debug::Console console;
    utils::Joystick joystick;
    utils::Touch touch(3, 4, 1);
    utils::GestureType gesture;

    std::vector<Reflectable*> all = {&tiles,  &texture, region.get(), data.get(), &label,  &visible,
                                     &layers, &console, &joystick,    &touch,     &gesture};
    for (Reflectable* o : all) expectEveryMemberWorks(*o);
    graphics::atlas::AtlasData::destroyAll();
}

TEST_F(EveryClass, NamedInTheFaultReport) {
    // Listed names that could not be read before every class had one table.
    graphics::Canvas canvas(8, 8);
    canvas.blend = platform::BlendMode::MULTIPLY;
    MemberValue v;
    ASSERT_TRUE(canvas.getMember("blend", v));
    // The blend mode reads as a lowercase name and is written by name. An unknown name is refused.
    EXPECT_EQ(std::get<std::string>(v), "multiply");
    ASSERT_TRUE(canvas.setMember("blend", std::string("add")));
    EXPECT_EQ(canvas.blend, platform::BlendMode::ADD);
    EXPECT_FALSE(canvas.setMember("blend", std::string("sparkle")));
    ASSERT_TRUE(canvas.getMember("_maxWidth", v));
    // _maxWidth reads as the int 4000.
    EXPECT_EQ(std::get<int>(v), 4000);

    Entity e;
    ASSERT_TRUE(e.hasMember("hasTween"));
    // A fresh entity reads false through plain access.
    ASSERT_TRUE(e.getMember("hasTween", v, false));
    EXPECT_EQ(std::get<bool>(v), false);
}

}  // namespace
