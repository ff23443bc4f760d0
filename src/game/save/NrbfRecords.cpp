/*
 * Walks a binary object stream once, front to back, and turns it into flat tables of objects,
 * classes and member values, with an index from object id to table place. Parser reads through
 * Input, a cursor that checks lengths before it moves, and recurses through ParseObject,
 * ParseValues and ReadValueRecord for objects written in place. References are recorded by id and
 * not followed, so their targets may come later, but classes and libraries must be declared before
 * use. Anything unexpected ends the parse through Fail, which throws.
 */
#include "game/save/NrbfRecords.h"

#include <algorithm>

namespace mf::nrbf {

// Leaves by exception, so code after a call does not run. The switch cases and functions here that
// end in Fail without a break or return depend on that.
void Fail(std::size_t offset, std::string reason) {
    throw Failure{offset, std::move(reason)};
}

// Makes text from the file fit for a message: printable ASCII goes through and other bytes become
// hex, so a line feed shows as \x0a. At most 80 input bytes are shown, which bounds the message
// for names of any length.
std::string Quote(std::string_view s) {
    std::string out = "'";
    for (std::size_t i = 0; i < s.size() && i < 80; ++i) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could be negative, and
        // the shift below would index outside HEX.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static const char* HEX = "0123456789abcdef";
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    if (s.size() > 80) out += "...";
    return out + "'";
}

const char* PrimitiveName(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    return "unknown";
}

// Bytes one value takes in the stream, or 0 for types without a fixed size (Char, Decimal,
// String), for Null and for unknown numbers. ParseObject refuses an array whose element size is 0
// before it divides by it.
std::size_t FixedSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

// Adds an id to a hash table with linear probing. A duplicate returns false and leaves the first
// entry as it was. NONE as a place marks a free slot, so callers must not pass it.
bool IdIndex::Insert(std::int32_t id, std::uint32_t place) {
    if ((count_ + 1) * 2 > slots_.size()) {
        // Grown to keep it at most half full; ids are bounded by the file, so is this.
        std::vector<Slot> old = std::move(slots_);
        // The size must be a power of two for the mask below: 64, then 128, 256 and so on. With 64
        // slots, the 33rd id makes the table grow.
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        // The inserts below count the old entries again and hash them under the new mask. They
        // fill at most a quarter of the doubled table, so they do not make it grow again.
        count_ = 0;
        for (const Slot& slot : old)
            if (slot.place != NONE) Insert(slot.id, slot.place);
    }
    const std::size_t mask = slots_.size() - 1;
    // The probe wraps from the last slot to the first and is sure to end, because a table at most
    // half full has a free slot.
    for (std::size_t i = Hash(id) & mask;; i = (i + 1) & mask) {
        if (slots_[i].place == NONE) {
            slots_[i] = {id, place};
            ++count_;
            return true;
        }
        if (slots_[i].id == id) return false;
    }
}

namespace {

// Accepts just the numbers that PrimitiveType names: 1 to 18 without 4.
bool KnownPrimitive(std::uint8_t t) {
    return t >= 1 && t <= 18 && t != 4;
}

// A cursor over the input that keeps pos_ at or below the size, so Remaining cannot wrap below
// zero. The `what` strings name the item being read and serve only for messages.
class Input {
public:
    explicit Input(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t Pos() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    std::size_t Size() const { return data_.size(); }

    // Compares n with what is left and does not add it to pos_, so a huge n cannot overflow. It
    // must run before pos_ moves, so that the offset reported is where the item starts.
    void Need(std::size_t n, const char* what) const {
        if (Remaining() < n) {
            Fail(pos_, std::string("truncated: the file ends after ") +
                           std::to_string(data_.size()) + " bytes, inside " + what);
        }
    }
    std::uint8_t U8(const char* what) {
        Need(1, what);
        return data_[pos_++];
    }
    std::uint64_t Bits(std::size_t n, const char* what) {
        Need(n, what);
        const std::uint64_t v = LittleEndianBits(data_.data() + pos_, n);
        pos_ += n;
        return v;
    }
    // The result may be negative, so callers test counts and lengths for that.
    std::int32_t I32(const char* what) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bits(4, what)));
    }
    void Skip(std::size_t n, const char* what) {
        Need(n, what);
        pos_ += n;
    }
    // Length-prefixed string: a 7-bit variable-length byte count of at most five bytes.
    std::string_view String(const char* what) {
        const std::size_t start = pos_;
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            if (i == 5) Fail(start, std::string("bad length prefix of ") + what);
            const std::uint8_t b = U8(what);
            // Seven bits per byte, lowest first: AC 02 gives 0x2C = 44, then 2 << 7 = 256,
            // together 300. Five bytes can carry 35 bits, which the 64-bit type holds until the
            // limit is checked after the loop.
            length |= std::uint64_t{b & 0x7fu} << (7 * i);
            if (b < 0x80) break;
        }
        if (length > 0x7fffffff) Fail(start, std::string("bad length prefix of ") + what);
        if (length > Remaining()) {
            Fail(start, std::string("truncated: ") + what + " of " + std::to_string(length) +
                            " bytes runs past the end of the file");
        }
        const auto* p = reinterpret_cast<const char*>(data_.data() + pos_);
        pos_ += static_cast<std::size_t>(length);
        // A view into the input, not a copy, so it is valid only as long as the input buffer.
        return std::string_view(p, static_cast<std::size_t>(length));
    }
    const std::uint8_t* At(std::size_t offset) const { return data_.data() + offset; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Records nest only through member values; real files nest two deep at most.
constexpr int MAX_NESTING = 32;

// Builds the tables with indices rather than pointers between them, since the vectors may move as
// they grow. An object is registered before its members are read, so a record nested in it can
// already reuse its class.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : in_(bytes) {
        records_.bytes = bytes;
        // Room for a whole save file (a Save, nine lists and their arrays; four classes), so
        // that reading one grows no table; other streams grow them as they need.
        records_.objects.reserve(32);
        records_.classes.reserve(8);
        records_.values.reserve(64);
    }

    Records Run() {
        ParseHeader();
        for (;;) {
            const std::size_t offset = in_.Pos();
            // At the end of the data this read fails and its text becomes part of the message, so
            // a stream without an end record is refused rather than taken as complete.
            const std::uint8_t type = in_.U8("the next record (no end-of-stream record)");
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            ParseTopLevel(type, offset);
        }
        return std::move(records_);
    }

