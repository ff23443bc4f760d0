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
    const std::string sign = reward == "diamond" ? "DiamondSign" : "BrickSign";
    const std::string field = reward == "diamond" ? "diamondsCount" : "bricksCount";
    json volume = {
        {"name", claim},
        {"components",
         json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 3, 2}}}})}};
    json label = {{"name", "Count"}, {"components", json::array({{{"type", "TextLabel3D"}}})}};
    json parameters = json::object();
    for (const std::string& flag : flags) parameters[flag] = false;
    json person = {
        {"name", name},
        {"components", json::array({{{"type", "PeopleController"},
                                     {"reward", reward},
                                     {field, "Base/" + name + "/" + sign + "/Count"}},
                                    {{"type", "Animator"}, {"parameters", parameters}}})},
        {"children", json::array({{{"name", sign}, {"children", json::array({label, volume})}}})}};
    return person;
}

struct CheckCase {
    const char* name;
    std::vector<json> people;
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
                  "a person sets flags this animator does not declare: \"danceRumba\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf::test
