/*
 * Registers scene checks that report people whose set-up would break PeopleController at run time.
 * Each check gathers the scene's people afresh and sends a problem, with the node and field
 * concerned, to the report. The checks mirror how PeopleController derives its index, sets
 * animator flags, picks the reward sign, computes the cooldown and draws the timer, so a change
 * there has to be followed here.
 */
#include "base/PeopleSceneChecks.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "base/PeopleController.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Material.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneCheck.h"

namespace mf {
namespace {

// Walks every root with hidden nodes included, because a person may be inactive or sit under an
// inactive parent. The pointers are borrowed from the scene.
std::vector<PeopleController*> PeopleOf(const CheckedScene& scene) {
    std::vector<PeopleController*> people;
    for (const auto& root : scene.roots)
        for (PeopleController* p : root->GetComponentsInChildren<PeopleController>(true))
            people.push_back(p);
    return people;
}

// Digits left in `name` once the index's own digits are taken out ("Person7 (1)" keeps "1").
bool HasOtherDigits(std::string name, int index) {
    // Only the first occurrence is erased. "Person12" gives index 12 and keeps no digit, while
    // "Person30" gives 3, since 30 is above the largest index, and keeps "0". A name without
    // digits gives 0 and passes.
    const std::string own = std::to_string(index);
    if (const std::size_t at = name.find(own); at != std::string::npos) name.erase(at, own.size());
    // The character is taken as unsigned because isdigit is undefined for negative values, which
    // bytes outside ASCII can have.
    return std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A trigger box below the reward sign (the label's parent) whose name contains `word`.
bool SignHoldsClaim(const Ref<TextLabel3D>& label, const char* word) {
    // A missing label or a label without a parent counts as holding no claim, so the caller
    // reports it too.
    const TextLabel3D* l = label.get();
    const SceneNode* sign = l ? l->Node().Parent() : nullptr;
    if (!sign) return false;
    for (BoxCollider* box : sign->GetComponentsInChildren<BoxCollider>(true))
        if (box->Kind() == ColliderKind::TRIGGER &&
            Contains(box->Node().Name(), word))
            return true;
    return false;
}

}  // namespace

void RegisterPeopleSceneChecks() {
    SceneChecks::Add("people take indices of their own from names without other digits",
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         // Lives for one run of the check, so indices are compared within a single
                         // scene only.
                         std::map<int, const SceneNode*> taken;
                         for (PeopleController* p : PeopleOf(scene)) {
                             const SceneNode& node = p->Node();
                             const int index = PeopleController::PersonIndexFromName(node.Name());
                             if (HasOtherDigits(node.Name(), index))
                                 report.Problem(&node, "PeopleController", "",
                                                "the name gives index " + std::to_string(index) +
                                                    " and holds other digits besides");
                             // emplace keeps the first holder of an index, so a third person with
                             // the same index is reported against the first one as well. Two
                             // people without a number in their names collide too, as both get
                             // index 0.
                             auto [at, fresh] = taken.emplace(index, &node);
                             if (!fresh)
                                 report.Problem(&node, "PeopleController", "",
                                                "index " + std::to_string(index) + " is taken by " +
                                                    at->second->Path() +
                                                    " already: they would share a reward date "
                                                    "and an arrow");
                         }
                     });
    SceneChecks::Add(
        "a person's animator declares the flags it is danced by",
        [](const CheckedScene& scene, SceneCheckReport& report) {
            for (PeopleController* p : PeopleOf(scene)) {
                // The same lookup as in PeopleController's Start, hidden nodes included, so the
                // animator checked is the one that will be given the flags.
                const Animator* a = p->Node().GetComponentInChildren<Animator>(true);
                if (!a) {
                    report.Problem(&p->Node(), "PeopleController", "",
                                   "no Animator on the person or below it");
                    continue;
                }
                // Gathers the missing flags so that a person gets one problem naming them all. All
                // four are required, even those this person leaves false.
                std::string missing;
                for (const char* flag : {"excited", "danceHipHop", "danceRumba", "jump"}) {
                    const AnimatorParameters::Entry* e = a->parameters.Find(flag);
                    // A parameter of the right name but another kind counts as missing, since
                    // Start sets the flags with SetBool.
                    if (!e || e->kind != AnimatorParameters::Kind::BOOL)
                        missing += std::string(missing.empty() ? "" : ", ") + "\"" + flag + "\"";
                }
                if (!missing.empty())
                    report.Problem(&a->Node(), "Animator", "parameters",
                                   "a person sets flags this animator does not "
                                   "declare: " +
                                       missing);
            }
        });
    SceneChecks::Add("a person's reward sign holds its claim volume", [](const CheckedScene& scene,
                                                                         SceneCheckReport& report) {
        for (PeopleController* p : PeopleOf(scene)) {
            // Any reward other than "diamond" counts as bricks, as in ShowGetReward; only the sign
            // that this person will show is searched.
            const bool diamond = p->reward == PeopleController::REWARD_DIAMOND;
            const bool held = diamond ? SignHoldsClaim(p->diamondsCount, "ClaimDiamonds")
                                      : SignHoldsClaim(p->bricksCount, "ClaimBricks");
            if (!held)
                report.Problem(
                    &p->Node(), "PeopleController", diamond ? "diamondsCount" : "bricksCount",
                    std::string("no ") + (diamond ? "\"ClaimDiamonds\"" : "\"ClaimBricks\"") +
                        " trigger box below the sign of this label: the reward "
                        "could never be claimed");
        }
    });
    SceneChecks::Add("a person's reward returns after a cooldown", [](const CheckedScene& scene,
                                                                      SceneCheckReport& report) {
        for (PeopleController* p : PeopleOf(scene)) {
            // Computed in long long, so large hour values don't overflow an int. 0 h and 30 min
            // give 30 and pass; 1 h and -60 min give 0 and are reported, because CooldownTicks
            // turns that into no wait and SetNewTime would store a date that is ready at once.
            const long long minutes = 60LL * p->cooldownHours + p->cooldownMinutes;
            if (minutes <= 0)
                report.Problem(&p->Node(), "PeopleController", "cooldownMinutes",
                               "a cooldown of " + std::to_string(minutes) +
                                   " minutes: the reward would come back at once and be "
                                   "granted again and again to a racer standing there");
        }
    });
    SceneChecks::Add(
        PEOPLE_TIMER_CHECK, [](const CheckedScene& scene, SceneCheckReport& report) {
            for (PeopleController* p : PeopleOf(scene)) {
                const SpriteRenderer* timer = p->timer.get();
                const Material* material = timer ? timer->material.get() : nullptr;
                // SetArc writes this integer on the timer's material. Without a timer the problem
                // is placed on the person, otherwise on the timer's own node.
                if (!material || material->ints.find(PeopleController::ARC_PROPERTY) ==
                                     material->ints.end())
                    report.Problem(timer ? &timer->Node() : &p->Node(), "PeopleController",
                                   "timer",
                                   "the timer is a sprite whose material has the integer "
                                   "property \"_Arc1\": the countdown's arc in degrees");
                // Each label shows and hides with its sign, the label's parent.
                const std::pair<const char*, const TextLabel3D*> labels[] = {
                    {"bricksCount", p->bricksCount.get()},
                    {"diamondsCount", p->diamondsCount.get()},
                    {"time", p->time.get()}};
                // The parent must not be the person's own node: ShowSigns switches a label's
                // parent off, which would hide the whole person and stop its countdown or arrow
                // task. All three labels are checked, whichever reward the person gives, and each
                // faulty one gets its own problem.
                for (const auto& [field, label] : labels)
                    if (!label || !label->Node().Parent() ||
                        label->Node().Parent() == &p->Node())
                        report.Problem(label ? &label->Node() : &p->Node(), "PeopleController",
                                       field,
                                       "a 3D label on a sign of its own below the person: the "
                                       "label's parent is the sign");
            }
        });
}

}  // namespace mf
