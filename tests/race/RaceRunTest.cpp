#include "RaceRunTestKit.h"

#include <cstdio>

namespace mf::test {
namespace {

TEST_F(RaceRun, Debug) {
    ASSERT_TRUE(LoadLevel("Level1"));
    SetAllPowers(6.05f);
    StartRace();
    for (int i = 0; i < 1200; ++i) {
        Step();
        if (i % 10 == 0 && i > 380) std::printf("%d %s %s z %.2f y %.2f ws %.2f\n", i, Racer()->state.c_str(), Racer()->animState.c_str(), At().z, At().y, Racer()->walkSpeed);
    }
}

}  // namespace
}  // namespace mf::test
