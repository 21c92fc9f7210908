/*
 * Exercises the display list end to end: events dispatched through capture, target and bubble
 * phases; stage add and remove notices; child-list edits and their errors; mapping points between
 * local and global space; hit testing under mouse flags, scroll rectangles and masks; and
 * compositing into bitmaps. Rendering is checked pixel by pixel and against a golden image. The
 * box helper supplies sprites with one known filled rectangle. Log turns listener calls into
 * strings, so a whole order of calls can be compared at once.
 */
#include "platform/Display.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Golden.h"

using namespace platform;

namespace {

// The one rectangle is drawn in the sprite's own coordinates, so its bounds and its filled hit
// area are exactly that rectangle until the sprite is moved.
std::shared_ptr<Sprite> box(double x, double y, double w, double h, uint32_t color = 0xFFFFFF, double alpha = 1) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Records each call as name:phase. The expected lists use phase 1 for capture, 2 at the target and
// 3 for bubbling. Listeners capture this, so the Log must outlive every dispatch that can reach
// them.
struct Log {
    std::vector<std::string> lines;
    Listener note(const std::string& what) {
        return [this, what](Event& e) { lines.push_back(what + ":" + std::to_string(e.eventPhase)); };
    }
};

}  // namespace

// ------------------------------------------------------------------ events

TEST(DisplayEvents, CaptureThenTargetThenBubbleThroughParents) {
    auto grand = std::make_shared<Sprite>(), parent = std::make_shared<Sprite>(), child = std::make_shared<Sprite>();
    grand->addChild(parent);
    parent->addChild(child);
    Log log;
    grand->addEventListener("poke", log.note("grand-capture"), true);
    grand->addEventListener("poke", log.note("grand"));
    parent->addEventListener("poke", log.note("parent-capture"), true);
    parent->addEventListener("poke", log.note("parent"));
    child->addEventListener("poke", log.note("child-capture"), true);  // never: the target has no capture phase
    child->addEventListener("poke", [&](Event& e) {
        EXPECT_EQ(e.target, child.get());
        EXPECT_EQ(e.currentTarget, child.get());
        log.lines.push_back("child:" + std::to_string(e.eventPhase));
    });

    // Capture runs from the outermost ancestor inward, then the target, then bubbling from the
    // parent outward.
    Event bubbling("poke", true);
    child->dispatchEvent(bubbling);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"grand-capture:1", "parent-capture:1", "child:2", "parent:3", "grand:3"}));

    log.lines.clear();
    // A non-bubbling event still passes through capture and the target but has no phase 3.
    Event flat("poke", false);
    child->dispatchEvent(flat);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"grand-capture:1", "parent-capture:1", "child:2"}));

    log.lines.clear();
    // This listener is registered after parent-capture on the same node, so parent-capture still
    // runs. Stopping here keeps the event from the child and from the whole bubble phase.
    parent->addEventListener(
        "poke", [](Event& e) { e.stopPropagation(); }, true);
    Event stopped("poke", true);
    child->dispatchEvent(stopped);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"grand-capture:1", "parent-capture:1"}));
}

