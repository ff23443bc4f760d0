/*
 * Keeps one process-wide table that owns the component descriptions and finds them by name, giving
 * null for an unknown one.
 */
#include "platform/core/ComponentRegistry.h"

namespace mf {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    // Taken before the move below empties `type`; it stays valid as `types_` grows, since only the
    // owning pointers move.
    const ComponentType* added = type.get();
    byName_[type->name] = added;
    types_.push_back(std::move(type));
    return added;
}

}  // namespace mf
