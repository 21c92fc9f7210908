// The title screen: its opening sequence, the start input (Enter on its
// release, Start on a pad on its press), the instructions, and the wipe into
// the arena.

#include "game/TitleScreen.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/PlayScene.h"
#include "game/TransitionEntity.h"
#include "vornik/utils/Key.h"

using vornik::utils::Key;

namespace {

class TitleTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        frames();  // the title becomes current
        title = current<TitleScreen>();
        ASSERT_NE(title, nullptr);
    }
    /// Runs frames until the title reaches the state; returns how many.
    int untilState(int state) {
        int n = 0;
        while (title->state() != state) {
            frames();
            if (++n > 400) {
                ADD_FAILURE() << "state " << state << " never reached";
                break;
            }
        }
        return n;
    }
    int wipes() const { return title->classCount(TransitionEntity::CLASS_PATH); }

    TitleScreen* title = nullptr;
};

}  // namespace

TEST_F(TitleTest, TheTitleComesInAndStartIsIgnoredUntilItIsComplete) {
    EXPECT_EQ(sounds["audio/amok.ogg"]->plays, 1);
    EXPECT_LT(sounds["audio/amok.ogg"]->lastLoops, 0);  // the music repeats without end
    EXPECT_EQ(title->state(), TitleScreen::STATE_ENTER);
    frames(125);  // 2.1 s: the logo is down, the state is not yet TITLE
    tap(Key::ENTER);
    padButton(0, 4, true);
    frames();
    padButton(0, 4, false);
    EXPECT_EQ(title->state(), TitleScreen::STATE_ENTER);
    EXPECT_EQ(played("audio/select.ogg"), 0);
    EXPECT_NEAR(1 + 126 + untilState(TitleScreen::STATE_TITLE), 2.5 / 0.017, 2);
}

TEST_F(TitleTest, EnterStartsWhenLetGoAndTheInstructionsDropIn) {
    untilState(TitleScreen::STATE_TITLE);
    keyDown(Key::ENTER);
    frames(5);
    EXPECT_EQ(title->state(), TitleScreen::STATE_TITLE);
    keyUp(Key::ENTER);
    frames();
    EXPECT_EQ(title->state(), TitleScreen::STATE_TITLE_TRANSITION);
    EXPECT_EQ(played("audio/select.ogg"), 1);
    tap(Key::ENTER);  // ignored while the title slides out
    EXPECT_NEAR(untilState(TitleScreen::STATE_INSTRUCTIONS), 1.4 / 0.017, 2);
    EXPECT_EQ(played("audio/select.ogg"), 1);
    frames(40);
    // The picture at the top, centred; "press start" beneath it.
    const uint32_t instructions = gametest::colourOf("graphics/instructions.png");
    EXPECT_EQ(screenPixel(8, 2), instructions);
    EXPECT_EQ(screenPixel(343, 250), instructions);
    EXPECT_NE(screenPixel(6, 2), instructions);
    EXPECT_EQ(screenPixel(99, 301) & 0xFFFF00, gametest::colourOf("graphics/pressStart.png") & 0xFFFF00);
}

TEST_F(TitleTest, StartOnAPadGoesWhenPressedButTheFireButtonNeverStarts) {
    untilState(TitleScreen::STATE_TITLE);
    padButton(3, 10, true);
    frames();
    padButton(3, 10, false);
    frames();
    EXPECT_EQ(title->state(), TitleScreen::STATE_TITLE);
    padButton(2, 4, true);
    frames();
    EXPECT_EQ(title->state(), TitleScreen::STATE_TITLE_TRANSITION);
}

TEST_F(TitleTest, TheSecondStartWipesToTheArena) {
    untilState(TitleScreen::STATE_TITLE);
    tap(Key::ENTER);
    untilState(TitleScreen::STATE_INSTRUCTIONS);
    tap(Key::ENTER);
    frames();
    EXPECT_EQ(played("audio/select.ogg"), 2);
    frames(10);
    // A second start while the wipe runs: another wipe and another sound.
    tap(Key::ENTER);
    frames();
    EXPECT_EQ(played("audio/select.ogg"), 3);
    frames();
    EXPECT_EQ(wipes(), 2);
    int n = 12;
    while (!current<PlayScene>()) {
        frames();
        ASSERT_LT(++n, 120);
    }
    EXPECT_NEAR(n, 1.25 / 0.017 + 1, 2);  // the wipe, the wait, then the switch
    frames(100);
    EXPECT_NE(current<PlayScene>(), nullptr);
}

TEST_F(TitleTest, TheBackgroundDriftsHalfAPixelAFrame) {
    const uint32_t bg = gametest::colourOf("graphics/titleBg.png");
    EXPECT_EQ(screenPixel(100, 200), bg);
    const vornik::EntityPtr first = title->get_first();  // the background's holder
    ASSERT_NE(first, nullptr);
    const double x = first->get_graphic()->get_x();
    frames(10);
    EXPECT_EQ(first->get_graphic()->get_x() - x, 5);
}
