/*
 * Turns the bytes of a save file into a Save in two passes. ParseRecords first lists the stream's
 * objects, classes and values without following references; Resolver then starts at the root id
 * and goes from the Save to its lists and from each list to its element array, checking ids,
 * classes and declared types on the way. Parsing must be finished first, because a reference may
 * name an object that comes later in the file. Refusals are thrown as a Failure with a byte
 * offset, which ReadNrbf turns into a SaveError.
 */
#include "game/save/NrbfReader.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/NrbfFormat.h"
#include "game/save/NrbfRecords.h"

namespace mf {

namespace {

using namespace nrbf;

std::string DeclaredAs(const Member& m) {
    switch (m.type) {
        case BinaryType::Primitive:
            return PrimitiveName(m.primitive);
        case BinaryType::PrimitiveArray:
            return std::string("array of ") + PrimitiveName(m.primitive);
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return "class " + Quote(m.className);
        case BinaryType::String:
            return "string";
        case BinaryType::Object:
            return "object";
        case BinaryType::ObjectArray:
            return "object array";
        case BinaryType::StringArray:
            return "string array";
    }
    return "unknown";
}

// The list members the reader needs, in the order a list declares them.
constexpr std::array<std::string_view, 3> LIST_MEMBERS = {LIST_ITEMS, LIST_SIZE, LIST_VERSION};
// Reordering this without LIST_MEMBERS could swap _size and _version; both are Int32, so the type
// check would not notice.
enum ListMember : std::size_t { ITEMS, SIZE, VERSION };  // places in LIST_MEMBERS

// Decodes one little-endian array element at p. There is no bounds check: the full width (1, 4 or
// 8 bytes) must lie inside the file, which the parser has checked for the whole array.
template <class T>
T Element(const std::uint8_t* p) {
    if constexpr (std::is_same_v<T, bool>) {
        return *p != 0;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndianBits(p, 4)));
    } else {
        // Ticks -1 marks a value beyond the year 9999; the caller refuses it.
        return DateTime::FromBinary(LittleEndianBits(p, 8)).value_or(DateTime{-1});
    }
}

// From the table of objects to the Save record: the root must be a Save, its members have the
// types of the record, each list refers to an array of its element type. Messages are built only
// when something is wrong, to keep reading cheap.
class Resolver {
public:
    explicit Resolver(const Records& records) : r_(records) {}

    // Checks the root and fills the Save from the SAVE_MEMBERS table. The first problem throws, so
    // a half-filled Save never leaves this method.
    Save Run() {
        const Object* root = r_.Find(r_.rootId);
        if (!root) {
            Fail(r_.rootOffset, "root object " + std::to_string(r_.rootId) + " is not in the file");
        }
        // The kind is tested first because only class objects have a class to look up; a string or
        // an array with the root id must not reach ClassOf.
        if (root->kind != ObjectKind::Class || r_.ClassOf(*root).name != SAVE_CLASS) {
            Fail(root->offset,
                 "root object " + std::to_string(r_.rootId) + " is not of class 'Save'");
        }
        // Set before any list is read: List compares references with it to find a list or an array
        // that points back to the Save.
        saveId_ = root->id;

        std::array<std::string_view, SAVE_MEMBERS.size()> names;
        for (std::size_t i = 0; i < names.size(); ++i) names[i] = SAVE_MEMBERS[i].name;
        const auto at = Locate(r_.ClassOf(*root), names);
        Save save;
        // Each table entry holds a pointer to a Save field; visit unpacks it, and the field's type
        // picks the ReadMember overload. A new field type needs an overload of its own.
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::visit([&](auto field) { ReadMember(*root, at[i], names[i], save.*field); },
                       SAVE_MEMBERS[i].field);
        }
        return save;
    }

