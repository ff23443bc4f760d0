/*
 * Checks that the scene checker reports people who could not work in play: two with one index, a
 * reward that cannot be claimed, an animator lacking a flag, a timer without its parts, or a
 * cooldown that is not above zero. Person builds the JSON of one person that passes, and the cases
 * vary its name, its arguments or the finished JSON. The test puts the people under a node named
 * Base, runs CheckScene and expects either no problem or a single one holding the case's text.
 */
#include "base/PeopleSceneChecks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/GameTestSupport.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneLoader.h"

namespace mf::test {
namespace {

using nlohmann::json;

// A person named `name` with a reward sign of its kind; `claim` names the volume under it.
json Person(const std::string& name, const std::string& reward = "brick",
            const std::string& claim = "ClaimBricks",
            const std::vector<std::string>& flags = {"excited", "danceHipHop", "danceRumba",
                                                     "jump"}) {
    // A reward that is not diamond gets the brick sign and count field. The claim volume goes
    // under this sign, and its name has to fit the kind as well: ClaimBricks or ClaimDiamonds.
    const std::string sign = reward == "diamond" ? "DiamondSign" : "BrickSign";
    const std::string field = reward == "diamond" ? "diamondsCount" : "bricksCount";
    json volume = {
        {"name", claim},
        {"components",
         json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 3, 2}}}})}};
    json label = {{"name", "Count"}, {"components", json::array({{{"type", "TextLabel3D"}}})}};
    json parameters = json::object();
    // Declares the flag on the animator. A case leaves one out of `flags` to get an animator that
    // lacks it.
    for (const std::string& flag : flags) parameters[flag] = false;
    // The other count and the countdown on signs of their own, the timer's arc beside it.
    const std::string other = reward == "diamond" ? "bricksCount" : "diamondsCount";
    // Copies, so the new names given below do not change `label`, which stays Count.
    json otherLabel = label, timeLabel = label;
    otherLabel["name"] = "OtherCount";
    timeLabel["name"] = "Time";
    json timer = {{"name", "Timer"},
                  {"components", json::array({{{"type", "SpriteRenderer"},
                                               {"sprite", "UI/circle"},
                                               {"material", "Materials/Timer"}}})}};
    // The paths begin with Base, so a person fits only directly under a node of that name. Cases
    // edit the result by position: component 0 is the controller, children 0 to 2 are the reward's
    // sign, the other sign and the timer's sign, and in the last the label comes before the arc. A
    // new order here would make those cases edit the wrong node.
    json person = {
        {"name", name},
        {"components", json::array({{{"type", "PeopleController"},
                                     {"reward", reward},
                                     {field, "Base/" + name + "/" + sign + "/Count"},
                                     {other, "Base/" + name + "/OtherSign/OtherCount"},
                                     {"time", "Base/" + name + "/TimerSign/Time"},
                                     {"timer", "Base/" + name + "/TimerSign/Timer"}},
                                    {{"type", "Animator"}, {"parameters", parameters}}})},
        {"children",
         json::array({{{"name", sign}, {"children", json::array({label, volume})}},
                      {{"name", "OtherSign"}, {"children", json::array({otherLabel})}},
                      {{"name", "TimerSign"}, {"children", json::array({timeLabel, timer})}}})}};
    return person;
}

struct CheckCase {
    const char* name;
    std::vector<json> people;
    // Matched as a part of the message, so a case quotes just the words that tell its problem from
    // others.
    const char* problem;  // a part of the one problem found; "" for none
};

class PeopleSceneCheck : public GameTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PeopleSceneCheck, NamesPeopleThatShareAnIndexOrCouldNeverBeClaimed) {
    const CheckCase& c = GetParam();
    json doc = {{"format", 1},
                {"nodes", json::array({{{"name", "Base"}, {"children", c.people}}})}};
    const std::vector<SceneProblem> problems = CheckScene(engine, doc, "BaseTest");
    EXPECT_TRUE(OneProblemLike(problems, c.problem));
}

