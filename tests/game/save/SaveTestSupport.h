#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/NrbfFormat.h"
#include "game/save/Save.h"

namespace mf::test {

// The files written by the reference runtime, each with the JSON of its values.
inline const std::array<std::string, 6> FIXTURES = {
    "new_game",   "completed_lists", "capacity_gt_size",
    "long_lists", "all_null_lists",  "negative_and_extremes",
};

inline std::string FixturePath(const std::string& name) {
    return std::string(MF_TEST_FIXTURES) + "/save/" + name;
}

inline std::vector<std::uint8_t> ReadBinary(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Assembles MS-NRBF streams by hand, for shapes the reference writer never produces.
class Stream {
public:
    Stream& U8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    Stream& Record(nrbf::RecordType t) { return U8(static_cast<std::uint8_t>(t)); }
    Stream& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Stream& Str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }

    Stream& Header(std::int32_t root) {
        return Record(nrbf::RecordType::SerializedStreamHeader).I32(root).I32(-1).I32(1).I32(0);
    }
    Stream& Library(std::int32_t id) {
        return Record(nrbf::RecordType::BinaryLibrary).I32(id).Str(nrbf::LIBRARY_NAME);
    }
    Stream& End() { return Record(nrbf::RecordType::MessageEnd); }

    Stream& Ref(std::int32_t id) { return Record(nrbf::RecordType::MemberReference).I32(id); }
    Stream& Null() { return Record(nrbf::RecordType::ObjectNull); }

    // The declaration of a list class (after record type and id), as the reference writer
    // gives it, or with the date-time array declared as a primitive array.
    template <class T>
    Stream& ListDeclaration(bool dateAsPrimitiveArray = false) {
        Str(nrbf::ListTraits<T>::CLASS).I32(3).Str("_items").Str("_size").Str("_version");
        const bool asClass = std::is_same_v<T, DateTime> && !dateAsPrimitiveArray;
        U8(asClass ? 3 : 7).U8(0).U8(0);
        if (asClass) {
            Str(nrbf::DATE_ARRAY_CLASS);
        } else {
            U8(static_cast<std::uint8_t>(nrbf::ListTraits<T>::ELEMENT));
        }
        return U8(8).U8(8);
    }
    // A list with its own declaration: SystemClassWithMembersAndTypes. The three values follow.
    template <class T>
    Stream& List(std::int32_t id, std::int32_t items, std::int32_t size, std::int32_t version,
                 bool dateAsPrimitiveArray = false) {
        Record(nrbf::RecordType::SystemClassWithMembersAndTypes).I32(id);
        ListDeclaration<T>(dateAsPrimitiveArray);
        return Ref(items).I32(size).I32(version);
    }
    // A list that reuses the declaration of object `meta`: ClassWithId.
    Stream& ListWithId(std::int32_t id, std::int32_t meta, std::int32_t items, std::int32_t size,
                       std::int32_t version) {
        return Record(nrbf::RecordType::ClassWithId)
            .I32(id)
            .I32(meta)
            .Ref(items)
            .I32(size)
            .I32(version);
    }
    template <class T>
    Stream& Array(std::int32_t id, const std::vector<T>& values) {
        Record(nrbf::RecordType::ArraySinglePrimitive)
            .I32(id)
            .I32(static_cast<std::int32_t>(values.size()));
        U8(static_cast<std::uint8_t>(nrbf::ListTraits<T>::ELEMENT));
        for (const T& v : values) {
            if constexpr (std::is_same_v<T, bool>) {
                U8(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                I32(v);
            } else {
                U64(v.ToBinary());
            }
        }
        return *this;
    }

    // The declaration of the Save class with the given member names (after record type and
    // id); each name's type comes from the real record, an unknown name is an int32.
    Stream& SaveDeclaration(const std::vector<std::string>& names, std::int32_t library) {
        Str("Save").I32(static_cast<std::int32_t>(names.size()));
        for (const auto& n : names) Str(n);
        for (const auto& n : names) U8(IsList(n) ? 3 : 0);
        for (const auto& n : names) {
            const SaveMember* m = Find(n);
            if (!m) {
                U8(8);
            } else if (m->field.index() == 0) {
                U8(8);
            } else if (m->field.index() == 1) {
                U8(1);
            } else if (m->field.index() == 2) {
                Str(nrbf::BOOL_LIST_CLASS);
            } else if (m->field.index() == 3) {
                Str(nrbf::INT_LIST_CLASS);
            } else {
                Str(nrbf::DATE_LIST_CLASS);
            }
        }
        return I32(library);
    }

    // A whole Save record: the primitives of `save`, and for each list member the id in
    // `listRefs` (in member order, 0 for null).
    Stream& SaveRecord(std::int32_t id, std::int32_t library, const Save& save,
                       const std::array<std::int32_t, 9>& listRefs) {
        Record(nrbf::RecordType::ClassWithMembersAndTypes).I32(id);
        std::vector<std::string> names;
        for (const SaveMember& m : SAVE_MEMBERS) names.emplace_back(m.name);
        SaveDeclaration(names, library);
        std::size_t list = 0;
        for (const SaveMember& m : SAVE_MEMBERS) {
            if (m.field.index() == 0) {
                I32(save.*std::get<0>(m.field));
            } else if (m.field.index() == 1) {
                U8(save.*std::get<1>(m.field) ? 1 : 0);
            } else {
                const std::int32_t ref = listRefs[list++];
                if (ref == 0) {
                    Null();
                } else {
                    Ref(ref);
                }
            }
        }
        return *this;
    }

    Stream& Append(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

    static const SaveMember* Find(std::string_view name) {
        for (const SaveMember& m : SAVE_MEMBERS) {
            if (m.name == name) return &m;
        }
        return nullptr;
    }
    static bool IsList(std::string_view name) {
        const SaveMember* m = Find(name);
        return m && m->field.index() >= 2;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// A record with every flag and number set apart from the defaults, lists absent.
inline Save Primitives() {
    Save s;
    s.currentLevel = 17;
    s.coins = 4;
    s.diamonds = 90;
    s.disableVib = true;
    s.asked = true;
    s.showPacket = true;
    s.nextUnlock = 3;
    return s;
}

}  // namespace mf::test
