/*
 * Shows the collectables a player owns and swaps materials between an item's own and the ghost
 * look. The class keeps no state: DressCars and LockPool return the materials they replace, and
 * the caller must hand those lists back to ShowCar and UnlockPool. Both lists are matched by
 * position, so the arrays and the renderer order must stay the same between the two calls.
 */
#include "base/BaseCollectables.h"

#include <algorithm>

#include "platform/core/SceneNode.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"

namespace mf {
namespace {

SceneNode* At(const BaseCollectables::Nodes& nodes, int index) {
    if (index < 0 || std::size_t(index) >= nodes.size()) return nullptr;
    return nodes[std::size_t(index)].get();
}

void SetActive(SceneNode* node, bool active) {
    if (node) node->SetActive(active);
}

// Every slot of `renderer` takes the material of the same slot of `own`, as far as both reach.
void GiveBack(MeshRenderer& renderer, const BaseCollectables::MaterialList& own) {
    // Works on a copy and hands it over whole through SetMaterials. If the renderer has three
    // slots and `own` two, slots 0 and 1 are restored and slot 2 keeps what it wears.
    BaseCollectables::MaterialList list = renderer.materials;
    const std::size_t n = std::min(list.size(), own.size());
    for (std::size_t slot = 0; slot < n; ++slot) list[slot] = own[slot];
    renderer.SetMaterials(std::move(list));
}

void Ghost(MeshRenderer& renderer, const std::shared_ptr<Material>& previewMat) {
    renderer.SetMaterials(BaseCollectables::MaterialList(renderer.materials.size(), previewMat));
}

}  // namespace

void BaseCollectables::ShowOwned(const Nodes& items, const SaveList<bool>& owned) {
    for (std::size_t j = 0; j < items.size(); ++j) SetActive(items[j].get(), owned[int(j)]);
}

void BaseCollectables::ShowItem(const Nodes& items, int index) {
    SetActive(At(items, index), true);
}

std::vector<BaseCollectables::MaterialList> BaseCollectables::DressCars(
    const Nodes& cars, const Nodes& placeCars, const SaveList<bool>& owned,
    const std::shared_ptr<Material>& previewMat) {
    std::vector<MaterialList> carMats;
    for (std::size_t j = 0; j < cars.size(); ++j) {
        SceneNode* car = cars[j].get();
        MeshRenderer* renderer = car ? car->GetComponent<MeshRenderer>() : nullptr;
        // Read before Ghost replaces the materials. A car without a renderer still adds an empty
        // list, so that carMats[j] belongs to cars[j].
        carMats.push_back(renderer ? renderer->materials : MaterialList{});
        if (owned[int(j)])
            SetActive(At(placeCars, int(j)), false);
        else if (renderer)
            Ghost(*renderer, previewMat);
    }
    return carMats;
}

void BaseCollectables::ShowCar(const Nodes& cars, const Nodes& placeCars,
                               const std::vector<MaterialList>& carMats, int index) {
    SceneNode* car = At(cars, index);
    if (!car) return;
    car->SetActive(true);
    SetActive(At(placeCars, index), false);
    MeshRenderer* renderer = car->GetComponent<MeshRenderer>();
    // The kept list may be shorter than the car array; the car is then shown with the materials it
    // has.
    if (renderer && std::size_t(index) < carMats.size())
        GiveBack(*renderer, carMats[std::size_t(index)]);
}

SceneNode* BaseCollectables::PoolArea(const Nodes& poolPets) {
    SceneNode* first = At(poolPets, 0);
    SceneNode* parent = first ? first->Parent() : nullptr;
    return parent ? parent->Parent() : nullptr;
}

std::vector<BaseCollectables::MaterialList> BaseCollectables::LockPool(
    const Nodes& poolPets, int upgradeLevel, const std::shared_ptr<Material>& previewMat) {
    std::vector<MaterialList> kept;
    SceneNode* area = PoolArea(poolPets);
    // With the limit at 1, levels 0 and 1 lock the pool, and level 2 leaves it untouched and
    // returns an empty list.
    if (!area || !PoolLocked(upgradeLevel)) return kept;
    for (MeshRenderer* renderer : area->GetComponentsInChildren<MeshRenderer>(true)) {
        kept.push_back(renderer->materials);
        Ghost(*renderer, previewMat);
    }
    return kept;
}

void BaseCollectables::UnlockPool(const Nodes& poolPets, int upgradeLevel,
                                  const std::vector<MaterialList>& petsPoolMats) {
    SceneNode* area = PoolArea(poolPets);
    // An empty list means that LockPool ghosted nothing, for instance because the pool was already
    // open at start-up, so there is nothing to give back.
    if (!area || PoolLocked(upgradeLevel) || petsPoolMats.empty()) return;
    // Hidden renderers are included, as in LockPool; leaving them out would shift the positions
    // and give renderers each other's materials.
    const std::vector<MeshRenderer*> renderers = area->GetComponentsInChildren<MeshRenderer>(true);
    const std::size_t n = std::min(renderers.size(), petsPoolMats.size());
    for (std::size_t i = 0; i < n; ++i) GiveBack(*renderers[i], petsPoolMats[i]);
}

}  // namespace mf
