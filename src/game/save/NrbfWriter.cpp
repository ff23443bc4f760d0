#include "game/save/NrbfWriter.h"

#include <array>
#include <string_view>
#include <variant>

#include "game/save/NrbfFormat.h"

namespace mf {

namespace {

using namespace nrbf;

class Sink {
public:
    explicit Sink(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void Record(RecordType t) { U8(static_cast<std::uint8_t>(t)); }
    void I32(std::int32_t v) { U64Bytes(static_cast<std::uint32_t>(v), 4); }
    void U64(std::uint64_t v) { U64Bytes(v, 8); }
    // Length-prefixed string: UTF-8 byte count as a 7-bit variable-length number.
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void Bytes(const std::vector<std::uint8_t>& bytes) {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }

private:
    void U64Bytes(std::uint64_t v, int count) {
        for (int i = 0; i < count; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    std::vector<std::uint8_t>& out_;
};

constexpr std::int32_t SAVE_ID = 1;
constexpr std::int32_t LIBRARY_ID = 2;

// Everything before the Save record's values never changes: stream header, library and the
// class declaration of Save.
const std::vector<std::uint8_t>& Prologue() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        Sink s(out);
        s.Record(RecordType::SerializedStreamHeader);
        s.I32(SAVE_ID);  // root
        s.I32(-1);       // header id
        s.I32(1);        // major version
        s.I32(0);        // minor version
        s.Record(RecordType::BinaryLibrary);
        s.I32(LIBRARY_ID);
        s.String(LIBRARY_NAME);
        s.Record(RecordType::ClassWithMembersAndTypes);
        s.I32(SAVE_ID);
        s.String(SAVE_CLASS);
        s.I32(static_cast<std::int32_t>(SAVE_MEMBERS.size()));
        for (const SaveMember& m : SAVE_MEMBERS) s.String(m.name);
        for (const SaveMember& m : SAVE_MEMBERS) {
            const bool primitive = m.field.index() < 2;
            s.U8(static_cast<std::uint8_t>(primitive ? BinaryType::Primitive
                                                     : BinaryType::SystemClass));
        }
        for (const SaveMember& m : SAVE_MEMBERS) {
            std::visit(
                [&](auto field) {
                    using F = std::remove_cvref_t<decltype(std::declval<Save&>().*field)>;
                    if constexpr (std::is_same_v<F, std::int32_t>) {
                        s.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
                    } else if constexpr (std::is_same_v<F, bool>) {
                        s.U8(static_cast<std::uint8_t>(PrimitiveType::Boolean));
                    } else {
                        s.String(ListTraits<typename F::value_type::value_type>::CLASS);
                    }
                },
                m.field);
        }
        s.I32(LIBRARY_ID);
        return out;
    }();
    return bytes;
}

// Which of the three list kinds; indexes the per-kind bookkeeping below.
template <class T>
constexpr int KindOf() {
    if constexpr (std::is_same_v<T, bool>) return 0;
    if constexpr (std::is_same_v<T, std::int32_t>) return 1;
    return 2;
}

// The declaration of a list class after its object id, written with the first list of a kind.
template <class T>
const std::vector<std::uint8_t>& ListDeclaration() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        Sink s(out);
        s.String(ListTraits<T>::CLASS);
        s.I32(3);
        s.String(LIST_ITEMS);
        s.String(LIST_SIZE);
        s.String(LIST_VERSION);
        // The reference writer declares the date-time array as a system class by name and
        // the others as primitive arrays; readers accept both, files carry this form.
        if constexpr (std::is_same_v<T, DateTime>) {
            s.U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
        } else {
            s.U8(static_cast<std::uint8_t>(BinaryType::PrimitiveArray));
        }
        s.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
        s.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
        if constexpr (std::is_same_v<T, DateTime>) {
            s.String(DATE_ARRAY_CLASS);
        } else {
            s.U8(static_cast<std::uint8_t>(ListTraits<T>::ELEMENT));
        }
        s.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
        s.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
        return out;
    }();
    return bytes;
}

void Element(Sink& s, bool v) {
    s.U8(v ? 1 : 0);
}
void Element(Sink& s, std::int32_t v) {
    s.I32(v);
}
void Element(Sink& s, DateTime v) {
    s.U64(v.ToBinary());
}

using ListPtr =
    std::variant<const SaveList<bool>*, const SaveList<std::int32_t>*, const SaveList<DateTime>*>;

struct PendingArray {
    std::int32_t id = 0;
    ListPtr list;  // an empty array when the list's capacity is 0
};

// Object ids and queued arrays, in the order the reference writer hands them out.
struct Numbering {
    std::int32_t nextId = LIBRARY_ID + 1;
    std::array<std::int32_t, 3> firstListId{};
    std::array<std::int32_t, 3> emptyArrayId{};
    std::int32_t lastArrayId = 0;
    std::array<PendingArray, SAVE_MEMBERS.size()> arrays{};
    std::size_t arrayCount = 0;
};

template <class T>
void WriteList(Sink& s, Numbering& n, std::int32_t listId, const SaveList<T>& list) {
    constexpr int kind = KindOf<T>();
    std::int32_t arrayId = 0;
    if (list.Capacity() == 0) {
        // Every list without capacity shares the one empty array of its element type.
        if (n.emptyArrayId[kind] == 0) {
            n.emptyArrayId[kind] = n.nextId++;
            n.arrays[n.arrayCount++] = {n.emptyArrayId[kind], &list};
        } else if (n.lastArrayId != n.emptyArrayId[kind]) {
            // The reference writer uses up an id when it refers again to an array it has
            // already numbered, unless it referred to that same array just before.
            ++n.nextId;
        }
        arrayId = n.emptyArrayId[kind];
    } else {
        arrayId = n.nextId++;
        n.arrays[n.arrayCount++] = {arrayId, &list};
    }
    n.lastArrayId = arrayId;

    if (n.firstListId[kind] == 0) {
        n.firstListId[kind] = listId;
        s.Record(RecordType::SystemClassWithMembersAndTypes);
        s.I32(listId);
        s.Bytes(ListDeclaration<T>());
    } else {
        s.Record(RecordType::ClassWithId);
        s.I32(listId);
        s.I32(n.firstListId[kind]);
    }
    s.Record(RecordType::MemberReference);
    s.I32(arrayId);
    s.I32(list.Count());
    s.I32(list.Version());
}

template <class T>
void WriteArray(Sink& s, std::int32_t id, const SaveList<T>& list) {
    s.Record(RecordType::ArraySinglePrimitive);
    s.I32(id);
    s.I32(list.Capacity());
    s.U8(static_cast<std::uint8_t>(ListTraits<T>::ELEMENT));
    for (const T& v : list.Storage()) Element(s, v);
}

}  // namespace

