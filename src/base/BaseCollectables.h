#pragma once

#include <memory>
#include <vector>

#include "game/save/SaveList.h"
#include "platform/core/Object.h"

namespace mf {

class Material;
class SceneNode;

// Pets, pool pets and cars of the base. They are not built with bricks but obtained through
// offers; the base only shows what the player owns (the game manager's ownership lists, one
// flag per item, same index as the base's arrays), gives a car not yet owned the ghost
// material beside its offer place, and keeps the pool area in the ghost material until the base
// has two completed houses. The base (PlayerBase) holds the arrays and the kept materials and
// calls these at its start-up, when it opens places, and when the HUD grants an item.
//
// Indices outside an array, missing nodes and missing renderers are skipped.
class BaseCollectables {
public:
    using MaterialList = std::vector<std::shared_ptr<Material>>;
    using Nodes = std::vector<Ref<SceneNode>>;

    // The pool area keeps the ghost material while the upgrade level is at most this.
    static constexpr int POOL_LOCKED_UPTO = 1;

    // Shows items[j] exactly when owned[j] (an item beyond the list is not owned).
    static void ShowOwned(const Nodes& items, const SaveList<bool>& owned);
    // Shows items[index] (a pet or pool pet just obtained).
    static void ShowItem(const Nodes& items, int index);

    // The start-up of the cars: returns each car's own materials (the mesh renderer on the
    // car's own node; empty for a car without one), hides the offer place of each owned car,
    // and gives every slot of a car not owned `previewMat`.
    static std::vector<MaterialList> DressCars(const Nodes& cars, const Nodes& placeCars,
                                               const SaveList<bool>& owned,
                                               const std::shared_ptr<Material>& previewMat);
    // A car just obtained: shown, its offer place hidden, and each slot of its renderer given
    // back the material of the same slot of `carMats[index]`, as far as both reach.
    static void ShowCar(const Nodes& cars, const Nodes& placeCars,
                        const std::vector<MaterialList>& carMats, int index);

    // Everything below the grandparent of the first pool pet, or null.
    static SceneNode* PoolArea(const Nodes& poolPets);
    static bool PoolLocked(int upgradeLevel) { return upgradeLevel <= POOL_LOCKED_UPTO; }
    // The pool lock at start-up: while PoolLocked(upgradeLevel), every mesh renderer of the
    // pool area (hidden ones too, so that the order is the same when it is unlocked) gives its
    // materials to the returned list and wears `previewMat` in every slot. Empty otherwise.
    static std::vector<MaterialList> LockPool(const Nodes& poolPets, int upgradeLevel,
                                              const std::shared_ptr<Material>& previewMat);
    // Once the upgrade level is above the lock: every mesh renderer of the pool area, in the
    // same order, gets back its kept materials slot by slot, as far as both lists reach.
    static void UnlockPool(const Nodes& poolPets, int upgradeLevel,
                           const std::vector<MaterialList>& petsPoolMats);
};

}  // namespace mf
