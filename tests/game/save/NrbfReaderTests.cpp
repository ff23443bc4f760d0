/*
 * Exercises ReadNrbf with three kinds of input: fixture files paired with JSON, streams assembled
 * record by record with Stream, and fixture bytes overwritten at known offsets. Accepted input is
 * compared through SaveToJson and, for the assembled streams, with Save equality too, so list
 * storage and versions count as well as values. Refused input must yield an error with the
 * expected reason and, where a case gives one, the expected offset. The case tables hold functions
 * rather than bytes, and the parameterised tests call them when they run. Many refusals depend on
 * the exact byte layout of completed_lists, so changing that fixture means working out the offsets
 * again.
 */
#include "game/save/NrbfReader.h"

#include <functional>

#include <gtest/gtest.h>

#include "game/save/NrbfWriter.h"
#include "game/save/SaveJson.h"
#include "game/save/SaveTestSupport.h"

namespace mf {
namespace {

using nrbf::RecordType;
using test::Stream;

// The parameter is a fixture's base name, to which the tests add .save or .json.
class ReadFixture : public testing::TestWithParam<std::string> {};

TEST_P(ReadFixture, GivesExactlyTheValuesOfItsJson) {
    const auto bytes = test::ReadBinary(test::FixturePath(GetParam() + ".save"));
    const auto save = ReadNrbf(bytes);
    ASSERT_TRUE(save) << save.Error().Describe();
    // This is a plain text comparison, so the .json fixture must match the output of SaveToJson in
    // layout and member order as well as in values.
    EXPECT_EQ(SaveToJson(*save), test::ReadText(test::FixturePath(GetParam() + ".json")));
}

// Tries each prefix from 0 bytes up to one byte short of the whole file. The work grows with the
// square of the file size, so a large fixture would slow this test noticeably.
TEST_P(ReadFixture, RefusesEveryTruncation) {
    const auto bytes = test::ReadBinary(test::FixturePath(GetParam() + ".save"));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + length);
        const auto save = ReadNrbf(cut);
        ASSERT_FALSE(save) << "a file cut to " << length << " bytes was accepted";
        // The offset may equal the length: that is the position of the first byte that was cut
        // off.
        EXPECT_LE(save.Error().offset, length);
        const std::string& reason = save.Error().reason;
        // Two wordings are allowed because a cut shows in two ways: a read runs out of bytes, or a
        // declared length or count exceeds what is left, as in "array length ... runs past the end
        // of the file".
        EXPECT_TRUE(reason.starts_with("truncated") || reason.ends_with("past the end of the file"))
            << length << ": " << save.Error().Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReadFixture, testing::ValuesIn(test::FIXTURES));

TEST(NrbfReader, KeepsCapacityVersionAndStaleEntries) {
    const auto save = ReadNrbf(test::ReadBinary(test::FixturePath("capacity_gt_size.save")));
    ASSERT_TRUE(save) << save.Error().Describe();
    const SaveList<std::int32_t>& attractions = *save->attractionProgress;
    EXPECT_EQ(attractions.Count(), 3);
    EXPECT_EQ(attractions.Capacity(), 8);
    EXPECT_EQ(attractions.Version(), 7);
    // Storage() shows the whole array, including the stale 10, 11 and 12 left after the three live
    // values. A writer needs them to reproduce the file byte for byte.
    EXPECT_EQ(attractions.Storage(), (std::vector<std::int32_t>{7, 8, 9, 10, 11, 12, 0, 0}));
    // Index 3 is the first slot past the count. It holds 10 in storage, yet indexing must give 0,
    // so stale data cannot pass for progress.
    EXPECT_EQ(attractions[3], 0) << "entries past the count read as the default";
}

// ---- Streams the reference writer never produces, but a reader must take ----

struct Accepted {
    std::string name;
    // Called inside the test, so a stream is built only when its case runs.
    std::function<Stream()> build;
    std::function<Save()> expected;

