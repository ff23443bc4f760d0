#pragma once

#include "WindowTestKit.h"

#include <string>

#include "game/GameComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefabs.h"
#include "screens/HUD.h"

namespace mf::test {

// The level's HUD prefab in a 540x960 window, created and set up, over an empty world.
class HUDPrefabWindow : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        RegisterGameComponents();
        Resources::SetRoot(MF_ASSETS_DIR);
        Prefabs::Of(World()).SetAssetsDir(MF_ASSETS_DIR);
        Open();
        AddCamera({0, 0, -10});
        std::string error;
        canvas_ = Prefabs::Instantiate("HUD", nullptr, false, &error);
        ASSERT_NE(canvas_, nullptr) << error;
        Frames(2);  // the HUD's creation and set-up
        ASSERT_NE(HUD::Instance.get(), nullptr);
    }

    SceneNode* canvas_ = nullptr;
};

}  // namespace mf::test