void WriteNrbf(const Save& save, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(4096);
    Sink s(out);
    s.Bytes(Prologue());

    // Lists are numbered in member order as the Save record refers to them.
    Numbering n;
    std::array<std::int32_t, SAVE_MEMBERS.size()> listIds{};
    for (std::size_t i = 0; i < SAVE_MEMBERS.size(); ++i) {
        std::visit(
            [&](auto field) {
                const auto& value = save.*field;
                using F = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<F, std::int32_t>) {
                    s.I32(value);
                } else if constexpr (std::is_same_v<F, bool>) {
                    s.U8(value ? 1 : 0);
                } else if (value) {
                    listIds[i] = n.nextId++;
                    s.Record(RecordType::MemberReference);
                    s.I32(listIds[i]);
                } else {
                    s.Record(RecordType::ObjectNull);
                }
            },
            SAVE_MEMBERS[i].field);
    }

    for (std::size_t i = 0; i < SAVE_MEMBERS.size(); ++i) {
        if (listIds[i] == 0) continue;
        std::visit(
            [&](auto field) {
                const auto& value = save.*field;
                using F = std::remove_cvref_t<decltype(value)>;
                if constexpr (!std::is_same_v<F, std::int32_t> && !std::is_same_v<F, bool>) {
                    WriteList(s, n, listIds[i], *value);
                }
            },
            SAVE_MEMBERS[i].field);
    }

    for (std::size_t i = 0; i < n.arrayCount; ++i) {
        const PendingArray& a = n.arrays[i];
        std::visit([&](auto list) { WriteArray(s, a.id, *list); }, a.list);
    }
    s.Record(RecordType::MessageEnd);
}

std::vector<std::uint8_t> WriteNrbf(const Save& save) {
    std::vector<std::uint8_t> out;
    WriteNrbf(save, out);
    return out;
}

}  // namespace mf
