#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/NrbfFormat.h"

// The first half of reading a save file: the stream's records, checked for form and turned into
// a table of objects by id. What the objects mean is the reader's business (NrbfReader.cpp).
// Internal to the save library.
namespace mf::nrbf {

// Thrown inside the save library only; ReadNrbf turns it into a SaveError.
struct Failure {
    std::size_t offset;
    std::string reason;
};

[[noreturn]] void Fail(std::size_t offset, std::string reason);

// Names from the file go into messages; keep them short and printable.
std::string Quote(std::string_view s);
const char* PrimitiveName(PrimitiveType t);
// Size in bytes of a fixed-size primitive, 0 for the variable-size and unknown ones.
std::size_t FixedSize(PrimitiveType t);

// The little-endian number in the `n` bytes (1, 2, 4 or 8) at `p`.
inline std::uint64_t LittleEndianBits(const std::uint8_t* p, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        // Fixed sizes, so that each copy is one load.
        std::uint64_t v = 0;
        switch (n) {
            case 1:
                return p[0];
            case 2:
                std::memcpy(&v, p, 2);
                return v;
            case 4:
                std::memcpy(&v, p, 4);
                return v;
            case 8:
                std::memcpy(&v, p, 8);
                return v;
            default:
                break;
        }
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{p[i]} << (8 * i);
    return v;
}

// One member of a class declaration.
struct Member {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
    std::string_view className;                     // SystemClass and Class
};

struct ClassInfo {
    std::string_view name;
    std::vector<Member> members;
};

enum class ValueKind { Primitive, Null, Reference };

struct Value {
    ValueKind kind = ValueKind::Null;
    std::size_t offset = 0;
    PrimitiveType primitive = PrimitiveType::Null;
    std::uint64_t bits = 0;  // fixed-size primitives
    std::int32_t ref = 0;
};

enum class ObjectKind { Class, Array, String };

struct Object {
    ObjectKind kind = ObjectKind::Class;
    std::int32_t id = 0;
    std::size_t offset = 0;
    std::size_t classIndex = 0;                   // Class
    std::size_t firstValue = 0;                   // Class: its member values in Records::values
    PrimitiveType element = PrimitiveType::Null;  // Array
    std::int32_t length = 0;                      // Array
    std::size_t dataOffset = 0;                   // Array
};

// Ids (of objects, of libraries) to a place, by open addressing: a file holds a few dozen
// objects, and a map node for each cost more than reading them.
class IdIndex {
public:
    static constexpr std::uint32_t NONE = ~std::uint32_t(0);

    // Adds `id` at `place`; false, and nothing changes, when the id is there already.
    bool Insert(std::int32_t id, std::uint32_t place);
    // The place of `id`, or NONE.
    std::uint32_t Find(std::int32_t id) const {
        if (slots_.empty()) return NONE;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(id) & mask;; i = (i + 1) & mask) {
            if (slots_[i].place == NONE) return NONE;
            if (slots_[i].id == id) return slots_[i].place;
        }
    }

private:
    struct Slot {
        std::int32_t id = 0;
        std::uint32_t place = NONE;  // NONE: empty
    };
    static std::size_t Hash(std::int32_t id) {
        return std::size_t(std::uint32_t(id) * 0x9e3779b1u) >> 7;
    }
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Records nest only through member values; real files nest two deep at most.

struct Records {
    std::span<const std::uint8_t> bytes;
    std::int32_t rootId = 0;
    std::size_t rootOffset = 0;  // of the root id in the stream header
    IdIndex index;               // object id -> objects
    std::vector<Object> objects;
    std::vector<ClassInfo> classes;
    std::vector<Value> values;  // of every class object, each object's together in member order

    // The object of that id, or null.
    const Object* Find(std::int32_t id) const {
        const std::uint32_t at = index.Find(id);
        return at == IdIndex::NONE ? nullptr : &objects[at];
    }
    const ClassInfo& ClassOf(const Object& o) const { return classes[o.classIndex]; }
    // Member `i` of a class object.
    const Value& ValueOf(const Object& o, std::size_t i) const { return values[o.firstValue + i]; }
};

// Every record up to the end-of-stream record; throws Failure for anything malformed.
Records ParseRecords(std::span<const std::uint8_t> bytes);

}  // namespace mf::nrbf