    // GoogleTest finds this overload by argument-dependent lookup and prints the name in failure
    // messages instead of a dump of the object's bytes.
    friend void PrintTo(const Accepted& a, std::ostream* os) { *os << a.name; }
};

// Lists as the streams below hold them: arrays exactly as long as the lists, version 0.
Save WithLists() {
    // Starts from the same primitives that the streams write, so a mismatch points at the lists.
    // The lists not set here stay as Primitives() leaves them, matching the zero entries in the
    // streams' id tables.
    Save s = test::Primitives();
    s.packetsUnlocked = SaveList<bool>::FromStorage({true, true, false}, 3, 0);
    s.baseUpgradeProgress = SaveList<std::int32_t>::FromStorage({5, -6}, 2, 0);
    s.peopleRewardDates =
        SaveList<DateTime>::FromStorage({{639335322000000000, DateTimeKind::Utc}, {}}, 2, 0);
    return s;
}

// Each case pairs a stream with the Save it must give. In the id table passed to SaveRecord,
// position selects the list member (0 is packetsUnlocked, 2 baseUpgradeProgress, 8
// peopleRewardDates) and 0 writes a null.
const std::vector<Accepted>& AcceptedStreams() {
    static const std::vector<Accepted> cases = {
        {"ArraysAndListsBeforeTheRecordThatUsesThem",
         [] {
             Stream s;
             s.Header(1).Library(2);
             // Nothing refers to these arrays yet, so the reader must keep objects by id and
             // resolve references later, not expect each object after its first use.
             s.Array<bool>(12, {true, true, false}).Array<std::int32_t>(13, {5, -6});
             s.Array<DateTime>(14, {{639335322000000000, DateTimeKind::Utc}, {}});
             s.List<bool>(3, 12, 3, 0).List<std::int32_t>(5, 13, 2, 0).List<DateTime>(11, 14, 2, 0);
             s.SaveRecord(1, 2, test::Primitives(), {3, 0, 5, 0, 0, 0, 0, 0, 11});
             return s.End();
         },
         WithLists},
        {"AnyIdNumbering",
         [] {
             Stream s;
             s.Header(900).Library(77);
             // Ids are only labels: they may be negative, very large or out of order. The root is
             // 900 here, so the reader cannot assume that the Save is object 1.
             s.SaveRecord(900, 77, test::Primitives(), {-4, 0, 2000000000, 0, 0, 0, 0, 0, 8});
             s.List<bool>(-4, 5, 3, 0).List<std::int32_t>(2000000000, 700, 2, 0);
             s.List<DateTime>(8, 6, 2, 0);
             s.Array<bool>(5, {true, true, false}).Array<std::int32_t>(700, {5, -6});
             s.Array<DateTime>(6, {{639335322000000000, DateTimeKind::Utc}, {}});
             return s.End();
         },
         WithLists},
        {"DateTimeItemsDeclaredAsPrimitiveArray",
         [] {
             Stream s;
             s.Header(1).Library(2);
             s.SaveRecord(1, 2, test::Primitives(), {0, 0, 0, 0, 0, 0, 0, 0, 3});
             // Only the declared type of `_items` changes; the array that follows is written by
             // the same Array<DateTime> call as in the other cases.
             s.List<DateTime>(3, 4, 1, 1, /*dateAsPrimitiveArray=*/true);
             s.Array<DateTime>(4, {{5, DateTimeKind::Local}});
             return s.End();
         },
         [] {
             Save s = test::Primitives();
             s.peopleRewardDates =
                 SaveList<DateTime>::FromStorage({{5, DateTimeKind::Local}}, 1, 1);
             return s;
         }},
        {"ListsOfOneTypeWithAndWithoutTheirOwnDeclaration",
         [] {
             Stream s;
             s.Header(1).Library(2);
             s.SaveRecord(1, 2, test::Primitives(), {3, 4, 0, 5, 0, 0, 0, 0, 0});
             // Lists 3 and 4 each carry a full declaration of the same class. List 5 carries none
             // and names list 4 as its metadata, so a repeated declaration must be accepted and
             // must also serve later records.
             s.List<bool>(3, 10, 1, 0).List<bool>(4, 11, 1, 0).ListWithId(5, 4, 12, 1, 0);
             s.Array<bool>(10, {true}).Array<bool>(11, {false}).Array<bool>(12, {true});
             return s.End();
         },
         [] {
             Save s = test::Primitives();
             s.packetsUnlocked = SaveList<bool>::FromStorage({true}, 1, 0);
             s.storePartsOwned = SaveList<bool>::FromStorage({false}, 1, 0);
             s.petsOwned = SaveList<bool>::FromStorage({true}, 1, 0);
             return s;
         }},
        {"TwoListsSharingOneFilledArray",
         [] {
             Stream s;
             s.Header(1).Library(2);
             s.SaveRecord(1, 2, test::Primitives(), {0, 0, 3, 0, 0, 0, 4, 0, 0});
             // Both lists point at array 9 with different sizes. List 3 counts 2 of its 4 values
             // and list 4 counts all of them, so each must end up with the full storage and its
             // own count.
             s.List<std::int32_t>(3, 9, 2, 0).ListWithId(4, 3, 9, 4, 0);
             s.Array<std::int32_t>(9, {1, 2, 3, 4});
             return s.End();
         },
         [] {
             Save s = test::Primitives();
             s.baseUpgradeProgress = SaveList<std::int32_t>::FromStorage({1, 2, 3, 4}, 2, 0);
             s.sidewalkProgress = SaveList<std::int32_t>::FromStorage({1, 2, 3, 4}, 4, 0);
             return s;
         }},
        {"ListsAndArraysWrittenInPlace",
         [] {
             Stream s;
             s.Header(1).Library(2);
             Stream inner;
             // `inner` is a complete list record with id 3. Its `_items` value is the array record
             // itself instead of a reference to one, followed by size 2 and version 2.
             inner.Record(RecordType::SystemClassWithMembersAndTypes).I32(3);
             inner.ListDeclaration<bool>();
             inner.Array<bool>(4, {false, true}).I32(2).I32(2);
             // The Save record with the packet list in place of its reference.
             Save p = test::Primitives();
             Stream save;
             save.SaveRecord(1, 2, p, {0, 0, 0, 0, 0, 0, 0, 0, 0});
             std::vector<std::uint8_t> bytes = save.Bytes();
             // The first null (packetsUnlocked) sits right after the ten primitives.
             const std::size_t firstNull = bytes.size() - 4 - 9;
             // The null is a single byte, and the list record goes in at the same index. The eight
             // remaining nulls and the four bytes of nextUnlock move back unchanged.
             bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(firstNull));
             bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(firstNull),
                          inner.Bytes().begin(), inner.Bytes().end());
             return s.Append(bytes).End();
         },
         [] {
             Save s = test::Primitives();
             s.packetsUnlocked = SaveList<bool>::FromStorage({false, true}, 2, 2);
             return s;
         }},
        {"RunsOfNulls",
         [] {
             Stream s;
             s.Header(1).Library(2);
             Stream save;
             save.SaveRecord(1, 2, test::Primitives(), {0, 0, 0, 0, 0, 0, 0, 0, 0});
             std::vector<std::uint8_t> bytes = save.Bytes();
             // Nine nulls and nextUnlock: replace the nulls by a run of 4 and a run of 5.
             bytes.erase(bytes.end() - 4 - 9, bytes.end() - 4);
             // Record type 13 stores its count in one byte and type 14 in four little-endian
             // bytes, hence 13, 4 and then 14, 5, 0, 0, 0. Together they cover 4 + 5 = 9 members.
             const std::vector<std::uint8_t> runs = {13, 4, 14, 5, 0, 0, 0};
             // After the erase only nextUnlock follows the insertion point, so end() - 4 is where
             // the nulls used to start.
             bytes.insert(bytes.end() - 4, runs.begin(), runs.end());
             return s.Append(bytes).End();
         },
         test::Primitives},
        {"MembersInAnotherOrderAndAMemberNoLongerUsed",
         [] {
             Stream s;
             s.Header(1).Library(2);
             std::vector<std::string> names;
             // Reversing the table puts every known member in the opposite order, so the reader
             // has to match values to members by declared name, not by position.
             for (auto it = SAVE_MEMBERS.rbegin(); it != SAVE_MEMBERS.rend(); ++it) {
                 names.emplace_back(it->name);
             }
             names.insert(names.begin() + 3, "oldCounter");
             // Values carry no names of their own, so the loop below must write them in exactly
             // the order declared here.
             s.Record(RecordType::ClassWithMembersAndTypes).I32(1).SaveDeclaration(names, 2);
             const Save p = test::Primitives();
             for (const auto& n : names) {
                 const SaveMember* m = Stream::Find(n);
                 if (!m) {
                     // `oldCounter` is not in SAVE_MEMBERS, so Find gives null. The reader still
                     // has to consume its four bytes, or each later value would be read from the
                     // wrong place.
                     s.I32(12345);
                 } else if (m->field.index() == 0) {
                     // The index of the `field` variant selects the encoding: 0 is a 32-bit
                     // integer, 1 a one-byte bool, and the rest are lists, written as a reference
                     // or a null.
                     s.I32(p.*std::get<0>(m->field));
                 } else if (m->field.index() == 1) {
                     s.U8(p.*std::get<1>(m->field) ? 1 : 0);
                 } else if (n == "carsOwned") {
                     s.Ref(3);
                 } else {
                     s.Null();
                 }
             }
             // Size 1 over an array of 4 checks that spare capacity survives the reordering as
             // well.
             s.List<bool>(3, 4, 1, 1).Array<bool>(4, {true, false, false, false});
             return s.End();
         },
         [] {
             Save s = test::Primitives();
             s.carsOwned = SaveList<bool>::FromStorage({true, false, false, false}, 1, 1);
             return s;
         }},
    };
    return cases;
}

