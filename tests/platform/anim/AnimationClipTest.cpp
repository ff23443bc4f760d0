/*
 * Checks how animation clips are read from JSON and sampled, with no engine or scene involved.
 * Most tests build a small JSON text, pass it through Parse and then inspect the resulting clip,
 * or the reason given when no clip comes back. The case tables cover sampling between keys, the
 * property names a track may use and the data that is refused. Wrapping of play time is tested on
 * a clip built directly in code.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {

// The text must be well-formed JSON, because nlohmann's parse throws before FromJson sees it; the
// broken cases are therefore valid JSON with wrong content. A refused clip comes back as null,
// with the reason copied to errorOut when the caller asks for it.
std::shared_ptr<AnimationClip> Parse(const char* text, std::string* errorOut = nullptr) {
    std::string error;
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(text), "Clip", error);
    if (errorOut) *errorOut = error;
    return clip;
}

// The track member holds the JSON of a single track, which the test wraps into a clip. All the
// sampled values are single numbers or flags, so comparing x is enough.
struct SampleCase {
    const char* name;
    const char* track;
    float time;
    float expected;
};

class TrackEvaluate : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TrackEvaluate, GivesTheKeyedValue) {
    const SampleCase& c = GetParam();
    const std::string text = std::string(R"({"tracks": [)") + c.track + "]}";
    auto clip = Parse(text.c_str());
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->tracks[0].Evaluate(c.time).x, c.expected, 1e-5f);
}

// The ramp rises by 10 per second between its keys, so at 1.5 s it gives 10 + 0.25 * 20 = 15.
// Starting at 1 s rather than 0 leaves room to sample before the first key.
constexpr const char* LINEAR =
    R"({"path": "", "property": "fillAmount", "keys": [[1, 10], [3, 30]]})";
constexpr const char* STEP =
    R"({"property": "fillAmount", "interpolation": "step", "keys": [[1, 10], [3, 30]]})";
// The expected values follow the curve 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625,
// where a straight line would give 0.25.
constexpr const char* SMOOTH =
    R"({"property": "fillAmount", "interpolation": "smooth", "keys": [[0, 0], [1, 1]]})";
constexpr const char* BOOLS = R"({"property": "active", "keys": [[0, false], [0.5, true]]})";
// The later key comes first in the text. The value 10 at 1 s is only right if the keys are put in
// time order before sampling.
constexpr const char* UNSORTED = R"({"property": "fillAmount", "keys": [[2, 20], [0, 0]]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackEvaluate,
    ::testing::Values(SampleCase{"before_first_key_holds_it", LINEAR, 0.0f, 10.0f},
                      SampleCase{"on_first_key", LINEAR, 1.0f, 10.0f},
                      SampleCase{"halfway_is_linear", LINEAR, 2.0f, 20.0f},
                      SampleCase{"quarter_way", LINEAR, 1.5f, 15.0f},
                      SampleCase{"after_last_key_holds_it", LINEAR, 9.0f, 30.0f},
                      SampleCase{"step_holds_until_next_key", STEP, 2.9f, 10.0f},
                      SampleCase{"step_jumps_on_the_key", STEP, 3.0f, 30.0f},
                      SampleCase{"smooth_is_eased", SMOOTH, 0.25f, 0.15625f},
                      SampleCase{"smooth_meets_linear_halfway", SMOOTH, 0.5f, 0.5f},
                      SampleCase{"flag_off_before_its_key", BOOLS, 0.49f, 0.0f},
                      SampleCase{"flag_on_at_its_key", BOOLS, 0.5f, 1.0f},
                      SampleCase{"keys_are_sorted_by_time", UNSORTED, 1.0f, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The explicit length of 0.8 has to win over the last event at 0.6 and the last key at 0.4. The
// later event is listed first, so the check on events[0] depends on sorting.
TEST(AnimationClip, ReadsNameLengthWrapAndEvents) {
    auto clip = Parse(R"({"name": "Punch", "length": 0.8, "loop": true,
        "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.4, [30, 0, 0]]]}],
        "events": [{"time": 0.6, "method": "HitEffectLeft"}, {"time": 0.3, "method": "HitEffectRight"}]})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Punch");
    EXPECT_FLOAT_EQ(clip->length, 0.8f);
    EXPECT_EQ(clip->wrapMode, WrapMode::LOOP);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].method, "HitEffectRight");  // sorted by time
    EXPECT_EQ(clip->tracks[0].target, TrackTarget::ROTATION);
    EXPECT_EQ(clip->tracks[0].path, "Arm");
}

// With no length given, the event at 0.9 outlasts the last key at 0.7 and sets the length. An
// event after the last key must still be reachable.
TEST(AnimationClip, LengthDefaultsToTheLastKeyOrEvent) {
    auto clip =
        Parse(R"({"tracks": [{"property": "scale", "keys": [[0, [1, 1, 1]], [0.7, [2, 2, 2]]]}],
                          "events": [{"time": 0.9, "method": "HideBrick"}]})");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 0.9f);
}

// The value is JSON text for one key and must have the shape its property expects. In the results,
// channel -1 means the whole value and 0 to 3 pick one component; field stays empty for targets
// that need no name.
struct PropertyCase {
    const char* property;
    const char* value;
    TrackTarget target;
    const char* field;
    int channel;
};

class PropertyForms : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyForms, NameTheirTarget) {
    const PropertyCase& c = GetParam();
    const std::string text = std::string(R"({"tracks": [{"property": ")") + c.property +
                             R"(", "keys": [[0, )" + c.value + "]]}]}";
    std::string error;
    auto clip = Parse(text.c_str(), &error);
    ASSERT_TRUE(clip) << error;
    const AnimationTrack& t = clip->tracks[0];
    EXPECT_EQ(t.target, c.target);
    EXPECT_EQ(t.field, c.field);
    EXPECT_EQ(t.channel, c.channel);
}

// Several spellings lead to one field: alpha becomes channel 3 of color, and color.g becomes
// channel 1. The material forms work likewise, except that a plain material colour leaves the
// field empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyForms,
    ::testing::Values(
        PropertyCase{"localPosition", "[1, 2, 3]", TrackTarget::POSITION, "", -1},
        PropertyCase{"localEulerAngles", "[1, 2, 3]", TrackTarget::ROTATION, "", -1},
        PropertyCase{"localScale", "[1, 2, 3]", TrackTarget::SCALE, "", -1},
        PropertyCase{"active", "true", TrackTarget::ACTIVE, "", -1},
        PropertyCase{"color", "[1, 1, 1, 0]", TrackTarget::FIELD, "color", -1},
        PropertyCase{"alpha", "0.5", TrackTarget::FIELD, "color", 3},
        PropertyCase{"color.g", "0.5", TrackTarget::FIELD, "color", 1},
        PropertyCase{"fillAmount", "0.5", TrackTarget::FIELD, "fillAmount", -1},
        PropertyCase{"fieldOfView", "60", TrackTarget::FIELD, "fieldOfView", -1},
        PropertyCase{"material.color", "[1, 0, 0]", TrackTarget::MATERIAL_COLOR, "", -1},
        PropertyCase{"material.alpha", "0", TrackTarget::MATERIAL_COLOR, "", 3},
        PropertyCase{"material._Arc1", "360", TrackTarget::MATERIAL_PROPERTY, "_Arc1", -1}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so color.g
        // becomes color_g. Names must stay unique after the replacement. The cast is needed
        // because isalnum is undefined for negative char values.
        std::string n = info.param.property;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The mentions text is a fragment the reason must contain, so the rest of the wording can change
// freely.
struct BadClip {
    const char* name;
    const char* text;
    const char* mentions;
};

class BrokenClips : public ::testing::TestWithParam<BadClip> {};

TEST_P(BrokenClips, AreRefusedWithAReason) {
    const BadClip& c = GetParam();
    std::string error;
    EXPECT_FALSE(Parse(c.text, &error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
}

// The misspelt lenght is the input under test, and correcting it would remove the unknown key the
// case needs. Elsewhere the reason must point to the culprit, such as the event's index or the bad
// channel.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenClips,
    ::testing::Values(
        BadClip{"not_an_object", "[1, 2]", "object"},
        BadClip{"unknown_key", R"({"lenght": 1})", "lenght"},
        BadClip{"unknown_wrap", R"({"wrap": "bounce"})", "bounce"},
        BadClip{"track_without_keys", R"({"tracks": [{"property": "scale"}]})", "keys"},
        BadClip{"position_needs_three",
                R"({"tracks": [{"property": "position", "keys": [[0, 1]]}]})", "3 numbers"},
        BadClip{"mixed_key_sizes",
                R"({"tracks": [{"property": "color", "keys": [[0, [1, 1, 1]], [1, 0.5]]}]})",
                "different sizes"},
        BadClip{"negative_time", R"({"tracks": [{"property": "alpha", "keys": [[-1, 1]]}]})",
                "0 or more"},
        BadClip{"event_past_the_end", R"({"length": 1, "events": [{"time": 2, "method": "X"}]})",
                "past the clip's end"},
        BadClip{"event_without_method", R"({"events": [{"time": 0}]})", "event 0"},
        BadClip{"bad_channel", R"({"tracks": [{"property": "color.q", "keys": [[0, 1]]}]})",
                "color.q"}),
    [](const auto& info) { return std::string(info.param.name); });

// For a length of 2, ping-pong repeats every 4 s: play time 3 is on the way back at 4 - 3 = 1, and
// 4.5 is 0.5 into the next round. A loop at exactly 4 gives 0, not the clip's end.
TEST(AnimationClip, LocalTimeWrapsByMode) {
    AnimationClip clip;
    clip.length = 2.0f;
    const struct {
        WrapMode mode;
        double play;
        float local;
    } cases[] = {
        {WrapMode::ONCE, 3.0, 2.0f},      {WrapMode::CLAMP_FOREVER, 9.0, 2.0f},
        {WrapMode::LOOP, 3.0, 1.0f},      {WrapMode::LOOP, 4.0, 0.0f},
        {WrapMode::PING_PONG, 3.0, 1.0f}, {WrapMode::PING_PONG, 2.5, 1.5f},
        {WrapMode::PING_PONG, 4.5, 0.5f},
    };
    for (const auto& c : cases) {
        clip.wrapMode = c.mode;
        EXPECT_NEAR(clip.LocalTime(c.play), c.local, 1e-6f) << int(c.mode) << " at " << c.play;
    }
}

}  // namespace
}  // namespace mf
