/*
 * Turns JSON text into an nlohmann tree with a strict recursive-descent reader, and turns an
 * ordered tree back into indented text. ReadJsonFile loads a file whole and passes it to
 * ParseJsonText, which runs one JsonReader over it. The reader moves a single cursor, p_, through
 * the text: Value looks at the next character and picks the method for that kind of value, and
 * Object and Array call Value again for their contents. The first failure is remembered with its
 * position, ends the parsing and reaches the caller as one SceneProblem. Writing is independent of
 * this and goes through the recursive Write.
 */
#include "platform/scene/JsonFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace mf {
namespace {

using Json = nlohmann::json;

// A JSON reader for hand-written data files, building nlohmann's tree. Beyond plain JSON it
// skips // and /* */ comments; it refuses what would bite later: a key given twice, invalid
// UTF-8 (the tree could not be written back), numbers beyond a double, nesting deeper than
// MAX_DEPTH. Errors point at the offending character.
class JsonReader {
public:
    // Object and Array recurse once per level, so this bounds the call stack. The outermost
    // container has depth 0, so 512 nested lists are accepted and the 513th is refused.
    static constexpr int MAX_DEPTH = 512;

    // Only pointers into `text` are kept, so its characters must outlive the reader, including the
    // later call to Error.
    explicit JsonReader(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    // Reads exactly one value with optional space and comments around it. On failure `out` may
    // hold a partly built tree, so ParseJsonText reads into a local one.
    bool Read(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        // SkipSpace returns nothing: an unclosed comment sets error_ and moves p_ to the end,
        // which would otherwise look like a complete read here.
        if (!error_.empty()) return false;
        if (p_ != end_) return Fail("unexpected text after the end of the data");
        return true;
    }

    // "line 3, column 5: expected ',' or '}'"
    std::string Error() const {
        std::size_t line = 1, column = 1;
        for (const char* c = begin_; c < errorAt_; ++c) {
            if (*c == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) {
                ++column;  // count characters, not the bytes of one
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + error_;
    }

private:
    bool Fail(std::string what) { return FailAt(p_, std::move(what)); }
    // Keeps the first failure only, since callers further out may fail again as the error unwinds.
    // The result is false in either case, so that a method can report and leave in one statement.
    bool FailAt(const char* at, std::string what) {
        if (error_.empty()) {
            error_ = std::move(what);
            errorAt_ = at;
        }
        return false;
    }

    std::string Found() const {
        if (p_ == end_) return "the end of the data";
        const unsigned char c = static_cast<unsigned char>(*p_);
        if (c < 0x20 || c >= 0x7F) return "an unexpected character";
        return std::string("'") + *p_ + "'";
    }

    void SkipSpace() {
        while (p_ < end_) {
            const char c = *p_;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                ++p_;
            } else if (c == '/' && p_ + 1 < end_ && p_[1] == '/') {
                p_ = std::find(p_ + 2, end_, '\n');
            } else if (c == '/' && p_ + 1 < end_ && p_[1] == '*') {
                const char* start = p_;
                static constexpr std::string_view CLOSE = "*/";
                const char* close = std::search(p_ + 2, end_, CLOSE.begin(), CLOSE.end());
                if (close == end_) {
                    FailAt(start, "a comment that never ends");
                    p_ = end_;
                    return;
                }
                p_ = close + 2;
            } else {
                return;
            }
        }
    }

    // Expects p_ on the first character of the value and leaves it just past the last one. `depth`
    // is the number of containers around this value; only Object and Array look at it.
    bool Value(Json& out, int depth) {
        if (!error_.empty()) return false;
        if (p_ == end_) return Fail("expected a value, found the end of the data");
        switch (*p_) {
            case '{': return Object(out, depth);
            case '[': return Array(out, depth);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': return Literal("true", out, Json(true));
            case 'f': return Literal("false", out, Json(false));
            case 'n': return Literal("null", out, Json(nullptr));
            default:
                if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Number(out);
                return Fail("expected a value, found " + Found());
        }
    }

    // Compares the length first, so that a text cut off within the word, such as "tru", is not
    // read past its end.
    bool Literal(std::string_view word, Json& out, Json value) {
        if (std::size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return Fail("expected a value, found " + Found());
        p_ += word.size();
        out = std::move(value);
        return true;
    }

    bool Object(Json& out, int depth) {
        if (depth >= MAX_DEPTH) return Fail("data nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
        out = Json::object();
        // Members are added straight to the map inside `out`. Its nodes stay put when others are
        // added, so `it->second` can be filled by the recursive call.
        Json::object_t& object = out.get_ref<Json::object_t&>();
        ++p_;
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        while (true) {
            SkipSpace();
            // After a comma this also refuses a trailing one: in {"a": 1,} the next character is
            // '}' and not a quote.
            if (p_ == end_ || *p_ != '"') return Fail("expected a key in double quotes, found " + Found());
            const char* keyAt = p_;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return Fail("expected ':' after a key, found " + Found());
            ++p_;
            SkipSpace();
            // The key goes in with a null value before its value is read, so a repeated key is
            // caught at once and reported at its second place, keyAt, although the cursor is
            // already past it.
            auto [it, added] = object.emplace(std::move(key), Json());
            if (!added) return FailAt(keyAt, "the key \"" + it->first + "\" is given twice");
            if (!Value(it->second, depth + 1)) return false;
            SkipSpace();
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ < end_ && *p_ == '}') {
                ++p_;
                return true;
            }
            return Fail("expected ',' or '}', found " + Found());
        }
    }

    bool Array(Json& out, int depth) {
        if (depth >= MAX_DEPTH) return Fail("data nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
        out = Json::array();
        Json::array_t& array = out.get_ref<Json::array_t&>();
        ++p_;
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        while (true) {
            SkipSpace();
            // Filled in place; the next emplace may move the list, so no reference is kept.
            if (!Value(array.emplace_back(), depth + 1)) return false;
            SkipSpace();
            if (p_ < end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ < end_ && *p_ == ']') {
                ++p_;
                return true;
            }
            return Fail("expected ',' or ']', found " + Found());
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Checks the number against JSON's grammar by hand, with q running ahead of p_, before any
    // conversion. Then picks the type: 7 becomes unsigned, -7 signed, and 7.0 or 7e0 a double.
    bool Number(Json& out) {
        const char* start = p_;
        const char* q = p_;
        if (*q == '-') ++q;
        if (q == end_ || !Digit(*q)) return FailAt(q, "expected a digit");
        if (*q == '0' && q + 1 < end_ && Digit(q[1])) return FailAt(q, "a number cannot start with 0");
        while (q < end_ && Digit(*q)) ++q;
        bool whole = true;
        if (q < end_ && *q == '.') {
            whole = false;
            ++q;
            if (q == end_ || !Digit(*q)) return FailAt(q, "expected a digit after '.'");
            while (q < end_ && Digit(*q)) ++q;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            whole = false;
            ++q;
            if (q < end_ && (*q == '+' || *q == '-')) ++q;
            if (q == end_ || !Digit(*q)) return FailAt(q, "expected a digit in the exponent");
            while (q < end_ && Digit(*q)) ++q;
        }
        p_ = q;
        // A whole number too large for 64 bits falls through to the double below:
        // 18446744073709551615 stays exact, while 18446744073709551616 becomes a double.
        if (whole) {
            // Whole numbers are kept whole when they fit, as nlohmann does: unsigned from 0.
            if (*start == '-') {
                std::int64_t v = 0;
                if (std::from_chars(start, q, v).ec == std::errc()) {
                    out = Json(Json::number_integer_t(v));
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                if (std::from_chars(start, q, v).ec == std::errc()) {
                    out = Json(Json::number_unsigned_t(v));
                    return true;
                }
            }
        }
        double d = 0.0;
        const auto result = std::from_chars(start, q, d);
        if (result.ec == std::errc::result_out_of_range) {
            // from_chars leaves the value alone then; strtod tells a tiny number (zero or
            // nearly) from one too large.
            d = std::strtod(std::string(start, q).c_str(), nullptr);
            // 1e400 comes back from strtod as infinity and is refused; 1e-400 comes back as zero
            // and is kept.
            if (!std::isfinite(d)) return FailAt(start, "number out of range");
        } else if (result.ec != std::errc() || !std::isfinite(d)) {
            return FailAt(start, "number out of range");
        }
        out = Json(Json::number_float_t(d));
        return true;
    }

    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Hex4(const char* at, std::uint32_t& out) {
        if (end_ - at < 4) return FailAt(at, "expected four hex digits after \\u");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = HexValue(at[i]);
            if (h < 0) return FailAt(at, "expected four hex digits after \\u");
            out = out * 16 + std::uint32_t(h);
        }
        return true;
    }

    // Splits a code point into six-bit groups, with the sequence length in the top bits of the
    // first byte. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, which is C3 A9. Surrogates have no valid
    // encoding, so String combines or refuses them before calling this.
    static void AppendUtf8(std::string& s, std::uint32_t cp) {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xC0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += char(0xE0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        } else {
            s += char(0xF0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3F));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        }
    }

    // Length of the valid UTF-8 sequence at `q` (non-ASCII), or 0.
    std::size_t Utf8Length(const char* q) const {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(q[i]); };
        const std::size_t left = std::size_t(end_ - q);
        const unsigned char c = byte(0);
        auto cont = [&](std::size_t i) { return i < left && (byte(i) & 0xC0) == 0x80; };
        // C0 and C1 could only start overlong forms, so two-byte sequences begin at C2. A stray
        // continuation byte, 80 to BF, matches no case and gives 0.
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            if (!cont(1) || !cont(2)) return 0;
            if (c == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
            if (c == 0xED && byte(1) > 0x9F) return 0;  // a surrogate
            return 3;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3)) return 0;
            if (c == 0xF0 && byte(1) < 0x90) return 0;  // overlong
            if (c == 0xF4 && byte(1) > 0x8F) return 0;  // beyond U+10FFFF
            return 4;
        }
        return 0;
    }

    // Expects p_ on the opening quote and moves it only on success, past the closing one. Until
    // then p_ still marks where the text began, which is where a missing end quote is reported.
    bool String(std::string& out) {
        const char* q = p_ + 1;
        while (true) {
            const char* run = q;
            while (q < end_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20 &&
                   static_cast<unsigned char>(*q) < 0x80)
                ++q;
            out.append(run, q);
            if (q == end_) return FailAt(p_, "a text that never ends (missing '\"')");
            const unsigned char c = static_cast<unsigned char>(*q);
            if (c == '"') {
                p_ = q + 1;
                return true;
            }
            if (c < 0x20) return FailAt(q, "a control character inside a text (write \\n, \\t, ...)");
            if (c >= 0x80) {
                const std::size_t n = Utf8Length(q);
                if (n == 0) return FailAt(q, "invalid UTF-8 inside a text");
                out.append(q, n);
                q += n;
                continue;
            }
            // A backslash escape.
            if (q + 1 == end_) return FailAt(p_, "a text that never ends (missing '\"')");
            const char e = q[1];
            q += 2;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!Hex4(q, cp)) return false;
                    q += 4;
                    // q is now past the six characters of the escape, so q - 6 is its backslash.
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return FailAt(q - 6, "a lone low surrogate in \\u escapes");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (end_ - q < 2 || q[0] != '\\' || q[1] != 'u' || !Hex4(q + 2, low) ||
                            low < 0xDC00 || low > 0xDFFF) {
                            // Hex4 may have recorded its own error. FailAt keeps the first, so it
                            // has to be cleared for this message to be reported.
                            error_.clear();
                            return FailAt(q - 6, "a high surrogate without its low half in \\u escapes");
                        }
                        q += 6;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: return FailAt(q - 2, "an unknown escape in a text");
            }
        }
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    std::string error_;
    const char* errorAt_ = nullptr;
};

bool IsPlain(const nlohmann::ordered_json& j) { return !j.is_object() && !j.is_array(); }

// Appends to `out` without a final newline and does not indent its own first line, as the caller
// has already written the key or padding there. `pad` is for the closing bracket, `inner` for the
// members.
void Write(const nlohmann::ordered_json& j, int indent, std::string& out) {
    const std::string pad(std::size_t(indent) * 2, ' ');
    const std::string inner(std::size_t(indent + 1) * 2, ' ');
    if (j.is_object()) {
        if (j.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            out += inner + nlohmann::json(it.key()).dump() + ": ";
            Write(it.value(), indent + 1, out);
        }
        out += "\n" + pad + "}";
    } else if (j.is_array() && !std::all_of(j.begin(), j.end(), IsPlain)) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (i) out += ",\n";
            out += inner;
            Write(j[i], indent + 1, out);
        }
        out += "\n" + pad + "]";
    } else if (j.is_array()) {
        // An empty list also comes here, as all_of holds for no elements, and is written as [].
        out += "[";
        for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
        out += "]";
    } else {
        out += j.dump();
    }
}

}  // namespace