class ReadAccepted : public testing::TestWithParam<Accepted> {};

TEST_P(ReadAccepted, ReadsTheValues) {
    const Stream stream = GetParam().build();
    const auto save = ReadNrbf(stream.Bytes());
    ASSERT_TRUE(save) << save.Error().Describe();
    const Save expected = GetParam().expected();
    // The JSON comparison comes first because its failure shows readable values; the equality
    // check after it catches what JSON leaves out.
    EXPECT_EQ(SaveToJson(*save), SaveToJson(expected));
    EXPECT_TRUE(*save == expected) << "capacity, version or stale entries differ";
}

// GoogleTest builds test names from this, so case names must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Streams, ReadAccepted, testing::ValuesIn(AcceptedStreams()),
                         [](const auto& info) { return info.param.name; });

// ---- Refusals: each names the offset and the reason ----

struct Refused {
    std::string name;
    std::function<std::vector<std::uint8_t>()> build;
    // Matched as a substring, so a case can leave out wording before or after the part it cares
    // about.
    std::string reason;  // part of the message
    std::size_t offset;  // std::string::npos: not checked

    friend void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }
};

std::vector<std::uint8_t> Fixture(const std::string& name) {
    return test::ReadBinary(test::FixturePath(name + ".save"));
}

// Offsets in completed_lists: the Save record starts at 93 (its member count at 103, the type
// of `coins` at 373, its library id at 1545, its first value reference at 1568), the first list
// record at 1617 (`_items` declared at 1781, its array reference at 1784, `_size` at 1789), the
// second at 1797 and the first array at 2304; the date-time elements start at 2858.
constexpr std::size_t FIRST_LIST = 1617;
// An array record is a type byte, a four-byte id and then the length, so the length cases patch
// FIRST_ARRAY + 5 = 2309.
constexpr std::size_t FIRST_ARRAY = 2304;

