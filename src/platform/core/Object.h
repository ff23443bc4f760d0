#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace mf {

// Base of everything a handle can point at: scene nodes and components.
// Each live object owns a slot in one table; a handle stores the slot and its generation, so a
// handle to a destroyed object reads as none instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t HandleIndex() const { return index_; }
    std::uint32_t HandleGeneration() const { return generation_; }

private:
    std::uint32_t index_;
    std::uint32_t generation_;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Every object's slot (core/Object.cpp); slot 0 stays empty so that a zero index means
// "none". Single-threaded, like the frame loop. Read inline: every handle reads it.
extern std::vector<ObjectSlot> objectSlots;

inline Object* LookupObject(std::uint32_t index, std::uint32_t generation) {
    if (index >= objectSlots.size()) return nullptr;
    const ObjectSlot& slot = objectSlots[index];
    return slot.generation == generation ? slot.object : nullptr;
}
std::size_t LiveObjectCount();
}  // namespace detail

// A reference to a node or component that reads as none once its target is destroyed.
// Hold these in fields, statics and lists; hold raw pointers only for the span of one call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            index_ = target->HandleIndex();
            generation_ = target->HandleGeneration();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (index_ == 0) return nullptr;
        return static_cast<T*>(detail::LookupObject(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two handles are equal when they name the same live object, or are both none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace mf