private:
    // Who declares a member, for messages: the Save or one list object.
    struct Owner {
        // Zero is free for this use because the parser refuses object id 0.
        std::int32_t listId = 0;  // 0: the Save
        std::string Text() const {
            return listId == 0 ? std::string("Save") : "list object " + std::to_string(listId);
        }
    };
    static constexpr std::uint32_t NOT_DECLARED = ~std::uint32_t(0);
    static constexpr std::uint32_t DECLARED_TWICE = NOT_DECLARED - 1;

    // Where each of `names` is declared among the members of `info`, in one pass over them:
    // its index, NOT_DECLARED or DECLARED_TWICE. Files list the members in our order, so the
    // name after the last one found is tried first.
    template <std::size_t N>
    static std::array<std::uint32_t, N> Locate(const ClassInfo& info,
                                               const std::array<std::string_view, N>& names) {
        std::array<std::uint32_t, N> at;
        at.fill(NOT_DECLARED);
        std::size_t next = 0;
        // Example with LIST_MEMBERS and a class that declares _size first: next is 0 and _items
        // does not match, the search finds place 1, and next becomes 2, so a following _version
        // matches at once.
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const std::string_view name = info.members[i].name;
            std::size_t j = next;
            if (j >= N || names[j] != name)
                j = std::size_t(std::find(names.begin(), names.end(), name) - names.begin());
            // Members that nobody asked for are passed over and leave next as it was, so they do
            // not upset the guess for the member after them.
            if (j == N) continue;
            // A third declaration stays DECLARED_TWICE, because the entry no longer holds
            // NOT_DECLARED.
            at[j] = at[j] == NOT_DECLARED ? std::uint32_t(i) : DECLARED_TWICE;
            next = j + 1;
        }
        return at;
    }

    // The index of a located member, which must be declared exactly once.
    static std::size_t Declared(const Object& o, std::uint32_t at, std::string_view name,
                                Owner owner) {
        if (at == DECLARED_TWICE) {
            Fail(o.offset, owner.Text() + " declares member " + Quote(name) + " twice");
        }
        if (at == NOT_DECLARED) Fail(o.offset, owner.Text() + " has no member " + Quote(name));
        return at;
    }

    // Returns the raw bits of a member declared as exactly this type; an Int16 does not pass for
    // an Int32. Checking the declaration is enough, since the parser reads members declared
    // primitive as plain values, never as nulls or references.
    std::uint64_t Primitive(const Object& o, std::uint32_t at, std::string_view name,
                            PrimitiveType type, Owner owner) const {
        const std::size_t i = Declared(o, at, name, owner);
        const nrbf::Member& m = r_.ClassOf(o).members[i];
        if (m.type != BinaryType::Primitive || m.primitive != type) {
            Fail(o.offset, owner.Text() + " member " + Quote(name) + " is declared as " +
                               DeclaredAs(m) + ", expected " + PrimitiveName(type));
        }
        return r_.ValueOf(o, i).bits;
    }

    void ReadMember(const Object& root, std::uint32_t at, std::string_view name,
                    std::int32_t& out) const {
        out = static_cast<std::int32_t>(Primitive(root, at, name, PrimitiveType::Int32, {}));
    }
    void ReadMember(const Object& root, std::uint32_t at, std::string_view name, bool& out) const {
        out = Primitive(root, at, name, PrimitiveType::Boolean, {}) != 0;
    }
    // A null becomes an empty optional, which stays distinct from a list that exists but has no
    // elements. A member missing from the class altogether is refused by Declared.
    template <class T>
    void ReadMember(const Object& root, std::uint32_t at, std::string_view name,
                    std::optional<SaveList<T>>& out) const {
        const std::size_t i = Declared(root, at, name, {});
        const nrbf::Member& m = r_.ClassOf(root).members[i];
        if (m.type != BinaryType::SystemClass && m.type != BinaryType::Class) {
            Fail(root.offset, "Save member " + Quote(name) + " is declared as " + DeclaredAs(m) +
                                  ", expected a list");
        }
        // The value needs its own test: a member declared as a class can still be given a typed
        // primitive in the stream.
        const Value& v = r_.ValueOf(root, i);
        if (v.kind == ValueKind::Null) {
            out.reset();
        } else if (v.kind == ValueKind::Reference) {
            out = List<T>(v, name);
        } else {
            Fail(v.offset, "Save member " + Quote(name) + " holds a plain value, expected a list");
        }
    }

    // Follows the reference to the list object, then its _items reference to the array, and copies
    // the elements out. Two lists may share one array; each gets its own copy.
    template <class T>
    SaveList<T> List(const Value& v, std::string_view member) const {
        using Traits = ListTraits<T>;
        const auto what = [&] { return "member " + Quote(member); };
        const Object* found = r_.Find(v.ref);
        if (!found) {
            Fail(v.offset, what() + " refers to object " + std::to_string(v.ref) +
                               ", which is not in the file");
        }
        if (v.ref == saveId_) {
            Fail(v.offset,
                 "reference cycle: " + what() + " refers back to object " + std::to_string(v.ref));
        }
        const Object& list = *found;
        const auto expected = [] {
            return std::string("a list of ") + PrimitiveName(Traits::ELEMENT);
        };
        if (list.kind != ObjectKind::Class) {
            Fail(v.offset, what() + " refers to object " + std::to_string(list.id) +
                               ", which is not a class object; expected " + expected());
        }
        // The element type must match; the runtime version in the name may differ.
        const std::string_view className = r_.ClassOf(list).name;
        // The element name must be followed by a comma, as in "System.Int32, mscorlib", so that a
        // longer type name does not match. The length test before it keeps the index inside the
        // string.
        constexpr std::string_view LIST_PREFIX = "System.Collections.Generic.List`1[[";
        const bool isList =
            className.starts_with(LIST_PREFIX) &&
            className.substr(LIST_PREFIX.size()).starts_with(Traits::ELEMENT_NAME) &&
            className.size() > LIST_PREFIX.size() + Traits::ELEMENT_NAME.size() &&
            className[LIST_PREFIX.size() + Traits::ELEMENT_NAME.size()] == ',' &&
            className.ends_with("]]");
        if (!isList) {
            Fail(list.offset,
                 what() + " holds class " + Quote(className) + ", expected " + expected());
        }

        const Owner owner{list.id};
        const auto at = Locate(r_.ClassOf(list), LIST_MEMBERS);
        const auto size = static_cast<std::int32_t>(
            Primitive(list, at[SIZE], LIST_SIZE, PrimitiveType::Int32, owner));
        const auto version = static_cast<std::int32_t>(
            Primitive(list, at[VERSION], LIST_VERSION, PrimitiveType::Int32, owner));

        const std::size_t itemsIndex = Declared(list, at[ITEMS], LIST_ITEMS, owner);
        // In the second form below, the exact length leaves room for nothing but the brackets:
        // System.DateTime has 15 characters, so the class name must have 17.
        const nrbf::Member& items = r_.ClassOf(list).members[itemsIndex];
        // A primitive array of the element type, or (as the reference writer declares date-time
        // arrays) a system class named after the array type.
        const bool declaredOk =
            (items.type == BinaryType::PrimitiveArray && items.primitive == Traits::ELEMENT) ||
            (items.type == BinaryType::SystemClass &&
             items.className.size() == Traits::ELEMENT_NAME.size() + 2 &&
             items.className.starts_with(Traits::ELEMENT_NAME) && items.className.ends_with("[]"));
        if (!declaredOk) {
            Fail(list.offset, owner.Text() + " declares _items as " + DeclaredAs(items) +
                                  ", expected an array of " + PrimitiveName(Traits::ELEMENT));
        }
        const Value& itemsValue = r_.ValueOf(list, itemsIndex);
        // Unlike the list itself, the array may not be null: an empty list still needs one, which
        // may have length 0.
        if (itemsValue.kind != ValueKind::Reference) {
            Fail(itemsValue.offset, owner.Text() + " has no element array");
        }
        const Object* arrayFound = r_.Find(itemsValue.ref);
        if (!arrayFound) {
            Fail(itemsValue.offset, owner.Text() + " _items refers to object " +
                                        std::to_string(itemsValue.ref) +
                                        ", which is not in the file");
        }
        if (itemsValue.ref == saveId_ || itemsValue.ref == list.id) {
            Fail(itemsValue.offset, "reference cycle: " + owner.Text() +
                                        " _items refers back to object " +
                                        std::to_string(itemsValue.ref));
        }
        const Object& array = *arrayFound;
        if (array.kind != ObjectKind::Array) {
            Fail(itemsValue.offset, owner.Text() + " _items refers to object " +
                                        std::to_string(array.id) + ", which is not an array");
        }
        // The list's declaration and the array's own record are separate, so both are checked. The
        // loop below steps by the width of T and could run past the data if the array held a
        // narrower type.
        if (array.element != Traits::ELEMENT) {
            Fail(array.offset, "array " + std::to_string(array.id) + " holds " +
                                   PrimitiveName(array.element) + ", expected " +
                                   PrimitiveName(Traits::ELEMENT) + " for " + what());
        }
        // The array is the list's capacity: with a length of 4, a _size of 3 or 4 is accepted and
        // 5 is refused.
        if (size < 0 || size > array.length) {
            Fail(list.offset, owner.Text() + " has _size " + std::to_string(size) +
                                  " but its array holds " + std::to_string(array.length));
        }

        // The whole array is kept, stale entries included, so that writing it again gives the
        // same bytes. Its length was checked against the file when it was parsed.
        const std::size_t width = FixedSize(Traits::ELEMENT);
        std::vector<T> storage(static_cast<std::size_t>(array.length));
        for (std::size_t i = 0; i < storage.size(); ++i) {
            const std::size_t at = array.dataOffset + i * width;
            const T value = Element<T>(r_.bytes.data() + at);
            if constexpr (std::is_same_v<T, DateTime>) {
                if (value.ticks < 0) Fail(at, "date-time beyond the year 9999");
            }
            storage[i] = value;
        }
        // The size is passed separately because storage.size() is the capacity, not the number of
        // live entries.
        return SaveList<T>::FromStorage(std::move(storage), size, version);
    }

    const Records& r_;
    std::int32_t saveId_ = 0;
};

}  // namespace

// The parsed records refer to `bytes` while the Save is built, so the buffer must stay unchanged
// during the call.
SaveResult<Save> ReadNrbf(std::span<const std::uint8_t> bytes) {
    try {
        const Records records = ParseRecords(bytes);
        return Resolver(records).Run();
    } catch (const Failure& f) {
        return SaveError{f.offset, f.reason};
    } catch (const std::bad_alloc&) {
        return SaveError{0, "out of memory while reading", true};
    }
}

}  // namespace mf