TEST(DisplayEvents, AddedToStageRunsInsideAddChildForTheChildAndEveryDescendant) {
    auto stage = std::make_shared<Stage>(100, 100, 0);
    auto holder = std::make_shared<Sprite>(), inner = std::make_shared<Sprite>();
    holder->addChild(inner);
    std::vector<std::string> log;
    holder->addEventListener(Event::ADDED, [&](Event& e) {
        if (e.target == holder.get()) log.push_back("holder added");
    });
    // Never logged here: adding holder sends ADDED to holder alone, while ADDED_TO_STAGE reaches
    // every descendant.
    inner->addEventListener(Event::ADDED, [&](Event&) { log.push_back("inner added"); });
    // By the time this runs the whole subtree is attached: holder's parent is the stage root, and
    // inner already reports the stage.
    holder->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) {
        EXPECT_EQ(holder->stage(), stage.get());
        EXPECT_EQ(holder->parent(), &stage->root());
        EXPECT_EQ(inner->stage(), stage.get());
        log.push_back("holder on stage");
    });
    inner->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { log.push_back("inner on stage"); });

    stage->root().addChild(holder);
    // ADDED comes first, then ADDED_TO_STAGE for the added object before its descendants.
    EXPECT_EQ(log, (std::vector<std::string>{"holder added", "holder on stage", "inner on stage"}));

    // Already on the stage: a new child hears of it before addChild returns.
    auto late = std::make_shared<Sprite>();
    bool lateOnStage = false;
    ListenerId once = 0;
    // The listener removes itself by the id that addEventListener returned. once is captured by
    // reference, so it already holds that id when the event fires.
    once = late->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) {
        late->removeEventListener(Event::ADDED_TO_STAGE, once);
        lateOnStage = true;
    });
    // inner is already on the stage, so late is told during this addChild call.
    inner->addChild(late);
    EXPECT_TRUE(lateOnStage);

    // Off the stage nothing is reported.
    auto loose = std::make_shared<Sprite>();
    bool looseOnStage = false;
    auto looseChild = std::make_shared<Sprite>();
    looseChild->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { looseOnStage = true; });
    // loose has no stage, so attaching a child to it sends no stage notice.
    loose->addChild(looseChild);
    EXPECT_FALSE(looseOnStage);

    log.clear();
    inner->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        EXPECT_EQ(inner->stage(), stage.get());  // still attached while it hears of it
        log.push_back("inner leaves");
    });
    holder->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { log.push_back("holder leaves"); });
    // The notices go to holder before inner. Afterwards the stage is cleared down the subtree, so
    // late, a grandchild, loses it too.
    stage->root().removeChild(*holder);
    EXPECT_EQ(log, (std::vector<std::string>{"holder leaves", "inner leaves"}));
    EXPECT_EQ(holder->stage(), nullptr);
    EXPECT_EQ(late->stage(), nullptr);
    EXPECT_EQ(holder->parent(), nullptr);
}

// --------------------------------------------------------------- children

TEST(DisplayContainer, ChildListOperations) {
    auto c = std::make_shared<Sprite>();
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), d = std::make_shared<Sprite>();
    a->name = "a";
    c->addChild(a);
    c->addChild(b);
    c->addChildAt(d, 0);  // d a b
    EXPECT_EQ(c->getChildIndex(*d), 0);
    EXPECT_EQ(c->getChildByName("a"), a.get());
    EXPECT_EQ(c->getChildByName("zz"), nullptr);
    c->addChild(d);  // re-adding moves to the top: a b d
    EXPECT_EQ(c->getChildAt(2), d.get());
    EXPECT_EQ(c->numChildren(), 3);
    c->swapChildren(*a, *d);  // d b a
    EXPECT_EQ(c->getChildAt(0), d.get());
    c->setChildIndex(*a, 0);  // a d b
    EXPECT_EQ(c->getChildAt(0), a.get());
    EXPECT_EQ(c->getChildAt(2), b.get());
    EXPECT_TRUE(c->contains(b.get()));
    // contains counts the container itself as well as its descendants.
    EXPECT_TRUE(c->contains(c.get()));

    // Moving to another parent leaves the old one.
    auto other = std::make_shared<Sprite>();
    // Adding b to another parent takes it out of c first, so c drops from 3 children to 2.
    other->addChild(b);
    EXPECT_EQ(c->numChildren(), 2);
    EXPECT_EQ(b->parent(), other.get());

    // b is no longer c's child, so removing it is an argument error, not a silent no-op.
    EXPECT_THROW(c->removeChild(*b), std::invalid_argument);
    EXPECT_THROW(a->addChild(c), std::invalid_argument);  // an ancestor
    EXPECT_THROW(c->addChild(c), std::invalid_argument);
    EXPECT_THROW(c->addChild(nullptr), std::invalid_argument);
    // c now holds only a and d, so index 2 is past the end.
    EXPECT_THROW(c->getChildAt(2), std::out_of_range);
    EXPECT_THROW(c->removeChildAt(-1), std::out_of_range);
    EXPECT_THROW(c->addChildAt(b, 5), std::out_of_range);
    // The failed addChildAt left b where it was.
    EXPECT_EQ(b->parent(), other.get());

    // removeChildAt hands back the removed child, so a caller can keep it alive.
    std::shared_ptr<DisplayObject> kept = c->removeChildAt(0);
    EXPECT_EQ(kept, a);
    c->removeChildren();
    EXPECT_EQ(c->numChildren(), 0);
    // Clearing the list also clears each removed child's parent.
    EXPECT_EQ(d->parent(), nullptr);
}

