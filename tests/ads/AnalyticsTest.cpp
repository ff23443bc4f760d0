/*
 * Checks how the analytics component drives the local social service: it is started once however
 * many components exist, and an activation counts at launch and at each resume.
 */
#include "game/GameTestSupport.h"

#include "platform/services/LocalSocial.h"

namespace mf::test {
namespace {

class AnalyticsTest : public GameTest {
protected:
    void CreateAnalytics(const char* name) { SceneNode::Create(name)->AddComponent<Analytics>(); }
    LocalSocial& Social() { return *Hub().LocalSocialClient(); }
};

TEST_F(AnalyticsTest, StartsTheSocialServiceOncePerRunAndCountsTheLaunch) {
    CreateAnalytics("Analytics");
    CreateAnalytics("Analytics (later scene)");
    EXPECT_EQ(Social().InitCalls(), 1);
    EXPECT_EQ(Social().Activations(), 0);
    Run(1.0);
    EXPECT_EQ(Social().Activations(), 1) << "reported once the service has started";
}

TEST_F(AnalyticsTest, EachResumeOfTheAppIsAnActivationAndAPauseIsNot) {
    CreateAnalytics("Analytics");
    Run(1.0);
    engine.SetAppPaused(true);
    EXPECT_EQ(Social().Activations(), 1);
    engine.SetAppPaused(false);
    EXPECT_EQ(Social().Activations(), 2);
}

TEST_F(AnalyticsTest, AResumeBeforeTheServiceHasStartedReportsNothing) {
    CreateAnalytics("Analytics");
    // No time has run, so the service has not started. The component itself has to hold the report
    // back: a report sent too early would show up as a refused activation.
    engine.SetAppPaused(false);
    EXPECT_EQ(Social().Activations(), 0);
    EXPECT_EQ(Social().RefusedActivations(), 0);
}

}  // namespace
}  // namespace mf::test
