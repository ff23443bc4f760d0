#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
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
    std::vector<Value> values;                    // Class
    PrimitiveType element = PrimitiveType::Null;  // Array
    std::int32_t length = 0;                      // Array
    std::size_t dataOffset = 0;                   // Array
};

// Records nest only through member values; real files nest two deep at most.

struct Records {
    std::span<const std::uint8_t> bytes;
    std::int32_t rootId = 0;
    std::size_t rootOffset = 0;                           // of the root id in the stream header
    std::unordered_map<std::int32_t, std::size_t> index;  // object id -> objects
    std::vector<Object> objects;
    std::vector<ClassInfo> classes;

    // The object of that id, or null.
    const Object* Find(std::int32_t id) const {
        const auto it = index.find(id);
        return it == index.end() ? nullptr : &objects[it->second];
    }
    const ClassInfo& ClassOf(const Object& o) const { return classes[o.classIndex]; }
};

// Every record up to the end-of-stream record; throws Failure for anything malformed.
Records ParseRecords(std::span<const std::uint8_t> bytes);

}  // namespace mf::nrbf