private:
    // The header takes 17 bytes: the type byte and four 32-bit numbers. The root id is therefore
    // at offset 1 and the version at offset 9. The root id is only stored, as no object has been
    // read yet.
    void ParseHeader() {
        const std::uint8_t type = in_.U8("the stream header");
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail(0, "not a serialised object stream (first byte " + std::to_string(type) +
                        ", expected 0)");
        }
        records_.rootOffset = in_.Pos();
        records_.rootId = in_.I32("the stream header");
        in_.I32("the stream header");  // header id, unused
        const std::size_t versionOffset = in_.Pos();
        const std::int32_t major = in_.I32("the stream header");
        const std::int32_t minor = in_.I32("the stream header");
        if (major != 1 || minor != 0) {
            Fail(versionOffset, "unsupported stream version " + std::to_string(major) + "." +
                                    std::to_string(minor));
        }
    }

    void ParseTopLevel(std::uint8_t type, std::size_t offset) {
        // Run takes the end record before it gets here. Numbers outside the enum match no case and
        // reach the Fail after the switch.
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                ParseLibrary(offset);
                return;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::ArraySinglePrimitive:
                ParseObject(type, offset, 0);
                return;
            case RecordType::SerializedStreamHeader:
                Fail(offset, "a second stream header");
            case RecordType::MemberReference:
            case RecordType::ObjectNull:
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
            case RecordType::MemberPrimitiveTyped:
                Fail(offset, "record type " + std::to_string(type) + " outside an object");
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::BinaryArray:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                Fail(offset, "unsupported record type " + std::to_string(type) +
                                 " (no save file holds it)");
            case RecordType::MessageEnd:
                break;
        }
        Fail(offset, "unknown record type " + std::to_string(type));
    }

    // The name is read only to get past it, and the stored place 0 has no meaning; what counts is
    // that the id exists. Libraries have their own index, so library 2 and object 2 do not clash.
    void ParseLibrary(std::size_t offset) {
        const std::int32_t id = in_.I32("a library record");
        in_.String("a library name");
        if (!libraries_.Insert(id, 0)) {
            Fail(offset, "library id " + std::to_string(id) + " is defined twice");
        }
    }

    // Enters an object in the index and the table together; the table's size before the push is
    // the place the object will get. Returns that place and not a pointer, because later pushes
    // can move the table.
    std::size_t Register(std::int32_t id, std::size_t offset, ObjectKind kind) {
        if (id == 0) Fail(offset, "bad object id 0");
        if (!records_.index.Insert(id, std::uint32_t(records_.objects.size()))) {
            Fail(offset, "object id " + std::to_string(id) + " is defined twice (first at offset " +
                             std::to_string(records_.Find(id)->offset) + ")");
        }
        Object o;
        o.kind = kind;
        o.id = id;
        o.offset = offset;
        records_.objects.push_back(std::move(o));
        return records_.objects.size() - 1;
    }

    // Parses an object record whose type byte has been read; returns its id.
    std::int32_t ParseObject(std::uint8_t type, std::size_t offset, int depth) {
        // Each object written inside another adds a level of recursion, so this bounds the stack.
        // The top level is depth 0; 32 still passes and 33 is refused.
        if (depth > MAX_NESTING) Fail(offset, "objects nested too deeply");
        switch (static_cast<RecordType>(type)) {
            // Reuses the class of an earlier object: if object 2 declared a list class, a record
            // with id 3 and metadata id 2 takes over its class index and goes straight on to the
            // values.
            case RecordType::ClassWithId: {
                const std::int32_t id = in_.I32("an object id");
                const std::size_t metaOffset = in_.Pos();
                const std::int32_t metaId = in_.I32("a metadata id");
                const Object* meta = records_.Find(metaId);
                if (!meta || meta->kind != ObjectKind::Class) {
                    Fail(metaOffset, "metadata id " + std::to_string(metaId) +
                                         " names no class declared before it");
                }
                // Copied before Register, which may grow the object table and leave `meta`
                // dangling.
                const std::size_t classIndex = meta->classIndex;
                const std::size_t at = Register(id, offset, ObjectKind::Class);
                records_.objects[at].classIndex = classIndex;
                ParseValues(at, depth);
                return id;
            }
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                const std::int32_t id = in_.I32("an object id");
                const std::size_t classIndex = ParseClassInfo(
                    type == static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
                const std::size_t at = Register(id, offset, ObjectKind::Class);
                records_.objects[at].classIndex = classIndex;
                ParseValues(at, depth);
                return id;
            }
            // The text is skipped, but the string is registered, so that its id counts as taken
            // and a reference to it is known to name a string.
            case RecordType::BinaryObjectString: {
                const std::int32_t id = in_.I32("an object id");
                in_.String("a string");
                Register(id, offset, ObjectKind::String);
                return id;
            }
            case RecordType::ArraySinglePrimitive: {
                const std::int32_t id = in_.I32("an object id");
                const std::size_t lengthOffset = in_.Pos();
                const std::int32_t length = in_.I32("an array length");
                const std::uint8_t element = in_.U8("an array element type");
                const std::size_t size = FixedSize(static_cast<PrimitiveType>(element));
                if (size == 0) {
                    Fail(lengthOffset + 4,
                         "unsupported array element type " + std::to_string(element));
                }
                // Must come before the cast to size_t, which would turn -1 into a huge number. The
                // test after it divides rather than multiplies and so cannot overflow: with 10
                // bytes left, an Int32 array may have 2 elements at most.
                if (length < 0) {
                    Fail(lengthOffset, "negative array length " + std::to_string(length));
                }
                // Bounded by what is left of the file before anything is allocated.
                if (static_cast<std::size_t>(length) > in_.Remaining() / size) {
                    Fail(lengthOffset, "array length " + std::to_string(length) +
                                           " runs past the end of the file");
                }
                const std::size_t at = Register(id, offset, ObjectKind::Array);
                records_.objects[at].element = static_cast<PrimitiveType>(element);
                records_.objects[at].length = length;
                // Only the position of the elements is kept; they stay in the input until a list
                // is resolved.
                records_.objects[at].dataOffset = in_.Pos();
                in_.Skip(static_cast<std::size_t>(length) * size, "array elements");
                return id;
            }
            default:
                break;
        }
        Fail(offset, "record type " + std::to_string(type) + " cannot start an object here");
    }

    // Reads the parts in stream order: class name, member count, all member names, all type bytes,
    // then the details per type. An Int32 and a system-class member give type bytes 0 and 3, then
    // 8 for Int32, then the class name.
    std::size_t ParseClassInfo(bool withLibrary) {
        ClassInfo info;
        info.name = in_.String("a class name");
        const std::size_t countOffset = in_.Pos();
        const std::int32_t count = in_.I32("a member count");
        // Each member takes at least a one-byte name and a type byte.
        if (count < 0 || static_cast<std::size_t>(count) > in_.Remaining() / 2) {
            Fail(countOffset,
                 "member count " + std::to_string(count) + " runs past the end of the file");
        }
        // Every object of this class will hold `count` values; keep the total in proportion
        // to the file so that tiny records cannot make the reader allocate without bound.
        info.members.resize(static_cast<std::size_t>(count));
        for (Member& m : info.members) m.name = in_.String("a member name");
        for (Member& m : info.members) {
            const std::size_t at = in_.Pos();
            const std::uint8_t t = in_.U8("a member type");
            if (t > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                Fail(at, "unknown member type " + std::to_string(t));
            }
            m.type = static_cast<BinaryType>(t);
        }
        for (Member& m : info.members) {
            switch (m.type) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray: {
                    const std::size_t at = in_.Pos();
                    const std::uint8_t p = in_.U8("a primitive type");
                    if (!KnownPrimitive(p)) Fail(at, "unknown primitive type " + std::to_string(p));
                    m.primitive = static_cast<PrimitiveType>(p);
                    break;
                }
                case BinaryType::SystemClass:
                    m.className = in_.String("a class name");
                    break;
                case BinaryType::Class: {
                    m.className = in_.String("a class name");
                    // Taken in its own statement because C++ does not fix the order of argument
                    // evaluation: Pos() beside I32() in the call could give the position after the
                    // id.
                    const std::size_t at = in_.Pos();
                    CheckLibrary(at, in_.I32("a library id"));
                    break;
                }
                default:
                    break;
            }
        }
        if (withLibrary) {
            const std::size_t at = in_.Pos();
            CheckLibrary(at, in_.I32("a library id"));
        }
        records_.classes.push_back(std::move(info));
        return records_.classes.size() - 1;
    }

    // Sees only the libraries declared so far, so one that follows later in the stream does not
    // count.
    void CheckLibrary(std::size_t offset, std::int32_t id) {
        if (libraries_.Find(id) == IdIndex::NONE) {
            Fail(offset, "library id " + std::to_string(id) + " is not defined before its use");
        }
    }

    // Consumes one value of a type that KnownPrimitive has accepted; for an unknown type FixedSize
    // would give 0 and nothing would be read.
    Value ReadPrimitive(PrimitiveType type) {
        Value v;
        v.kind = ValueKind::Primitive;
        v.offset = in_.Pos();
        v.primitive = type;
        switch (type) {
            case PrimitiveType::Null:
                break;
            case PrimitiveType::String:
            case PrimitiveType::Decimal:
                in_.String("a primitive value");
                break;
            case PrimitiveType::Char: {
                // One character in UTF-8: its first byte tells how many follow.
                const std::uint8_t lead = in_.U8("a character");
                // For example, 0x41 stands alone, 0xC3 has one more byte, 0xE2 has two and 0xF0
                // has three.
                const std::size_t more = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
                in_.Skip(more, "a character");
                break;
            }
            default:
                v.bits = in_.Bits(FixedSize(type), "a primitive value");
                break;
        }
        return v;
    }

    // Gives the object one slot per declared member in the value table, in order, so the value of
    // member i is at firstValue + i.
    void ParseValues(std::size_t objectIndex, int depth) {
        const std::size_t memberCount =
            records_.classes[records_.objects[objectIndex].classIndex].members.size();
        // The sum over all objects may not exceed the file's size in bytes, because a short run of
        // nulls can claim many values. With 1000 members per object and a file of 20000 bytes, the
        // 21st object is refused, before its slots are allocated.
        valueBudget_ += memberCount;
        if (valueBudget_ > in_.Size()) {
            Fail(records_.objects[objectIndex].offset, "more member values than the file can hold");
        }
        // Nested records append their own values after these: index, never hold a reference.
        const std::size_t first = records_.values.size();
        records_.values.resize(first + memberCount);
        records_.objects[objectIndex].firstValue = first;
        // Nulls still owed from a run. A run of 3 at member 2 gives that member its null and sets
        // this to 2; members 3 and 4 then take theirs without reading anything. Nested objects
        // keep a count of their own.
        std::size_t nulls = 0;
        for (std::size_t i = 0; i < memberCount; ++i) {
            // Copied: parsing a nested record may add classes and move this vector.
            const Member m = records_.classes[records_.objects[objectIndex].classIndex].members[i];
            if (nulls > 0) {
                // A run of nulls stands for object members only; plain values are always written.
                if (m.type == BinaryType::Primitive) {
                    Fail(in_.Pos(), "a run of nulls covers the plain member " + Quote(m.name));
                }
                --nulls;
                records_.values[first + i] = Value{ValueKind::Null, in_.Pos()};
                continue;
            }
            // A plain member has no record byte before its value, so its declared type decides how
            // to read it. The count passed to ReadValueRecord includes the current member.
            const Value v = m.type == BinaryType::Primitive
                                ? ReadPrimitive(m.primitive)
                                : ReadValueRecord(memberCount - i, nulls, depth);
            records_.values[first + i] = v;
        }
    }

    // The value of a member that is not a plain primitive: a reference, a null, a run of
    // nulls, or an object written in place.
    Value ReadValueRecord(std::size_t membersLeft, std::size_t& nullsAfter, int depth) {
        // Goes round again only after a library declaration, which is not itself a value; the
        // other cases return or fail.
        for (;;) {
            Value v;
            v.offset = in_.Pos();
            const std::uint8_t type = in_.U8("a member value");
            switch (static_cast<RecordType>(type)) {
                case RecordType::MemberReference: {
                    v.kind = ValueKind::Reference;
                    v.ref = in_.I32("an object reference");
                    if (v.ref == 0) Fail(v.offset, "reference to object id 0");
                    return v;
                }
                case RecordType::ObjectNull:
                    v.kind = ValueKind::Null;
                    return v;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    const std::int64_t count =
                        type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)
                            ? in_.U8("a null count")
                            : in_.I32("a null count");
                    // A run covers at least this member and no more than are left, so it cannot
                    // spill over into another object. The test for less than 1 must come before
                    // the cast to unsigned.
                    if (count < 1 || static_cast<std::uint64_t>(count) > membersLeft) {
                        Fail(v.offset, "run of " + std::to_string(count) + " nulls for " +
                                           std::to_string(membersLeft) + " members left");
                    }
                    nullsAfter = static_cast<std::size_t>(count - 1);
                    v.kind = ValueKind::Null;
                    return v;
                }
                case RecordType::MemberPrimitiveTyped: {
                    const std::size_t at = in_.Pos();
                    const std::uint8_t p = in_.U8("a primitive type");
                    if (!KnownPrimitive(p)) Fail(at, "unknown primitive type " + std::to_string(p));
                    Value prim = ReadPrimitive(static_cast<PrimitiveType>(p));
                    // Moves the offset back from the data to the record byte, where the offsets of
                    // the other kinds of value point too.
                    prim.offset = v.offset;
                    return prim;
                }
                case RecordType::BinaryLibrary:
                    // A library may be declared just before the object that first needs it.
                    ParseLibrary(v.offset);
                    continue;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::BinaryObjectString:
                case RecordType::ArraySinglePrimitive:
                    // An object written in place enters the tables like any other and the member
                    // gets a reference to it, so the resolver need not tell the two forms apart.
                    v.kind = ValueKind::Reference;
                    v.ref = ParseObject(type, v.offset, depth + 1);
                    return v;
                default:
                    break;
            }
            Fail(v.offset, "unexpected record type " + std::to_string(type) + " as a member value");
        }
    }

    Input in_;
    Records records_;
    // Member values claimed so far by all objects together, nested ones included.
    std::size_t valueBudget_ = 0;
    IdIndex libraries_;
};

}  // namespace

// The parser is gone when this returns, but the tables still refer to the caller's bytes, which
// must outlive them.
Records ParseRecords(std::span<const std::uint8_t> bytes) {
    return Parser(bytes).Run();
}

}  // namespace mf::nrbf