// Person7 and Gardener7 both give 7. In "Person7 (1)" the 1 is a digit outside the person's
// number. In Person25 the 25 is above 24, so the largest number left in the name is 5. Cases that
// need an edit call a lambda on the spot, which starts from a person that passes and changes it.
INSTANTIATE_TEST_SUITE_P(
    People, PeopleSceneCheck,
    ::testing::Values(
        CheckCase{
            "DistinctIndices",
            {Person("Person0"), Person("Person12"), Person("Person24", "diamond", "ClaimDiamonds")},
            ""},
        CheckCase{
            "AnIndexTwice", {Person("Person7"), Person("Gardener7")}, "taken by Base/Person7"},
        CheckCase{"ACopySuffix", {Person("Person7 (1)")}, "other digits"},
        CheckCase{"ANumberBeyond24", {Person("Person25")}, "gives index 5"},
        CheckCase{"TheClaimOfTheOtherKind",
                  {Person("Person3", "diamond", "ClaimBricks")},
                  "\"ClaimDiamonds\""},
        CheckCase{"NoClaimVolume", {Person("Person3", "brick", "Volume")}, "never be claimed"},
        CheckCase{"AnAnimatorWithoutRumba",
                  {Person("Person3", "brick", "ClaimBricks", {"excited", "danceHipHop", "jump"})},
                  "a person sets flags this animator does not declare: \"danceRumba\""},
        CheckCase{"ATimerWithoutItsArc",
                  {[] {
                      json p = Person("Person3");
                      // The path leads to the timer's sign and its second child, the arc. The
                      // sprite stays, so the field still points to a node with a renderer and just
                      // the material is gone.
                      p["children"][2]["children"][1]["components"][0].erase("material");
                      return p;
                  }()},
                  "node \"Base/Person3/TimerSign/Timer\", component PeopleController, field "
                  "\"timer\": the timer is a sprite whose material has the integer property "
                  "\"_Arc1\""},
        CheckCase{"NoTimer",
                  {[] {
                      json p = Person("Person3");
                      p["components"][0].erase("timer");
                      return p;
                  }()},
                  "node \"Base/Person3\", component PeopleController, field \"timer\""},
        CheckCase{"NoCooldown",
                  {[] {
                      json p = Person("Person3");
                      // The hours are 0 unless set, so the cooldown as a whole is 0 minutes.
                      p["components"][0]["cooldownMinutes"] = 0;
                      return p;
                  }()},
                  "field \"cooldownMinutes\": a cooldown of 0 minutes"},
        CheckCase{"ACooldownBelowZero",
                  {[] {
                      json p = Person("Person3");
                      p["components"][0]["cooldownHours"] = 1;
                      // 60 − 90 gives −30. The hours alone are above zero, so the check has to
                      // judge the sum and not each field.
                      p["components"][0]["cooldownMinutes"] = -90;
                      return p;
                  }()},
                  "a cooldown of -30 minutes: the reward would come back at once"},
        CheckCase{"TwoHoursAndNoMinutes",
                  {[] {
                      json p = Person("Person3");
                      p["components"][0]["cooldownHours"] = 2;
                      // The counterpart of NoCooldown: 0 minutes is accepted when the hours make
                      // the sum 120.
                      p["components"][0]["cooldownMinutes"] = 0;
                      return p;
                  }()},
                  ""},
        CheckCase{"ACountdownOnThePerson",
                  {[] {
                      json p = Person("Person3");
                      // The copied countdown label becomes child 3, directly below the person and
                      // on no sign. The original stays on the timer's sign, so the problem comes
                      // from where the field points.
                      p["children"].push_back(p["children"][2]["children"][0]);
                      // Renamed to match the path that the `time` field gets in the next step.
                      p["children"][3]["name"] = "Time2";
                      p["components"][0]["time"] = "Base/Person3/Time2";
                      return p;
                  }()},
                  "node \"Base/Person3/Time2\", component PeopleController, field \"time\": a "
                  "3D label on a sign of its own below the person"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