// -------------------------------------------------------------- transforms

TEST(DisplayTransform, MouseAndPointsGoThroughAScaledRotatedParent) {
    auto stage = std::make_shared<Stage>(200, 200, 0);
    auto parent = std::make_shared<Sprite>(), child = std::make_shared<Sprite>();
    stage->root().addChild(parent);
    parent->addChild(child);
    parent->set_x(100);
    parent->set_y(50);
    parent->set_scaleX(2);
    parent->set_scaleY(2);
    parent->set_rotation(90);  // clockwise: +x points down the screen
    child->set_x(10);

    // Child (3, 4) -> parent (13, 4) -> turned (-4, 13) -> scaled (-8, 26) -> moved (92, 76).
    Point g = child->localToGlobal({3, 4});
    EXPECT_NEAR(g.x, 92, 1e-9);
    EXPECT_NEAR(g.y, 76, 1e-9);
    // The stage's mouse position is set directly. Each object's get_mouseX and get_mouseY map it
    // into its own space by the inverse of the chain traced above.
    stage->mouseX = 92;
    stage->mouseY = 76;
    EXPECT_NEAR(child->get_mouseX(), 3, 1e-9);
    EXPECT_NEAR(child->get_mouseY(), 4, 1e-9);
    // In the parent's space the same point is (13, 4), because the child's x of 10 is added back.
    EXPECT_NEAR(parent->get_mouseX(), 13, 1e-9);
    Point back = child->globalToLocal({92, 76});
    EXPECT_NEAR(back.x, 3, 1e-9);
    EXPECT_NEAR(back.y, 4, 1e-9);

    // Bounds of a 10 x 20 box in the child, seen from the stage.
    child->graphics().beginFill(0);
    child->graphics().drawRect(0, 0, 10, 20);
    // The corners (0,0) and (10,20) go to parent x 10..20, y 0..20. Turning maps (x, y) to (-y,
    // x), giving x -20..0, y 10..20. Scaling gives x -40..0, y 20..40, and moving gives x 60..100,
    // y 70..90.
    Rectangle r = child->getBounds(stage.get());
    EXPECT_NEAR(r.x, 100 - 40, 1e-9);
    EXPECT_NEAR(r.y, 50 + 20, 1e-9);
    EXPECT_NEAR(r.width, 40, 1e-9);
    EXPECT_NEAR(r.height, 20, 1e-9);
    EXPECT_NEAR(parent->get_width(), 40, 1e-9);  // in the stage's (its parent's) coordinates
    EXPECT_NEAR(parent->get_height(), 20, 1e-9);
}

TEST(DisplayTransform, PropertiesAndMatrixAgree) {
    Sprite s;
    s.graphics().beginFill(0);
    s.graphics().drawRect(0, 0, 10, 5);
    // The content is 10 wide, so a width of 30 sets scaleX to 30 / 10 = 3. Likewise a height of 10
    // on 5-high content sets scaleY to 2.
    s.set_width(30);
    EXPECT_DOUBLE_EQ(s.get_scaleX(), 3);
    s.set_height(10);
    EXPECT_DOUBLE_EQ(s.get_scaleY(), 2);
    // The first column (0, 2) has length 2 and points at 90 degrees, giving scaleX 2 and rotation
    // 90. The second column (-3, 0) has length 3, giving scaleY 3. The fifth argument becomes x.
    s.set_matrix(Matrix(0, 2, -3, 0, 4, 5));
    EXPECT_NEAR(s.get_rotation(), 90, 1e-9);
    EXPECT_NEAR(s.get_scaleX(), 2, 1e-9);
    EXPECT_NEAR(s.get_scaleY(), 3, 1e-9);
    EXPECT_EQ(s.get_x(), 4);
    s.set_rotation(-270);  // the same turn
    // With scaleX 2 at 90 degrees, b is 2 times sin 90, which is 2, and a is 2 times cos 90, which
    // is 0.
    EXPECT_NEAR(s.get_matrix().b, 2, 1e-12);
    EXPECT_NEAR(s.get_matrix().a, 0, 1e-12);
}

