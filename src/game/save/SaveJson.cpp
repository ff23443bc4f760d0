/*
 * Turns a save record into JSON text and back. SAVE_MEMBERS drives both directions, so a member
 * listed there is written, required and read through the Append and Read overloads for its type.
 * Reading parses the whole text first, noting repeated keys on the way, then fills the members,
 * and last looks for names it does not know. Problems with the values travel as BadJson exceptions
 * and become a SaveError before SaveFromJson returns.
 */
#include "game/save/SaveJson.h"

#include "game/save/SaveStore.h"
#include "platform/scene/JsonProblem.h"

#include <array>
#include <limits>
#include <set>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace mf {

namespace {

using Json = nlohmann::json;

// Indexed by the numeric value of DateTimeKind, both when writing and when reading, so the order
// here must match that enum.
constexpr std::array<std::string_view, 3> KIND_NAMES = {"Unspecified", "Utc", "Local"};

void Append(std::string& out, std::int32_t v) {
    out += std::to_string(v);
}
// Without this overload a bool would convert to int and print as 1 or 0, which Read refuses for a
// bool.
void Append(std::string& out, bool v) {
    out += v ? "true" : "false";
}
// The kind is used as an index unchecked, so it must be 0, 1 or 2.
void Append(std::string& out, DateTime v) {
    out += "{\"ticks\": ";
    out += std::to_string(v.ticks);
    out += ", \"kind\": \"";
    out += KIND_NAMES[static_cast<std::size_t>(v.kind)];
    out += "\"}";
}

// An absent list prints as null and an empty one as [], and Read keeps the two apart. The int and
// bool overloads must stay above this template, since its call for an entry finds only those
// declared before it.
template <class T>
void Append(std::string& out, const std::optional<SaveList<T>>& list) {
    if (!list) {
        out += "null";
        return;
    }
    out += '[';
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        if (i > 0) out += ", ";
        Append(out, (*list)[i]);
    }
    out += ']';
}

// Thrown by WholeNumber and the Read overloads, and caught in SaveFromJson.
struct BadJson {
    std::string reason;
};


// As many entries of a list as fit in a save file by their own bytes (ints 4, bools 1,
// date-times 8).
template <class T>
constexpr std::uint64_t MAX_LIST_ENTRIES = SaveStore::MAX_FILE_SIZE /
                                           (std::is_same_v<T, bool>       ? 1
                                            : std::is_same_v<T, DateTime> ? 8
                                                                          : 4);

// The parser stores non-negative integers as unsigned and negative ones as signed, hence the two
// branches. 1.0 and 1e3 are floating point to it and are refused, as is 9223372036854775808, one
// more than an int64 holds.
std::int64_t WholeNumber(const Json& j, std::int64_t low, std::int64_t high,
                         const std::string& what) {
    std::int64_t v = 0;
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_unsigned() &&
               j.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        v = static_cast<std::int64_t>(j.get<std::uint64_t>());
    } else {
        throw BadJson{what + " must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high)};
    }
    // For an int32 member, 2147483648 gets through the conversion above and is refused here.
    if (v < low || v > high) {
        throw BadJson{what + " must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not " + std::to_string(v)};
    }
    return v;
}

void Read(const Json& j, std::int32_t& out, const std::string& what) {
    out = static_cast<std::int32_t>(WholeNumber(j, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max(), what));
}

void Read(const Json& j, bool& out, const std::string& what) {
    if (!j.is_boolean()) throw BadJson{what + " must be true or false"};
    out = j.get<bool>();
}

// Two keys in all, with both names present, means there can be no extra key.
void Read(const Json& j, DateTime& out, const std::string& what) {
    if (!j.is_object() || j.size() != 2 || !j.contains("ticks") || !j.contains("kind")) {
        throw BadJson{what + " must be {\"ticks\": N, \"kind\": K}"};
    }
    out.ticks = WholeNumber(j["ticks"], 0, DateTime::MAX_TICKS, what + " ticks");
    const Json& kind = j["kind"];
    for (std::size_t k = 0; k < KIND_NAMES.size(); ++k) {
        if (kind.is_string() && kind.get<std::string>() == KIND_NAMES[k]) {
            out.kind = static_cast<DateTimeKind>(k);
            return;
        }
    }
    throw BadJson{what + " kind must be \"Utc\", \"Local\" or \"Unspecified\""};
}

