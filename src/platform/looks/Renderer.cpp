/*
 * Gives a renderer private material copies on demand and remembers the copies themselves rather
 * than their slots.
 */
#include "platform/looks/Renderer.h"

#include <algorithm>

namespace mf {

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials = std::move(list);
    // Copies no slot holds any more are dropped.
    std::erase_if(instances_, [this](const std::shared_ptr<Material>& m) {
        return std::find(materials.begin(), materials.end(), m) == materials.end();
    });
}

std::shared_ptr<Material> Renderer::OwnMaterial(std::size_t slot) {
    if (slot >= materials.size() || !materials[slot]) return nullptr;
    // A reference, so that the clone replaces the shared material in the slot. Two slots with the
    // same shared material each get their own clone.
    std::shared_ptr<Material>& current = materials[slot];
    if (std::find(instances_.begin(), instances_.end(), current) != instances_.end())
        return current;
    current = current->Clone();
    instances_.push_back(current);
    return current;
}

}  // namespace mf