std::string SceneJsonText(const nlohmann::ordered_json& j) {
    std::string out;
    Write(j, 0, out);
    return out + "\n";
}

// Parses into a local tree, so `out` keeps its old value when the text is refused.
bool ParseJsonText(std::string_view text, const std::string& display, nlohmann::json& out,
                   std::vector<SceneProblem>& problems) {
    JsonReader reader(text);
    Json doc;
    if (!reader.Read(doc)) {
        problems.push_back({display, "", "", "", reader.Error(), ""});
        return false;
    }
    out = std::move(doc);
    return true;
}

bool ReadJsonFile(const std::filesystem::path& path, const std::string& display,
                  nlohmann::json& out, std::vector<SceneProblem>& problems) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // SceneBuilder::BuildInstance compares this exact text to tell a missing prefab from a
        // broken one, so the two must change together.
        problems.push_back({display, "", "", "", "no such file", ""});
        return false;
    }
    // Opening at the end makes tellg give the size. Binary mode keeps that size equal to the bytes
    // read, with no newline translation.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    std::string text;
    if (size >= 0) {
        text.resize(std::size_t(size));
        in.seekg(0);
        in.read(text.data(), size);
    }
    // A read that comes up short sets the stream's fail state and is refused. An empty file gets
    // through with size 0 and fails in the parser instead, as it holds no value.
    if (size < 0 || !in) {
        problems.push_back({display, "", "", "", "cannot be read", ""});
        return false;
    }
    return ParseJsonText(text, display, out, problems);
}

}  // namespace mf