// The target is assigned only once every entry has been read. Each entry is named by its index, so
// a bad third entry of a list "x" is reported as "x[2]".
template <class T>
void Read(const Json& j, std::optional<SaveList<T>>& out, const std::string& what) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_array()) throw BadJson{what + " must be an array or null"};
    // Refused before the list is built: its entries alone would not fit in a save file.
    if (j.size() > MAX_LIST_ENTRIES<T>) {
        throw BadJson{what + " has " + std::to_string(j.size()) +
                      " entries, more than a save file can hold"};
    }
    SaveList<T> list;
    for (std::size_t i = 0; i < j.size(); ++i) {
        T v{};
        Read(j[i], v, what + "[" + std::to_string(i) + "]");
        // Adding one by one sets capacity and version too: five entries give capacity 8 and
        // version 5.
        list.Add(v);
    }
    out = std::move(list);
}

}  // namespace

std::string SaveToJson(const Save& save) {
    std::string out = "{\n";
    for (std::size_t i = 0; i < SAVE_MEMBERS.size(); ++i) {
        out += "  \"";
        out += SAVE_MEMBERS[i].name;
        out += "\": ";
        // The variant holds a pointer to member, and the type of that member picks the Append
        // overload.
        std::visit([&](auto field) { Append(out, save.*field); }, SAVE_MEMBERS[i].field);
        out += i + 1 < SAVE_MEMBERS.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

SaveResult<Save> SaveFromJson(std::string_view text) {
    // The parser keeps the last of repeated keys silently; a repeated key is more likely a
    // mistake in an edited file, so it is refused.
    std::vector<std::set<std::string>> keys;
    // Holds the first repeated key. Parsing goes on after it, so a syntax error later in the text
    // is reported instead.
    std::string repeated;
    // One set of keys per open object, innermost last, so "ticks" may occur in many date-times but
    // not twice in one.
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            if (!keys.empty()) keys.pop_back();
        } else if (event == Json::parse_event_t::key && !keys.empty()) {
            const std::string key = parsed.get<std::string>();
            if (!keys.back().insert(key).second && repeated.empty()) repeated = key;
        }
        // Returning false would make the parser drop the value.
        return true;
    };

    Json root;
    try {
        root = Json::parse(text.begin(), text.end(), noteKeys);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> the tail.
        if (const auto colon = what.find("parse error"); colon != std::string::npos) {
            what = what.substr(colon);
        }
        // The parser counts bytes from 1 and SaveError from 0: an error at byte 1 becomes offset
        // 0.
        return SaveError{e.byte > 0 ? e.byte - 1 : 0, "bad JSON: " + what};
    } catch (const Json::exception& e) {
        // A number beyond a double (1e400) is an out_of_range error, without a position.
        return SaveError{SaveError::NO_OFFSET, "bad JSON: " + JsonProblem(e, text)};
    }
    if (!repeated.empty())
        return SaveError{SaveError::NO_OFFSET, "key \"" + repeated + "\" appears twice"};
    if (!root.is_object())
        return SaveError{SaveError::NO_OFFSET, "the JSON text must be an object"};

    Save save;
    try {
        for (const SaveMember& member : SAVE_MEMBERS) {
            const std::string name(member.name);
            const auto it = root.find(name);
            if (it == root.end()) throw BadJson{"member \"" + name + "\" is missing"};
            // A throw part-way leaves some members filled, but that record is dropped and only the
            // error is returned.
            std::visit([&](auto field) { Read(*it, save.*field, name); }, member.field);
        }
        // Every known member is present by now, so what is left to find is a name outside the
        // table, such as a misspelt extra one.
        for (const auto& item : root.items()) {
            bool known = false;
            for (const SaveMember& member : SAVE_MEMBERS)
                known = known || member.name == item.key();
            if (!known) throw BadJson{"unknown member \"" + item.key() + "\""};
        }
    } catch (const BadJson& e) {
        return SaveError{SaveError::NO_OFFSET, e.reason};
    } catch (const Json::exception& e) {
        // The reading above checks every type before converting; this is a last guard.
        return SaveError{SaveError::NO_OFFSET, "bad JSON: " + JsonProblem(e, {})};
    }
    return save;
}

}  // namespace mf
