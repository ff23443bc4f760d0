/*
 * Checks that scene data keeps the names, hierarchy, components and clips that the assembly screen
 * looks up at run time, where a mismatch would otherwise show only during play.
 * RegisterAssemblySceneChecks adds the checks to SceneChecks; each walks the roots of the scene it
 * is given, finds the components it cares about and passes them to a helper. The helpers only read
 * the nodes and write problems into the shared report, going on after most of them so that one run
 * lists as much as possible. They don't depend on each other's results.
 */
#include "assembly/AssemblySceneChecks.h"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assembly/PartLock.h"
#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "assembly/PowerAnimation.h"
#include "assembly/PreviewFrame.h"
#include "assembly/SideCheck.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneCheck.h"

namespace mf {
namespace {

// A tap on the strip casts the camera's ray and takes the first thing it hits: the preview
// frame's volume and the strip ends stand around and beside the parts, so on any layer the ray
// sees they would catch the tap meant for the part inside them.
template <class T>
void CheckDetectorsSkipRays(const SceneNode& root, const char* component,
                            SceneCheckReport& report) {
    for (const T* detector : root.GetComponentsInChildren<T>(true)) {
        const SceneNode& node = detector->Node();
        if (node.Layer() == Layers::IGNORE_RAYCAST) continue;
        report.Problem(&node, component, "",
                       "a volume that only detects lies on the layer \"Ignore Raycast\", so "
                       "that a tap's ray reaches the part; this one is on \"" +
                           std::string(Layers::Name(node.Layer())) + "\"");
    }
}

// The try copies of the six store parts: copy s at index s, hidden on the common strip, its
// record naming store part s, named exactly as the slot-list part it stands for.
template <class Slot, std::size_t N>
void CheckShopParts(const PartsPick& pick, const Slot (&slots)[N], SceneCheckReport& report) {
    // The checks below take the index as the store part number, so with any other count they would
    // report misleading mismatches; the count alone is reported.
    if (pick.shopParts.size() != 6) {
        report.Problem(&pick.Node(), "PartsPick", "shopParts",
                       "holds a try copy of each of the 6 store parts, this one " +
                           std::to_string(pick.shopParts.size()));
        return;
    }
    for (std::size_t s = 0; s < pick.shopParts.size(); ++s) {
        const std::string entry = "shopParts[" + std::to_string(s) + "]";
        const SceneNode* copy = pick.shopParts[s].get();
        if (!copy) {
            report.Problem(&pick.Node(), "PartsPick", entry, "names no node");
            continue;
        }
        const PartProperties* record = copy->GetComponentInChildren<PartProperties>(true);
        // Ties position to record: shopParts[2] must hold a record whose `storePartIndex` is 2, so
        // swapping two copies reports both.
        if (!record || record->storePartIndex != int(s))
            report.Problem(copy, "PartsPick", entry,
                           "the try copy's record names store part " + std::to_string(s));
        // Compares the direct parent, so a copy nested deeper inside the common strip is reported
        // too.
        if (copy->ActiveSelf() || copy->Parent() != pick.scrollObjectCommon.get())
            report.Problem(copy, "PartsPick", entry,
                           "a try copy is hidden in the data, a child of the common strip");
        bool named = false;
        // All four slots are searched, as a store part may belong to any of them. The copy itself
        // is left out, or a copy that is also listed in a slot would vouch for its own name.
        for (const Slot& slot : slots)
            for (const auto& part : slot.list)
                named = named || (part && part.get() != copy && part->Name() == copy->Name());
        if (!named)
            report.Problem(copy, "PartsPick", entry,
                           "a try copy is named exactly as the slot-list part it stands for");
    }
}

// A tap finds the part by the number in its pick node's name, the catalogue by list position:
// each list as long as its slot's catalogue, each part's pick node named for its place and
// carrying the record and the box the tap's ray hits.
void CheckCatalogue(const PartsPick& pick, SceneCheckReport& report) {
    // Refers to the lists in `pick` without copying them, so a Slot must not outlive the
    // PartsPick. The same table goes on to CheckShopParts, which needs only `list`.
    struct Slot {
        const char* field;
        const std::vector<Ref<SceneNode>>& list;
        int count;
        const char* pickWord;
    };
    const Slot slots[] = {{"heads", pick.heads, PartsPick::HEADS_COUNT, "PickHead"},
                          {"bodies", pick.bodies, PartsPick::BODIES_COUNT, "PickBody"},
                          {"hands", pick.hands, PartsPick::HANDS_COUNT, "PickHands"},
                          {"legs", pick.legs, PartsPick::LEGS_COUNT, "PickLegs"}};
    for (const Slot& s : slots) {
        // A wrong length doesn't end the check: the entries that are there are still examined one
        // by one.
        if (int(s.list.size()) != s.count)
            report.Problem(&pick.Node(), "PartsPick", s.field,
                           "the slot holds " + std::to_string(s.count) + " parts, this list " +
                               std::to_string(s.list.size()));
        // Starts afresh for each slot, so a name has to be unique within its list but may occur
        // again in another slot.
        std::set<std::string> names;
        for (std::size_t i = 0; i < s.list.size(); ++i) {
            const std::string entry = std::string(s.field) + "[" + std::to_string(i) + "]";
            const SceneNode* part = s.list[i].get();
            if (!part) {
                report.Problem(&pick.Node(), "PartsPick", entry, "names no node");
                continue;
            }
            if (!names.insert(part->Name()).second)
                report.Problem(part, "PartsPick", entry,
                               "a second part named \"" + part->Name() + "\" in the list");
            // Built from the list position: entry 3 of `heads` looks for "PickHead3". Inserting or
            // removing a part in the middle of a list therefore requires renaming the pick nodes
            // after it.
            const std::string wanted = s.pickWord + std::to_string(i);
            const SceneNode* pickNode = nullptr;
            // Looks at direct children only and keeps the first match. The name need only contain
            // the word, which leaves room for additions such as the "Special" of the wheel's head.
            for (const auto& child : part->Children())
                if (!pickNode && Contains(child->Name(), wanted))
                    pickNode = child.get();
            if (!pickNode) {
                report.Problem(part, "PartsPick", entry,
                               "no pick node \"" + wanted + "\" among the part's children");
                // The component test below needs the pick node, and the remaining tests for this
                // part are put off until it has one.
                continue;
            }
            if (!pickNode->GetComponent<PartProperties>() || !pickNode->GetComponent<BoxCollider>())
                report.Problem(pickNode, "PartsPick", entry,
                               "the pick node carries the PartProperties and the box a tap hits");
            // Counts through the whole subtree, so a stray second record is found even when it
            // sits outside the pick node; a lookup that takes the first record in the subtree
            // would otherwise depend on child order.
            if (part->GetComponentsInChildren<PartProperties>(true).size() != 1)
                report.Problem(part, "PartsPick", entry,
                               "a part holds exactly one PartProperties in its subtree");
            // Picking and dropping a part plays these on its power icons by name.
            for (const SpriteRenderer* icon :
                 part->FindAllInChildrenWithWord<SpriteRenderer>("PowerIcon", true)) {
                // The Animation must sit on the icon's own node, not on a parent or child. A part
                // with no power icon at all passes here.
                const Animation* a = icon->Node().GetComponent<Animation>();
                if (!a || !a->GetClip("ShowPowerIcon") || !a->GetClip("HidePowerIcon"))
                    report.Problem(&icon->Node(), "PartsPick", entry,
                                   "a power icon needs an Animation with the clips "
                                   "\"ShowPowerIcon\" and \"HidePowerIcon\"");
            }
        }
    }
    CheckShopParts(pick, slots, report);
}

// The nodes the screen finds by name or plays by clip name.
void CheckScreenNodes(const PartsPick& pick, SceneCheckReport& report) {
    const SceneNode* move = pick.moveObject.get();
    // A missing reference is reported against the PartsPick node, so the problem still points at
    // something in the scene; a wrong name is reported against the node that bears it.
    if (!move || move->Name() != "MoveObject")
        report.Problem(move ? move : &pick.Node(), "PartsPick", "moveObject",
                       "the worn parts' holder is named exactly \"MoveObject\": the HUD tells "
                       "it by name");
    else if (const Animation* a = move->GetComponent<Animation>(); !a || !a->DefaultClip())
        report.Problem(move, "PartsPick", "moveObject", "\"MoveObject\" needs a default clip");
    const SceneNode* frame = pick.previewFrame.get();
    // Stays null when there is no frame, so the combined test below can read both pointers in
    // order without a separate early return.
    const Animation* fa = frame ? frame->GetComponent<Animation>() : nullptr;
    if (!frame || !frame->GetComponent<PreviewFrame>() || !fa || !fa->DefaultClip() ||
        !fa->GetClip("HideFrame"))
        report.Problem(frame ? frame : &pick.Node(), "PartsPick", "previewFrame",
                       "the preview frame carries the PreviewFrame and an Animation with a "
                       "default clip and a clip \"HideFrame\"");
    // The strip ends register by the first of these words their name contains; each once.
    const std::vector<std::string_view> ends{"commonR", "commonL", "epicR", "epicL"};
    // One counter for each entry of `ends`, at the same index: a node whose name contains "epicR"
    // gives 2 and raises found[2]. Changing the word list needs no change here.
    std::vector<int> found(ends.size(), 0);
    for (const SideCheck* side : pick.Node().GetComponentsInChildren<SideCheck>(true)) {
        const int w = FirstWordIn(side->Node().Name(), ends);
        // A negative index means that none of the words matched; it must not reach the counter
        // below.
        if (w < 0)
            report.Problem(&side->Node(), "SideCheck", "",
                           "a strip end's name contains one of \"commonR\", \"commonL\", "
                           "\"epicR\", \"epicL\"");
        else
            ++found[std::size_t(w)];
    }
    // Reports a missing end (0) as well as a doubled one (2 or more), since the message carries
    // the count.
    for (std::size_t i = 0; i < ends.size(); ++i)
        if (found[i] != 1)
            report.Problem(&pick.Node(), "PartsPick", "",
                           "the screen holds one strip end named \"" + std::string(ends[i]) +
                               "\" (a SideCheck below it), this one " + std::to_string(found[i]));
}


// Walks up the parents. A node counts as being under itself, and a null on either side gives
// false, so callers needn't test first.
bool Under(const SceneNode* node, const SceneNode* ancestor) {
    for (; node && ancestor; node = node->Parent())
        if (node == ancestor) return true;
    return false;
}

// The lucky wheel's entry is the one head whose pick name says "Special"; the common strip
// opens on "PickHead3"; the tutorial lays out head 3, body 1 and legs 1 of the common strip.
void CheckSpecialParts(const PartsPick& pick, const std::string& sceneName,
                       SceneCheckReport& report) {
    const SceneNode* common = pick.scrollObjectCommon.get();
    // The rest of the check is measured against this strip; without it every special head would be
    // reported as misplaced.
    if (!common) {
        report.Problem(&pick.Node(), "PartsPick", "scrollObjectCommon", "names the common strip");
        return;
    }
    int specialHeads = 0;
    int startHeads = 0;
    for (const PartProperties* r : pick.Node().GetComponentsInChildren<PartProperties>(true)) {
        const SceneNode& node = r->Node();
        const std::string& name = node.Name();
        // An exact comparison, unlike the "Special" test below: "PickHead30" or "PickHead3Special"
        // doesn't count as the opening head.
        if (name == "PickHead3" && Under(&node, common)) ++startHeads;
        if (!Contains(name, "Special")) continue;
        if (!Contains(name, "Head") || !Under(&node, common)) {
            report.Problem(&node, "PartProperties", "",
                           "only the special head's pick node, a head on the common strip, has "
                           "a name containing \"Special\"");
            // A misplaced node isn't counted as a special head, so if it was the only candidate,
            // the count below reports 0 as well.
            continue;
        }
        ++specialHeads;
        // A substring test, so it rules out longer numbers too: "PickHead30Special" contains
        // "Head3" and is refused, while "PickHead12Special" passes.
        if (Contains(name, "Head3") || Contains(name, "Head0"))
            report.Problem(&node, "PartProperties", "",
                           "the special head's name contains neither \"Head3\" nor \"Head0\": "
                           "those mark the head that stays at the strip's centre");
        if (r->storePartIndex != -1)
            report.Problem(&node, "PartProperties", "storePartIndex",
                           "the special head is always available: -1, no store part");
        if (r->packet != 0 && r->packet != 1)
            report.Problem(&node, "PartProperties", "packet",
                           "the special head is always available: packet 0 or 1, this one " +
                               std::to_string(r->packet));
    }
    // Another tap-able node saying "Special" would be taken for the wheel's entry.
    for (const BoxCollider* box : pick.Node().GetComponentsInChildren<BoxCollider>(true)) {
        const SceneNode& node = box->Node();
        // Nodes with a PartProperties were judged in the loop above; leaving them out here avoids
        // a second report for the same node.
        if (Contains(node.Name(), "Special") && !node.GetComponent<PartProperties>())
            report.Problem(&node, "BoxCollider", "",
                           "only the special head's pick node, a head on the common strip, has "
                           "a name containing \"Special\"");
    }
    if (specialHeads != 1)
        report.Problem(common, "PartsPick", "scrollObjectCommon",
                       "the common strip holds one special head (a pick node containing \"Head\" "
                       "and \"Special\"), this one " + std::to_string(specialHeads));
    if (startHeads != 1)
        report.Problem(common, "PartsPick", "scrollObjectCommon",
                       "the common strip holds one pick node named exactly \"PickHead3\", "
                       "previewed first, this one " + std::to_string(startHeads));
    // The tutorial rules below concern this one scene; for others the check ends here.
    if (sceneName != "Level1") return;
    // The size tests come before the indexing, so a list that is too short yields a null part,
    // which is reported like a misplaced one.
    const std::pair<const char*, const SceneNode*> tutorial[] = {
        {"heads[3]", pick.heads.size() > 3 ? pick.heads[3].get() : nullptr},
        {"bodies[1]", pick.bodies.size() > 1 ? pick.bodies[1].get() : nullptr},
        {"legs[1]", pick.legs.size() > 1 ? pick.legs[1].get() : nullptr}};
    for (const auto& [field, part] : tutorial)
        if (!part || !Under(part, common))
            report.Problem(part ? part : &pick.Node(), "PartsPick", field,
                           "the tutorial's head 3, body 1 and legs 1 lie on the common strip");
    // The tutorial points at body 1, then legs 1, by showing the first animated node below each
    // whose name holds "Arrow"; shown in the data it would point before the tutorial asks.
    for (std::size_t k = 1; k < 3; ++k) {
        const auto& [field, part] = tutorial[k];
        // A missing part has already been reported by the loop above.
        if (!part) continue;
        const Animation* arrow = part->FindInChildrenWithWord<Animation>("Arrow", true);
        if (!arrow)
            report.Problem(part, "PartsPick", field,
                           "the tutorial's body 1 and legs 1 hold an animated node whose name "
                           "contains \"Arrow\"");
        else if (arrow->Node().ActiveSelf())
            report.Problem(&arrow->Node(), "PartsPick", field,
                           "the tutorial's arrow is hidden until the tutorial shows it");
    }
}

// The first component T on a node shown below `part` (the part itself included), as the
// screen finds it once the part stands shown; the strips above it may be hidden in the data.
template <class T>
const T* FirstShown(const SceneNode& node) {
    // Goes depth first, a node before its children and the children in order. A hidden node cuts
    // off everything below it, even children marked as shown. Only the node's own flag is read, so
    // hidden ancestors above the starting node make no difference.
    if (!node.ActiveSelf()) return nullptr;
    if (const T* t = node.GetComponent<T>()) return t;
    for (const auto& child : node.Children())
        if (const T* t = FirstShown<T>(*child)) return t;
    return nullptr;
}

// Counts the starting node too and goes into hidden branches, so an arm that is hidden in the data
// still counts. Names must match in full.
int CountNamed(const SceneNode& node, std::string_view name) {
    int n = node.Name() == name ? 1 : 0;
    for (const auto& child : node.Children()) n += CountNamed(*child, name);
    return n;
}

// What the screen looks up inside each part: its "new" badge, its lock symbol, and on hands
// the two arms that open for an exchange and the power icon the worn hands' frame follows.
void CheckPartNodes(const PartsPick& pick, SceneCheckReport& report) {
    const std::pair<const char*, const std::vector<Ref<SceneNode>>*> lists[] = {
        {"heads", &pick.heads}, {"bodies", &pick.bodies}, {"hands", &pick.hands},
        {"legs", &pick.legs}};
    for (const auto& [field, list] : lists) {
        const bool hands = std::string_view(field) == "hands";
        for (std::size_t i = 0; i < list->size(); ++i) {
            const SceneNode* part = (*list)[i].get();
            if (!part) continue;  // the catalogue check names it
            const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
            // The badge may be hidden in the data, so this search takes in hidden nodes, unlike
            // the one for the lock just below.
            const Animation* badge = part->FindInChildrenWithWord<Animation>("NewIndicator", true);
            if (!badge || !badge->DefaultClip())
                report.Problem(part, "PartsPick", entry,
                               "a part holds a node containing \"NewIndicator\" with an "
                               "Animation and a default clip");
            // Reached through shown nodes only: a lock that is hidden, lies below a hidden node or
            // belongs to a part hidden itself is reported as missing.
            const PartLock* lock = FirstShown<PartLock>(*part);
            if (!lock || !lock->Node().GetComponent<SpriteRenderer>())
                report.Problem(lock ? &lock->Node() : part, "PartsPick", entry,
                               "a part holds a shown PartLock node with a sprite");
            // The arms and the leading power icon matter for hands alone; the other slots are done
            // at this point.
            if (!hands) continue;
            // Exactly one of each: with none there is no arm to open, and with two a lookup by
            // name could take the wrong one.
            for (const char* arm : {"Arm_Left", "Arm_Right"})
                if (const int n = CountNamed(*part, arm); n != 1)
                    report.Problem(part, "PartsPick", entry,
                                   std::string("a hands part holds one node named exactly \"") +
                                       arm + "\", this one " + std::to_string(n));
            // FirstShown begins at the part itself, so an Animation there would be found before
            // any icon; that case is told apart first to give a clearer message. Child order
            // matters too: another shown, animated node placed before the power icon is reported.
            const Animation* first = FirstShown<Animation>(*part);
            if (part->GetComponent<Animation>())
                report.Problem(part, "PartsPick", entry,
                               "a hands part's node has no Animation: the first shown one "
                               "under it is its power icon");
            else if (!first || !Contains(first->Node().Name(), "PowerIcon"))
                report.Problem(first ? &first->Node() : part, "PartsPick", entry,
                               "the first shown Animation under a hands part is its power icon");
        }
    }
}

}  // namespace

// Only registers the checks; nothing is examined until a scene is handed to them. The lambdas
// capture nothing and take all they need from the arguments, so they can run for any number of
// scenes.
void RegisterAssemblySceneChecks() {
    SceneChecks::Add(
        "the flying power icons", [](const CheckedScene& scene, SceneCheckReport& report) {
            for (const auto& root : scene.roots)
                for (const PowerAnimation* icons :
                     root->GetComponentsInChildren<PowerAnimation>(true)) {
                    // Pairs each field's name with the address of its reference, so that a problem
                    // names the field at fault, for instance "swim", even when it holds no node.
                    const std::pair<const char*, const Ref<SceneNode>*> fields[] = {
                        {"run", &icons->run}, {"swim", &icons->swim},     {"climb", &icons->climb},
                        {"fly", &icons->fly}, {"strong", &icons->strong}, {"smart", &icons->smart}};
                    for (const auto& [field, ref] : fields) {
                        const SceneNode* icon = ref->get();
                        const Animation* a = icon ? icon->GetComponent<Animation>() : nullptr;
                        // Four conditions share one message. The null test comes first because the
                        // others read the node, and an unset field is reported against the
                        // PowerAnimation's own node.
                        if (!icon || icon->ActiveSelf() || !a || !a->DefaultClip())
                            report.Problem(icon ? icon : &icons->Node(), "PowerAnimation", field,
                                           "a flying icon is hidden while idle and has a "
                                           "default clip");
                    }
                }
        });
    SceneChecks::Add("the assembly screen's named nodes and clips", [](const CheckedScene& scene,
                                                                       SceneCheckReport& report) {
        // A scene without a PartsPick simply has nothing to check here and yields no problem.
        for (const auto& root : scene.roots)
            for (const PartsPick* pick : root->GetComponentsInChildren<PartsPick>(true))
                CheckScreenNodes(*pick, report);
    });
    SceneChecks::Add(CATALOGUE_CHECK, [](const CheckedScene& scene, SceneCheckReport& report) {
        for (const auto& root : scene.roots)
            for (const PartsPick* pick : root->GetComponentsInChildren<PartsPick>(true))
                CheckCatalogue(*pick, report);
    });
    SceneChecks::Add(PART_NODES_CHECK, [](const CheckedScene& scene, SceneCheckReport& report) {
        for (const auto& root : scene.roots)
            for (const PartsPick* pick : root->GetComponentsInChildren<PartsPick>(true))
                CheckPartNodes(*pick, report);
    });
    // Passes the scene's name along as well, since the tutorial's rules hold for one level only.
    SceneChecks::Add(SPECIAL_PARTS_CHECK, [](const CheckedScene& scene, SceneCheckReport& report) {
        for (const auto& root : scene.roots)
            for (const PartsPick* pick : root->GetComponentsInChildren<PartsPick>(true))
                CheckSpecialParts(*pick, scene.name, report);
    });
    SceneChecks::Add("the assembly's detecting volumes let taps through",
                     [](const CheckedScene& scene, SceneCheckReport& report) {
                         for (const auto& root : scene.roots) {
                             // Searches from the scene's roots instead of from a PartsPick, so a
                             // detector placed outside the assembly screen's own subtree is
                             // checked too.
                             CheckDetectorsSkipRays<PreviewFrame>(*root, "PreviewFrame", report);
                             CheckDetectorsSkipRays<SideCheck>(*root, "SideCheck", report);
                         }
                     });
}

}  // namespace mf
