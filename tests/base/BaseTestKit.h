/*
 * Builds a whole home base out of nodes in code, so that tests can drive PlayerBase with known
 * buildings. BaseLayout gives the number of buildings of each kind and the bricks in each; Build
 * takes it, makes the nodes under the base's own node and appends them to the base's lists. On the
 * way the kit keeps the places, hidden decor and portals in lists of its own, in building order,
 * so that index j there means building j of the base. The static helpers find bricks, renderers
 * and arrows again by the node names given here.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/PeopleController.h"
#include "base/Pin.h"
#include "base/PlayerBase.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/physics/BoxCollider.h"
#include "race/AliveObject.h"
#include "race/BaseLevel.h"

namespace mf::test {

// A home base built in code, as the base prefab lays it out: every building a node whose
// "Part" meshes are its bricks, with an AliveObject whose child is hidden; every place a trigger
// box named for its building (place → holder → label); pins with a mask and a sprite; pets,
// pool pets in a pool area and cars with their offer places; environments. Everything stands
// far from the racer (z ≥ 1000) so that only the volumes a test moves next to it are touched.
struct BaseLayout {
    // One entry is one building and its value is the number of bricks, so the default is 6 houses
    // of 8 bricks. The parentheses matter: braces would give a list of the two values 6 and 8,
    // that is two houses.
    std::vector<int> houseParts = std::vector<int>(6, 8);
    std::vector<int> attractionParts = std::vector<int>(25, 8);
    std::vector<int> sidewalkParts = std::vector<int>(36, 2);
    int environments = 7;
};

struct BaseKit {
    // Set by Build and null until then; the kit refers to the caller's base and does not own it.
    PlayerBase* base = nullptr;
    std::shared_ptr<Material> ghost;
    // Building appends to these in creation order. They are plain pointers, so they hold only
    // while the base's nodes exist.
    std::vector<SceneNode*> housePlaces, attractionPlaces, sidewalkPlaces;
    std::vector<SceneNode*> houseDecor, attractionDecor, sidewalkDecor;
    std::vector<SceneNode*> portals;
    SceneNode* pool = nullptr;

    // Makes a new material at each call, so two bricks do not share one even when their colours
    // are equal, and comparing pointers tells them apart.
    static std::shared_ptr<Material> Colour(const std::string& name, glm::vec4 c) {
        auto m = std::make_shared<Material>();
        m->name = name;
        m->color = c;
        return m;
    }

    static std::shared_ptr<AnimationClip> Clip(const std::string& name) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->length = 1.0f;
        return clip;
    }

    // A building of `parts` bricks at `at`, with its place (volume `volume`) and label.
    SceneNode* Building(SceneNode* root, const std::string& name, const std::string& volume,
                        int parts, glm::vec3 at, bool placeUnderBuilding,
                        std::vector<SceneNode*>& places, std::vector<SceneNode*>& decor,
                        TextLabel3D** label) {
        SceneNode* building = SceneNode::Create(name, root);
        building->SetPosition(at);
        for (int k = 0; k < parts; ++k) {
            SceneNode* part = SceneNode::Create("Part" + std::to_string(k), building);
            // Local to the building, which was moved to its spot above: brick k sits 0.5 × k
            // higher than the first, so brick 7 of a house is 3.5 up.
            part->SetLocalPosition({0.0f, 0.5f * float(k), 0.0f});
            auto* mesh = part->AddComponent<MeshRenderer>();
            // The names hold the building and the brick, such as House2/Part3 and House2/Roof3, so
            // a material found on a mesh can be traced to the brick and slot it came from.
            mesh->materials = {Colour(name + "/Part" + std::to_string(k), {0.8f, 0.3f, 0.2f, 1}),
                               Colour(name + "/Roof" + std::to_string(k), {0.2f, 0.3f, 0.8f, 1})};
        }
        SceneNode* aliveNode = SceneNode::Create("Alive", building);
        SceneNode* child = SceneNode::Create("Decor", aliveNode);
        // Starts hidden, so that a test can see the moment when the decor is turned on.
        child->SetActive(false);
        aliveNode->AddComponent<AliveObject>()->child = child;
        decor.push_back(child);

        // A sidewalk's place hangs below the sidewalk itself, the place of a house or an
        // attraction below the root. In both cases it stands 3 before the building on z.
        SceneNode* place = SceneNode::Create(volume, placeUnderBuilding ? building : root);
        place->SetPosition(at + glm::vec3(0, 0, -3));
        auto* box = place->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetTrigger(true);
        SceneNode* holder = SceneNode::Create("Holder", place);
        *label = SceneNode::Create("Label", holder)->AddComponent<TextLabel3D>();
        SceneNode* arrow = SceneNode::Create("Arrow", place);
        arrow->AddComponent<Animation>()->AddClip(Clip("Bounce"));
        arrow->SetActive(false);
        places.push_back(place);
        return building;
    }

    // Fills the base's fields. Call before the base's first frame.
    void Build(PlayerBase& b, const BaseLayout& layout = {}) {
        base = &b;
        SceneNode* root = &b.Node();
        // Kept in the kit as well as in the base, so that a test can compare a brick's material
        // with this very object.
        ghost = Colour("Ghost", {0.6f, 0.8f, 1.0f, 0.4f});
        b.previewMat = ghost;
        for (std::size_t j = 0; j < layout.houseParts.size(); ++j) {
            // Building writes the label through this pointer, so the entry in buildPlaces can be
            // made only in a statement after that call.
            TextLabel3D* label = nullptr;
            const std::string n = std::to_string(j);
            b.houses.emplace_back(Building(root, "House" + n, "BuildPlace" + n,
                                           layout.houseParts[j], {20.0f * float(j), 0, 1000}, false,
                                           housePlaces, houseDecor, &label));
            b.buildPlaces.emplace_back(label);
            // The portals of all houses share this name under one root, so tests should reach them
            // by portals[j] and not by name.
            SceneNode* portal = SceneNode::Create("ExitPortal", root);
            portal->SetActive(false);
            SceneNode* portalArrow = SceneNode::Create("Arrow", portal);
            portalArrow->AddComponent<Animation>()->AddClip(Clip("Bounce"));
            portalArrow->SetActive(false);
            portals.push_back(portal);
            // back() is this house's place because Building has just pushed it; another house
            // built in between would get the portal instead.
            housePlaces.back()->AddComponent<BaseLevel>()->portal = portal;
            SceneNode* pinNode = SceneNode::Create("Pin" + n, root);
            Pin* pin = pinNode->AddComponent<Pin>();
            pin->rewardIndex = int(j);
            // The pin gets its mask through a field, while the sprite is made as a child node and
            // set in no field here.
            pin->mask = SceneNode::Create("Mask", pinNode);
            SceneNode::Create("Sprite", pinNode)->AddComponent<SpriteRenderer>();
            b.pins.emplace_back(pin);
        }
        // The rows lie 100 apart on z (houses 1000, attractions 1100, sidewalks 1200, pool 1300)
        // and the buildings 20 apart on x, far more than the 2 wide trigger boxes, so the places
        // do not overlap.
        for (std::size_t j = 0; j < layout.attractionParts.size(); ++j) {
            TextLabel3D* label = nullptr;
            const std::string n = std::to_string(j);
            b.attractions.emplace_back(Building(
                root, "Attraction" + n, "AtPlace" + n, layout.attractionParts[j],
                {20.0f * float(j), 0, 1100}, false, attractionPlaces, attractionDecor, &label));
            b.atPlaces.emplace_back(label);
        }
        for (std::size_t j = 0; j < layout.sidewalkParts.size(); ++j) {
            // Building needs somewhere to write the label, but the base is given no list of
            // sidewalk labels, so it is dropped here.
            TextLabel3D* label = nullptr;
            const std::string n = std::to_string(j);
            b.sidewalks.emplace_back(Building(root, "Sidewalk" + n, "WalkPlace" + n,
                                              layout.sidewalkParts[j], {20.0f * float(j), 0, 1200},
                                              true, sidewalkPlaces, sidewalkDecor, &label));
        }
        for (int j = 0; j < layout.environments; ++j)
            b.environments.emplace_back(SceneNode::Create("Environment" + std::to_string(j), root));

        pool = SceneNode::Create("PoolArea", root);
        pool->SetPosition({0, 0, 1300});
        auto* water = SceneNode::Create("Water", pool)->AddComponent<MeshRenderer>();
        water->materials = {Colour("Water", {0.1f, 0.5f, 0.9f, 1})};
        SceneNode* holder = SceneNode::Create("PoolPets", pool);
        for (int j = 0; j < 6; ++j) {
            SceneNode* pet = SceneNode::Create("PoolPet" + std::to_string(j), holder);
            pet->AddComponent<MeshRenderer>()->materials = {Colour("Duck", {1, 1, 0, 1})};
            b.poolPets.emplace_back(pet);
            // Made in the same loop as the pool pets, so the two lists have equal length and the
            // same index order.
            b.pets.emplace_back(SceneNode::Create("Pet" + std::to_string(j), root));
        }
        for (int j = 0; j < 4; ++j) {
            SceneNode* car = SceneNode::Create("Car" + std::to_string(j), root);
            car->AddComponent<MeshRenderer>()->materials = {Colour("Paint", {1, 0, 0, 1}),
                                                            Colour("Glass", {0, 0, 0, 1})};
            b.cars.emplace_back(car);
            b.placeCars.emplace_back(SceneNode::Create("CarPlace" + std::to_string(j), root));
        }
    }

    // The part `k` of house `j` (or of any building node).
    static SceneNode* Part(SceneNode* building, int k) {
        // Relies on the names Building gives: k runs from 0 to the number of bricks minus 1.
        return building->Find("Part" + std::to_string(k));
    }
    static MeshRenderer* Look(SceneNode* building, int k) {
        // The found node is used without a check, so the brick must exist.
        return Part(building, k)->GetComponent<MeshRenderer>();
    }
    // Works for a portal as well as for a place, as both are built with a child of this name.
    static SceneNode* Arrow(SceneNode* place) { return place->Find("Arrow"); }
};

}  // namespace mf::test