// -------------------------------------------------------------- hit tests

TEST(DisplayHit, TopMostInteractiveObjectUnderThePoint) {
    auto stage = std::make_shared<Stage>(100, 100, 0);
    auto below = box(0, 0, 50, 50), above = box(25, 25, 50, 50);
    stage->root().addChild(below);
    stage->root().addChild(above);
    // above was added last, so it is on top where the two boxes overlap.
    EXPECT_EQ(stage->hitTarget(30, 30), above.get());
    EXPECT_EQ(stage->hitTarget(10, 10), below.get());
    EXPECT_EQ(stage->hitTarget(90, 10), stage.get());  // nothing else there: the stage

    above->mouseEnabled = false;  // lets the pointer through
    EXPECT_EQ(stage->hitTarget(30, 30), below.get());
    above->mouseEnabled = true;
    // An invisible object is skipped just as one with the mouse disabled is.
    above->visible = false;
    EXPECT_EQ(stage->hitTarget(30, 30), below.get());
    above->visible = true;

    // A bitmap takes no mouse events: its parent does.
    auto holder = std::make_shared<Sprite>();
    holder->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(10, 10)));
    holder->set_x(80);
    holder->set_y(80);
    stage->root().addChild(holder);
    EXPECT_EQ(stage->hitTarget(85, 85), holder.get());

    // Without mouseChildren the container stands for its children.
    auto group = std::make_shared<Sprite>();
    auto inner = box(0, 0, 10, 10);
    group->addChild(inner);
    group->set_y(60);
    stage->root().addChild(group);
    // With mouseChildren on, the child under the point is the target.
    EXPECT_EQ(stage->hitTarget(5, 65), inner.get());
    group->mouseChildren = false;
    EXPECT_EQ(stage->hitTarget(5, 65), group.get());

    // The scroll rectangle scrolls and clips hits as it does drawing: the
    // content (25..35, 25..35) now shows at (0..10, 0..10).
    above->scrollRect = std::make_shared<Rectangle>(25, 25, 10, 10);
    // Stage point (2, 2) maps to content (27, 27), which is inside the box and the 10 by 10
    // window. Point (12, 12) falls outside the window, and (30, 30) would show content at (55,
    // 55).
    EXPECT_TRUE(above->hitTestPoint(2, 2, true));
    EXPECT_FALSE(above->hitTestPoint(12, 12, true));
    EXPECT_FALSE(above->hitTestPoint(30, 30, true));
    // Where above no longer claims the point, the hit falls through to below.
    EXPECT_EQ(stage->hitTarget(30, 30), below.get());
    EXPECT_EQ(stage->hitTarget(2, 2), above.get());
    // With the shape flag the filled area counts: below covers 0..50.
    EXPECT_TRUE(below->hitTestPoint(40, 40, true));
    EXPECT_FALSE(below->hitTestPoint(60, 60, true));
    EXPECT_TRUE(stage->root().hitTestPoint(60, 60));  // bounds of everything, not the shape
}

// -------------------------------------------------------------- compositing

