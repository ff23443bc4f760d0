/*
 * Checks a social service that starts once enough time has been advanced, and a review service
 * that stores identifiers and counts requests. Callbacks arrive from Advance and not from Init, so
 * a test must advance before it expects one.
 */
#include <gtest/gtest.h>

#include "platform/services/LocalSocial.h"
#include "platform/services/StoreReview.h"

namespace mf {
namespace {

TEST(LocalSocial, StartsAfterItsDelayAndCallsBackOnTheFrameLoop) {
    LocalSocial social(0.4);
    int callbacks = 0;
    social.Init([&] { ++callbacks; });
    EXPECT_FALSE(social.IsInitialized());
    social.Advance(0.3);
    EXPECT_EQ(callbacks, 0);
    social.Advance(0.1);
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(callbacks, 1);
    // A later start-up call still gets its callback, but not inside the call.
    social.Init([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    // No time needs to pass for a service that has already started; the next Advance delivers the
    // waiting callback even with a step of zero.
    social.Advance(0.0);
    EXPECT_EQ(callbacks, 2);
}

TEST(LocalSocial, RefusesActivationsBeforeItHasStarted) {
    LocalSocial social(0.4);
    social.ActivateApp();
    // An empty callback is accepted; start-up still goes ahead.
    social.Init({});
    social.Advance(0.4);
    social.ActivateApp();
    EXPECT_EQ(social.Activations(), 1);
    EXPECT_EQ(social.RefusedActivations(), 1);
}

TEST(LocalStoreReview, DesktopBuildsHaveNoStoreToRateIn) {
    LocalStoreReview review;
    EXPECT_FALSE(review.IsSupported());
    review.RequestReview();
    EXPECT_EQ(review.Requests(), 0);
}

TEST(LocalStoreReview, KeepsOneIdentifierPerPlatformAndCountsRequests) {
    LocalStoreReview review(true);
    review.SetAppIdentifier({"Android", "old", "googleplay"});
    review.SetAppIdentifier({"iOS", "123", "default"});
    // The second Android entry replaces the first in its place, so Android stays ahead of iOS in
    // the list.
    review.SetAppIdentifier({"Android", "com.example", "googleplay"});
    review.RequestReview();
    EXPECT_EQ(review.Identifiers(),
              (std::vector<StoreIdentifier>{{"Android", "com.example", "googleplay"},
                                            {"iOS", "123", "default"}}));
    EXPECT_EQ(review.Requests(), 1);
}

}  // namespace
}  // namespace mf
