/*
 * Checks how the HUD turns a power's name into the screen position of its picked icon: six
 * lower-case names go with the icons in index order, while other names, or a slot without an icon,
 * give the zero vector. The fixture places the icons at y 700, so a zero result can't pass for a
 * hit.
 */
#include <gtest/gtest.h>

#include "race/RaceTestSupport.h"

namespace mf::test {
namespace {

class HUDPowerIconTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        BuildLevel();
        // The picked icons, where the flying power icons land.
        for (int i = 0; i < HUD::POWERS; ++i)
            hud->obstaclePickedIcons[i] =
                HUDScene::Box("Picked" + std::to_string(i), hudScene->root,
                              {40.0f + 80.0f * float(i), 700.0f}, {40, 40})
                    ->AddComponent<Image>();
        Frame(FRAME);
    }
};

TEST_F(HUDPowerIconTest, EachPowerNameGivesTheScreenPointOfItsPickedIcon) {
    const char* names[] = {"run", "swim", "climb", "fly", "strong", "smart"};
    for (int i = 0; i < HUD::POWERS; ++i) {
        const glm::vec3 at = hud->GetPowerIconPosition(names[i]);
        EXPECT_EQ(at, hud->obstaclePickedIcons[i]->Node().Position()) << names[i];
        EXPECT_GT(at.y, 600.0f) << names[i];
    }
}

TEST_F(HUDPowerIconTest, AnyOtherNameGivesTheZeroVector) {
    for (const char* name : {"", "Fast", "Science", "speed", "Run"})
        EXPECT_EQ(hud->GetPowerIconPosition(name), glm::vec3(0.0f)) << '"' << name << '"';
    // Slot 3 is that of "fly", the fourth name in the test above.
    hud->obstaclePickedIcons[3] = nullptr;
    EXPECT_EQ(hud->GetPowerIconPosition("fly"), glm::vec3(0.0f)) << "no icon";
}

}  // namespace
}  // namespace mf::test