// Overwrites bytes in place and never changes the file's length, which keeps the other offsets
// valid. The caller must ensure that `at` plus the size of `with` stays within the file, as the
// copy does no bounds check.
std::vector<std::uint8_t> Patched(std::size_t at, std::vector<std::uint8_t> with) {
    auto bytes = Fixture("completed_lists");
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

std::vector<std::uint8_t> LittleEndian(std::int32_t v) {
    // Shifting the unsigned form gives the two's complement bytes for negative values too: -1
    // becomes ff ff ff ff, and 17 becomes 11 00 00 00.
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

// A Save with one bool list (id 3) whose parts the case chooses.
std::vector<std::uint8_t> OneList(const std::function<void(Stream&)>& list) {
    // Packs unlocked refer to object 3, so `list` has to add a record with that id. Ids 1 and 2
    // are already taken by the Save and the library.
    Stream s;
    s.Header(1).Library(2).SaveRecord(1, 2, test::Primitives(), {3, 0, 0, 0, 0, 0, 0, 0, 0});
    list(s);
    return s.End().Bytes();
}

// Most cases damage one field of a good file, so the refusal can be tied to that field. Name cases
// change letters without touching the length prefix: 'C' at 121 turns `coins` into `Coins`, which
// must not match.
const std::vector<Refused>& RefusedStreams() {
    // Some offsets count back from 1797, where the second list starts: 1797 - 13 = 1784 is the
    // first list's `_items` reference, with its id one byte later, and 1797 - 8 = 1789 is its
    // `_size`. The expected offset is often the start of the enclosing record, not the patched
    // byte: an object id zeroed at 1618 is reported at 1617.
    static const std::vector<Refused> cases = {
        {"Empty", [] { return std::vector<std::uint8_t>{}; }, "truncated", 0},
        {"NotAStream", [] { return Patched(0, {0x7b}); }, "not a serialised object stream", 0},
        {"OtherVersion", [] { return Patched(9, {2}); }, "unsupported stream version 2.0", 9},
        {"UnknownRecordType", [] { return Patched(FIRST_LIST, {48}); }, "unknown record type 48",
         FIRST_LIST},
        {"UnsupportedRecordType", [] { return Patched(FIRST_LIST, {7}); },
         "unsupported record type 7", FIRST_LIST},
        {"RecordOutsideAnObject", [] { return Patched(FIRST_LIST, {9}); },
         "record type 9 outside an object", FIRST_LIST},
        {"ObjectIdZero", [] { return Patched(FIRST_LIST + 1, LittleEndian(0)); }, "bad object id 0",
         FIRST_LIST},
        {"DuplicateId", [] { return Patched(FIRST_LIST + 1, LittleEndian(1)); },
         "object id 1 is defined twice (first at offset 93)", FIRST_LIST},
        {"ReferenceToIdZero", [] { return Patched(1797 - 13 + 1, LittleEndian(0)); },
         "reference to object id 0", 1797 - 13},
        {"ReferenceToAMissingObject", [] { return Patched(1797 - 13 + 1, LittleEndian(99)); },
         "list object 3 _items refers to object 99, which is not in the file", 1797 - 13},
        {"RootNotInTheFile", [] { return Patched(1, LittleEndian(5000)); },
         "root object 5000 is not in the file", 1},
        {"RootNotASave", [] { return Patched(1, LittleEndian(3)); },
         "root object 3 is not of class 'Save'", FIRST_LIST},
        {"UnknownLibrary", [] { return Patched(1545, LittleEndian(9)); },
         "library id 9 is not defined before its use", 1545},
        {"DuplicateLibrary",
         [] {
             Stream s;
             // The header and first library record fill bytes 0 to 92, so the repeated record
             // starts at 93.
             return s.Header(1).Library(2).Library(2).End().Bytes();
         },
         "library id 2 is defined twice", 93},
        {"MetadataOfNoClass", [] { return Patched(1797 + 5, LittleEndian(12)); },
         "metadata id 12 names no class declared before it", 1797 + 5},
        {"HugeArrayLength", [] { return Patched(FIRST_ARRAY + 5, LittleEndian(0x7fffffff)); },
         "array length 2147483647 runs past the end of the file", FIRST_ARRAY + 5},
        {"NegativeArrayLength", [] { return Patched(FIRST_ARRAY + 5, LittleEndian(-1)); },
         "negative array length -1", FIRST_ARRAY + 5},
        {"HugeStringLength",
         [] {
             // The prefix holds seven bits per byte, lowest first. Four ff bytes give 28 set bits
             // and 07 adds three more, which makes 2^31 - 1 = 2147483647, the largest 32-bit
             // signed length.
             return Patched(22, {0xff, 0xff, 0xff, 0xff, 0x07});
         },
         "a library name of 2147483647 bytes runs past the end of the file", 22},
        {"OverlongLengthPrefix",
         [] {
             // The fifth byte still has its continuation bit set, so the prefix would need a
             // sixth, more than a 32-bit length may take.
             return Patched(22, {0xff, 0xff, 0xff, 0xff, 0xff, 0x01});
         },
         "bad length prefix of a library name", 22},
        {"HugeMemberCount", [] { return Patched(103, LittleEndian(100000000)); },
         "member count 100000000 runs past the end of the file", 103},
        {"RunOfNullsPastTheMembers",
         [] {
             Stream s;
             s.Header(1).Library(2);
             Stream save;
             save.SaveRecord(1, 2, test::Primitives(), {0, 0, 0, 0, 0, 0, 0, 0, 0});
             auto bytes = save.Bytes();
             // Thirteen bytes from the end is the first of the nine nulls, as four bytes of
             // nextUnlock follow them. It becomes a run record, and the next byte its count of
             // 200. Ten members are left at that point: nine lists and nextUnlock.
             bytes[bytes.size() - 13] = 13;
             bytes[bytes.size() - 12] = 200;
             return s.Append(bytes).End().Bytes();
         },
         "run of 200 nulls for 10 members left", 1568},
        {"ListReferringToItself",
         [] { return OneList([](Stream& s) { s.List<bool>(3, 3, 0, 0); }); },
         "reference cycle: list object 3 _items refers back to object 3", std::string::npos},
        {"SaveReferringToItself", [] { return Patched(1569, LittleEndian(1)); },
         "reference cycle: member 'packetsUnlocked' refers back to object 1", 1568},
        {"ArrayOfTheWrongElementType",
         [] {
             return OneList(
                 [](Stream& s) { s.List<bool>(3, 4, 1, 0).Array<std::int32_t>(4, {1}); });
         },
         "array 4 holds Int32, expected Boolean for member 'packetsUnlocked'", std::string::npos},
        {"ListOfTheWrongElementType",
         [] {
             return OneList(
                 [](Stream& s) { s.List<std::int32_t>(3, 4, 1, 0).Array<std::int32_t>(4, {1}); });
         },
         "expected a list of Boolean", std::string::npos},
        {"ItemsDeclaredWithTheWrongType", [] { return Patched(1781, {8}); },
         "list object 3 declares _items as array of Int32, expected an array of Boolean",
         FIRST_LIST},
        {"ItemsThatAreNotAnArray",
         [] { return OneList([](Stream& s) { s.List<bool>(3, 1, 0, 0); }); },
         "refers back to object 1", std::string::npos},
        {"PrimitiveDeclaredWithTheWrongType", [] { return Patched(373, {15}); },
         "Save member 'coins' is declared as UInt32, expected Int32", 93},
        {"MissingSaveMember", [] { return Patched(121, {'C'}); }, "Save has no member 'coins'", 93},
        {"SaveMemberDeclaredTwice", [] { return Patched(172, {'c', 'o', 'i', 'n', 's'}); },
         "Save declares member 'coins' twice", 93},
        {"MissingListMember", [] { return Patched(1765, {'S'}); },
         "list object 3 has no member '_size'", FIRST_LIST},
        {"SizeBeyondTheArray", [] { return Patched(1797 - 8, LittleEndian(17)); },
         "list object 3 has _size 17 but its array holds 16", FIRST_LIST},
        {"NegativeSize", [] { return Patched(1797 - 8, LittleEndian(-1)); },
         "list object 3 has _size -1 but its array holds 16", FIRST_LIST},
        {"DateBeyondTheYear9999",
         [] {
             // These little-endian bytes are 2^62 - 1: all tick bits set and both kind bits clear,
             // so the tick range alone causes the refusal.
             return Patched(2848 + 10, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x3f});
         },
         "date-time beyond the year 9999", 2848 + 10},
        {"NoEndOfStream",
         [] {
             auto bytes = Fixture("new_game");
             // The end-of-stream record is one byte long, so dropping the last byte removes it
             // whole and leaves the records before it intact.
             bytes.pop_back();
             return bytes;
         },
         "no end-of-stream record", 1992},
        {"NestedTooDeeply",
         [] {
             Stream s;
             s.Header(1).Library(2);
             s.Record(RecordType::SystemClassWithMembersAndTypes)
                 .I32(10)
                 .Str("Node")
                 .I32(1)
                 .Str("next");
             s.U8(2);  // member of type object
             // Each record is the `next` value of the one before it and reuses the declaration of
             // object 10. With that object the chain is 41 deep, and a null closes it, so depth is
             // the only thing wrong.
             for (int i = 0; i < 40; ++i) s.Record(RecordType::ClassWithId).I32(11 + i).I32(10);
             s.Null();
             return s.End().Bytes();
         },
         "objects nested too deeply", std::string::npos},
        {"MoreMemberValuesThanTheFileHolds",
         [] {
             Stream s;
             s.Header(1).Library(2);
             s.Record(RecordType::SystemClassWithMembersAndTypes).I32(10).Str("Wide").I32(1000);
             for (int i = 0; i < 1000; ++i) s.Str("m");
             for (int i = 0; i < 1000; ++i) s.U8(0);
             // The type bytes above mark each member as primitive, and these give the primitive
             // type of each.
             for (int i = 0; i < 1000; ++i) s.U8(17);  // primitive null: no bytes per value
             // Each of these records takes 9 bytes yet stands for 1000 values. With the declaring
             // object that makes 11 * 1000 = 11000 values in a file of about 4200 bytes, so
             // checking each record against the remaining bytes is not enough; the reader needs a
             // running total.
             for (int i = 0; i < 10; ++i) s.Record(RecordType::ClassWithId).I32(11 + i).I32(10);
             return s.End().Bytes();
         },
         "more member values than the file can hold", std::string::npos},
    };
    return cases;
}

class ReadRefused : public testing::TestWithParam<Refused> {};

TEST_P(ReadRefused, NamesOffsetAndReason) {
    const auto bytes = GetParam().build();
    const auto save = ReadNrbf(bytes);
    ASSERT_FALSE(save);
    EXPECT_NE(save.Error().reason.find(GetParam().reason), std::string::npos)
        << save.Error().Describe();
    // Cases with npos come from assembled streams, where the position depends on what Stream
    // writes; for them only the reason and the upper bound below are checked.
    if (GetParam().offset != std::string::npos) {
        EXPECT_EQ(save.Error().offset, GetParam().offset);
    }
    EXPECT_LE(save.Error().offset, bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Streams, ReadRefused, testing::ValuesIn(RefusedStreams()),
                         [](const auto& info) { return info.param.name; });

// The hand-made streams above are only meaningful if the plain form of each reads.
TEST(NrbfReader, HandMadeListStreamReads) {
    // Differs from ArrayOfTheWrongElementType only in the array's element type, so that refusal
    // can be put down to the type and not to a badly formed stream.
    const auto save =
        ReadNrbf(OneList([](Stream& s) { s.List<bool>(3, 4, 1, 0).Array<bool>(4, {true}); }));
    ASSERT_TRUE(save) << save.Error().Describe();
    EXPECT_EQ(save->packetsUnlocked->Values(), std::vector<bool>{true});
}

}  // namespace
}  // namespace mf
