#pragma once

#include <cstdint>
#include <string_view>

#include "game/save/DateTime.h"

// The parts of the MS-NRBF format (the binary object-graph stream of the runtime that wrote the
// players' files) that a save file uses. Shared by the reader and the writer.
namespace mf::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

inline constexpr std::string_view LIBRARY_NAME =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view SAVE_CLASS = "Save";

inline constexpr std::string_view BOOL_LIST_CLASS =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view INT_LIST_CLASS =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view DATE_LIST_CLASS =
    "System.Collections.Generic.List`1[[System.DateTime, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

inline constexpr std::string_view LIST_ITEMS = "_items";
inline constexpr std::string_view LIST_SIZE = "_size";
inline constexpr std::string_view LIST_VERSION = "_version";

// What the file says about one element type of the lists.
template <class T>
struct ListTraits;

template <>
struct ListTraits<bool> {
    static constexpr PrimitiveType ELEMENT = PrimitiveType::Boolean;
    static constexpr std::string_view ELEMENT_NAME = "System.Boolean";
    static constexpr std::string_view CLASS = BOOL_LIST_CLASS;
};

template <>
struct ListTraits<std::int32_t> {
    static constexpr PrimitiveType ELEMENT = PrimitiveType::Int32;
    static constexpr std::string_view ELEMENT_NAME = "System.Int32";
    static constexpr std::string_view CLASS = INT_LIST_CLASS;
};

template <>
struct ListTraits<DateTime> {
    static constexpr PrimitiveType ELEMENT = PrimitiveType::DateTime;
    static constexpr std::string_view ELEMENT_NAME = "System.DateTime";
    static constexpr std::string_view CLASS = DATE_LIST_CLASS;
};

// The declaration the reference writer gives a date-time list's `_items`: a system class named
// "System.DateTime[]" rather than a primitive array of date-times. Both mean the same.
inline constexpr std::string_view DATE_ARRAY_CLASS = "System.DateTime[]";

}  // namespace mf::nrbf
