#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

namespace mf {

// Everything the engine knows about one component type, gathered once.
class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    FieldList fields;
    // Which per-frame hooks the type overrides, so that only those are called.
    bool hasFixedUpdate = false;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    // Which contact hooks it overrides, so that contacts reach only those components.
    bool hasContactEnter = false;
    bool hasContactStay = false;
    bool hasContactExit = false;
    // Is it a collider (physics/Collider.h)? The physics world asks of every component of a
    // node that moved; a flag spares it a dynamic_cast.
    bool isCollider = false;
    // Does `Component* c` hold a component of this type (or a type derived from it)?
    std::function<bool(const Component*)> isInstance;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    // Registers T once (by its MF_COMPONENT name) and returns its description.
    template <class T>
    const ComponentType& Ensure() {
        static const ComponentType* cached = nullptr;
        if (cached) return *cached;
        if (const ComponentType* found = Find(std::string_view(T::TYPE_NAME))) {
            cached = found;
            return *found;
        }
        auto type = std::make_unique<ComponentType>();
        type->name = T::TYPE_NAME;
        type->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            type->create = [] { return std::make_unique<T>(); };
        if constexpr (requires(FieldList& f) { T::Describe(f); }) T::Describe(type->fields);
        type->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        type->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        type->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        using ContactHook = void (Component::*)(Collider&);
        type->hasContactEnter = !std::is_same_v<decltype(&T::OnContactEnter), ContactHook>;
        type->hasContactStay = !std::is_same_v<decltype(&T::OnContactStay), ContactHook>;
        type->hasContactExit = !std::is_same_v<decltype(&T::OnContactExit), ContactHook>;
        type->isCollider = std::is_base_of_v<Collider, T>;
        type->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        cached = Add(std::move(type));
        return *cached;
    }

    const ComponentType* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<ComponentType>>& Types() const { return types_; }

private:
    const ComponentType* Add(std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, const ComponentType*> byName_;
};

// Registers the engine's own component types (colliders, looks, interface, ...).
void RegisterEngineComponents();

class Engine;
// Adds the engine's own systems (physics, animation, particles, ...) to a new engine.
void InstallEngineSystems(Engine& engine);

}  // namespace mf