TEST(DisplayRender, StageColourShowsUnderTransparentPixels) {
    Stage stage(8, 8, 0x336699);
    auto data = std::make_shared<BitmapData>(2, 2, true, 0);
    // Pixels are ARGB: this one is opaque red, and the next is white at alpha 0x80, about half.
    data->setPixel32(0, 0, 0xFFFF0000);
    data->setPixel32(1, 0, 0x80FFFFFF);
    auto bmp = std::make_shared<Bitmap>(data);
    bmp->set_x(2);
    bmp->set_y(2);
    stage.root().addChild(bmp);

    BitmapData window(8, 8, false, 0);
    // The window is opaque, so the stage colour fills every pixel that no content covers.
    stage.renderTo(window);
    EXPECT_EQ(window.getPixel32(0, 0), 0xFF336699u);
    EXPECT_EQ(window.getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(window.getPixel32(2, 3), 0xFF336699u);  // transparent source pixel
    uint32_t half = window.getPixel32(3, 2);          // half white over the stage colour
    // Half-opaque white over 0x33 and 0x99 lands near their midpoints with 0xFF.
    EXPECT_NEAR(int((half >> 16) & 0xFF), (0x33 + 0xFF) / 2, 1);
    EXPECT_NEAR(int(half & 0xFF), (0x99 + 0xFF) / 2, 1);

    // The stage colour is read on each render, so the change shows at once.
    stage.color = 0x000000;
    stage.renderTo(window);
    EXPECT_EQ(window.getPixel32(0, 0), 0xFF000000u);
}

TEST(DisplayRender, AlphaAndColourTransformsConcatenateDownTheTree) {
    Stage stage(8, 8, 0x000000);
    auto outer = std::make_shared<Sprite>();
    auto inner = box(0, 0, 4, 4, 0xFFFFFF);
    outer->addChild(inner);
    stage.root().addChild(outer);
    outer->alpha = 0.5;
    // Alphas multiply down the tree: 0.5 times 0.5 gives a quarter.
    inner->alpha = 0.5;
    inner->colorTransform = ColorTransform(1, 0, 1, 1);  // no green
    // Channel multipliers multiply too. Red is 1 times 0.5, green is 0 times 1 and blue is 1 times
    // 1, which turns white into (127.5, 0, 255).
    outer->colorTransform = ColorTransform(0.5, 1, 1, 1);

    BitmapData window(8, 8, false, 0);
    stage.renderTo(window);
    uint32_t p = window.getPixel32(1, 1);  // (255 * 0.5, 0, 255) at a quarter alpha over black
    EXPECT_NEAR(int((p >> 16) & 0xFF), 32, 1);
    EXPECT_EQ((p >> 8) & 0xFF, 0u);
    EXPECT_NEAR(int(p & 0xFF), 64, 1);

    // Hiding the parent hides its child as well.
    outer->visible = false;
    stage.renderTo(window);
    EXPECT_EQ(window.getPixel32(1, 1), 0xFF000000u);
}

TEST(DisplayRender, ScrollRectAndMaskClipTheContent) {
    Stage stage(16, 16, 0x000000);
    // A white 16 by 16 square with a red 8 by 8 square drawn over its lower right quarter.
    auto s = box(0, 0, 16, 16, 0xFFFFFF);
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(8, 8, 8, 8);
    stage.root().addChild(s);
    s->set_x(2);
    s->scrollRect = std::make_shared<Rectangle>(6, 6, 4, 4);  // shows content (6..10) at x 2..6

    BitmapData window(16, 16, false, 0);
    stage.renderTo(window);
    EXPECT_EQ(window.getPixel32(2, 0), 0xFFFFFFFFu);  // content (6, 6)
    EXPECT_EQ(window.getPixel32(5, 3), 0xFFFF0000u);  // content (9, 9)
    EXPECT_EQ(window.getPixel32(6, 0), 0xFF000000u);  // beyond the rectangle
    // The window is 4 pixels high, so y 4 is already outside it.
    EXPECT_EQ(window.getPixel32(2, 4), 0xFF000000u);

    s->scrollRect.reset();
    s->mask = box(4, 4, 2, 2, 0x00FF00);  // in the stage: clips s to (4..6, 4..6), not drawn itself
    // The mask sits in the stage, so its rectangle is read in stage coordinates.
    stage.root().addChild(s->mask);
    stage.renderTo(window);
    EXPECT_EQ(window.getPixel32(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(window.getPixel32(3, 4), 0xFF000000u);
    // x 6 is one pixel past the mask's right edge at 4 + 2.
    EXPECT_EQ(window.getPixel32(6, 5), 0xFF000000u);

    // A panel whose first child is its own mask: entries past the mask are
    // cut off, and the mask's black fill never shows.
    Stage panelStage(16, 16, 0x0000FF);
    auto panel = std::make_shared<Sprite>();
    auto clipShape = box(0, 0, 16, 8, 0x000000);
    panel->addChild(clipShape);
    // The mask is one of the panel's own children, so it clips its siblings and is not drawn.
    panel->mask = clipShape;
    auto entry = box(0, 6, 8, 4, 0xFFFFFF);
    panel->addChild(entry);
    panelStage.root().addChild(panel);
    panelStage.renderTo(window);
    EXPECT_EQ(window.getPixel32(12, 2), 0xFF0000FFu);  // the mask's own area: stage colour
    EXPECT_EQ(window.getPixel32(2, 7), 0xFFFFFFFFu);
    // The mask is 8 high, covering rows 0..7, so row 8 is cut off.
    EXPECT_EQ(window.getPixel32(2, 8), 0xFF0000FFu);  // cut off
    // The mask's area takes no hits, and neither does the part of the entry that the mask clips.
    EXPECT_EQ(panelStage.hitTarget(12, 2), &panelStage);
    EXPECT_EQ(panelStage.hitTarget(2, 9), &panelStage);
    EXPECT_EQ(panelStage.hitTarget(2, 7), entry.get());
    // Its size is the mask's, however far the entries reach.
    EXPECT_EQ(panel->get_width(), 16);
    EXPECT_EQ(panel->get_height(), 8);
    entry->set_y(20);
    // Moving the entry below the mask does not grow the panel.
    EXPECT_EQ(panel->get_height(), 8);
    EXPECT_FALSE(panel->hitTestPoint(2, 21));
}

TEST(DisplayRender, DrawIntoABitmapUsesTheGivenMatrixAndTheChildrensTransforms) {
    auto outer = std::make_shared<Sprite>();
    outer->set_x(50);  // ignored: the caller's matrix places the object
    outer->alpha = 0.25;
    auto inner = box(0, 0, 2, 2, 0x0000FF);
    inner->set_x(1);
    inner->alpha = 0.5;
    outer->addChild(inner);

    BitmapData target(8, 8, true, 0);
    // A shift of 3 puts inner, at x 1, on pixels 4 and 5. Pixel 6 is past its 2-pixel width.
    Matrix m(1, 0, 0, 1, 3, 0);
    target.draw(*outer, &m);
    EXPECT_EQ(target.getPixel32(3, 0), 0u);
    EXPECT_EQ(target.getPixel32(4, 0), 0x7F0000FFu);  // the child's own alpha only (255 * 0.5, truncated)
    EXPECT_EQ(target.getPixel32(5, 1), 0x7F0000FFu);
    EXPECT_EQ(target.getPixel32(6, 0), 0u);

    ColorTransform half(1, 1, 1, 0.5);
    BitmapData t2(8, 8, true, 0);
    // With no matrix, inner lands at x 1. The given alpha of 0.5 times inner's 0.5 gives 255 times
    // 0.25, about 63.75, which is truncated to 0x3F.
    t2.draw(*outer, nullptr, &half);
    EXPECT_EQ(t2.getPixel32(1, 0), 0x3F0000FFu);
}

TEST(DisplayRender, BitmapPixelSnappingAndTheDoubleSizeScreen) {
    auto data = std::make_shared<BitmapData>(2, 1, false, 0);
    data->setPixel32(0, 0, 0xFF000000);
    data->setPixel32(1, 0, 0xFFFFFFFF);

    for (PixelSnapping snap : {PixelSnapping::AUTO, PixelSnapping::ALWAYS, PixelSnapping::NEVER}) {
        Stage stage(8, 1, 0x000000);
        // Smoothing is on. At x 2.25, AUTO and ALWAYS put the bitmap at x 2, so pixel 3 shows the
        // white source pixel.
        auto bmp = std::make_shared<Bitmap>(data, snap, true);
        bmp->set_x(2.25);
        stage.root().addChild(bmp);
        BitmapData window(8, 1, false, 0);
        stage.renderTo(window);
        uint32_t white = window.getPixel32(3, 0);
        if (snap == PixelSnapping::NEVER) EXPECT_NE(white, 0xFFFFFFFFu) << "smoothed at a quarter pixel";
        else EXPECT_EQ(white, 0xFFFFFFFFu) << "snapped to x = 2";
    }

    // The game's screen: a 352 x 352 bitmap under a sprite scaled by 2.
    Stage stage(704, 704, 0x333333);
    auto screen = std::make_shared<Sprite>();
    auto frame = std::make_shared<BitmapData>(352, 352, true, 0);
    frame->fillRect(Rectangle(0, 0, 176, 352), 0xFFFF0000);
    frame->setPixel32(351, 351, 0xFF00FF00);
    // Without smoothing, each source pixel covers a 2 by 2 block. Red columns 0..175 fill window
    // columns 0..351, and column 352 shows the stage through transparency.
    screen->addChild(std::make_shared<Bitmap>(frame, PixelSnapping::NEVER, false));
    screen->set_scaleX(2);
    screen->set_scaleY(2);
    stage.root().addChild(screen);
    BitmapData window(704, 704, false, 0);
    stage.renderTo(window);
    EXPECT_EQ(window.getPixel32(351, 0), 0xFFFF0000u);
    EXPECT_EQ(window.getPixel32(352, 0), 0xFF333333u);
    EXPECT_EQ(window.getPixel32(702, 702), 0xFF00FF00u);
    EXPECT_EQ(window.getPixel32(703, 703), 0xFF00FF00u);
    // Source pixel (350, 351) is transparent, so only the last 2 by 2 block is green.
    EXPECT_EQ(window.getPixel32(701, 703), 0xFF333333u);
}

TEST(DisplayStage, ResizeAndDisplayState) {
    auto stage = std::make_shared<Stage>(704, 704, 0x333333);
    int resized = 0;
    stage->addEventListener(Event::RESIZE, [&](Event&) {
        ++resized;
        EXPECT_EQ(stage->stageWidth(), 800);
    });
    // Listeners see the new size, and RESIZE fires once per call.
    stage->resize(800, 600);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(stage->stageHeight(), 600);

    std::vector<StageDisplayState> asked;
    stage->onDisplayStateRequest = [&](StageDisplayState s) { asked.push_back(s); };
    stage->set_displayState(StageDisplayState::NORMAL);  // unchanged: nothing asked
    stage->set_displayState(StageDisplayState::FULL_SCREEN);
    // A change calls onDisplayStateRequest with the new state, and get_displayState then reports
    // it.
    EXPECT_EQ(asked, (std::vector<StageDisplayState>{StageDisplayState::FULL_SCREEN}));
    EXPECT_EQ(stage->get_displayState(), StageDisplayState::FULL_SCREEN);

    EXPECT_EQ(stage->root().stage(), stage.get());
    // The root's parent is the stage itself, so walking up from any object ends at the stage.
    EXPECT_EQ(stage->root().parent(), stage.get());
}

// A small overlay like the debug console's: a translucent rounded panel,
// outlined entity boxes and circles, a curve and a selection frame, all
// composited through the display list over the stage colour.
TEST(DisplayRender, OverlayPictureMatchesItsGolden) {
    Stage stage(48, 48, 0x333333);
    auto panel = std::make_shared<Sprite>();
    panel->graphics().beginFill(0x000000, 0.5);
    // The panel starts off the stage's top left, so only part of its rounded shape is inside the
    // 48 by 48 window.
    panel->graphics().drawRoundRect(-20, -20, 60, 40, 40, 40);
    panel->graphics().endFill();
    stage.root().addChild(panel);

    auto shapes = std::make_shared<Sprite>();
    Graphics& g = shapes->graphics();
    g.lineStyle(1, 0xFF0000);
    g.drawRect(4.5, 24.5, 12, 10);
    g.lineStyle(2, 0x00FF00, 0.75, false, LineScaleMode::NORMAL, CapsStyle::SQUARE, JointStyle::MITER);
    g.moveTo(22, 44);
    g.lineTo(30, 28);
    g.lineTo(38, 44);
    // Turning the line off here keeps the green stroke from carrying on into the circle's fill.
    g.lineStyleNone();
    g.beginFill(0x3399FF, 0.8);
    g.lineStyle(1, 0xFFFFFF);
    g.drawCircle(36, 12, 7);
    g.endFill();
    g.lineStyle(0, 0xFFFF00);
    g.moveTo(2, 46);
    g.curveTo(24, 20, 46, 46);
    stage.root().addChild(shapes);

    auto select = std::make_shared<Sprite>();
    select->graphics().lineStyle(1, 0xFFFFFF);
    select->graphics().drawRect(40.5, 40.5, -8, -6);  // dragged up and left
    select->alpha = 0.5;
    stage.root().addChild(select);

    BitmapData window(48, 48, false, 0);
    stage.renderTo(window);
    // The render is compared with the stored image named platform/overlay.
    EXPECT_TRUE(testsupport::matchesGolden(window, "platform/overlay", 2));
}
