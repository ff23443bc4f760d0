/*
 * Reads input scripts and recordings into an InputScript and plays them into an InputState. Load
 * fetches the text and Parse picks the reader: ScriptReader for a single JSON value holding
 * gestures, RecordingReader for one JSON object a line. Both return "" on success or a message.
 * InputScriptPlayer then works frame by frame: Steer hands out a recorded frame's facts and sets
 * the clock, while Feed sends recorded events or takes gestures through WAITING, RUNNING,
 * RELEASE_NEXT and DONE. Recordings fill frames and scripts fill gestures, so one player serves
 * both.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/core/Application.h"
#include "platform/scene/JsonProblem.h"

namespace mf {
namespace {

using nlohmann::json;

// Slack in seconds for comparing times, so that rounding does not cost a frame: an elapsed
// 0.0999999 counts as having reached 0.1.
constexpr double TIME_EPSILON = 1e-6;

// "unknown field ..." naming the first field of `j` not among `allowed`, or "" when all are.
std::string UnknownField(const json& j, std::initializer_list<std::string_view> allowed) {
    // Needs an object, since key() throws when iterating an array; the callers check that first.
    // The list of known names is built only once a fault is found.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (known) continue;
        std::string list;
        for (std::string_view a : allowed)
            list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
        return "unknown field \"" + it.key() + "\" (known: " + list + ")";
    }
    return "";
}

// Reads one script; the first fault found ends the reading with its message.
class ScriptReader {
public:
    // Only a view of the source name is kept, so the string behind it must outlive the reader.
    explicit ScriptReader(std::string_view source) : source_(source) {}

    std::string Read(const json& root, InputScript& out) {
        if (!root.is_object()) return Fail("", "expected an object with a list \"events\"");
        if (!OnlyKeys(root, "", {"events", "units", "comment"})) return error_;
        // The script's own "units" is the default for its gestures, which is why it is read before
        // them; a gesture can override it with a "units" of its own.
        bool fractions = false;
        if (root.contains("units") && !ReadUnits(root["units"], "units", fractions)) return error_;
        if (!root.contains("events")) return Fail("", "missing the list \"events\"");
        const json& events = root["events"];
        if (!events.is_array()) return Fail("events", "expected a list");
        out.gestures.clear();
        for (std::size_t i = 0; i < events.size(); ++i) {
            ScriptedGesture g;
            g.fractions = fractions;
            // On a fault the gestures read so far stay in out, so out is meaningful only when the
            // returned text is empty.
            if (!ReadGesture(events[i], "events[" + std::to_string(i) + "]", g)) return error_;
            out.gestures.push_back(std::move(g));
        }
        return "";
    }

private:
    // Stores the message and returns it too. Functions that return text pass it on directly, while
    // the bool ones write "return Fail(...), false" and leave the text in error_ for Read.
    std::string Fail(const std::string& where, const std::string& what) {
        error_ = std::string(source_) + ": " + (where.empty() ? "" : where + ": ") + what;
        return error_;
    }

    bool OnlyKeys(const json& j, const std::string& where,
                  std::initializer_list<std::string_view> allowed) {
        const std::string unknown = UnknownField(j, allowed);
        if (!unknown.empty()) Fail(where, unknown);
        return unknown.empty();
    }

    bool ReadUnits(const json& j, const std::string& where, bool& fractions) {
        // Comparing a json value with a string is false for any other type, so a number or list
        // ends up in the error branch without a type check.
        if (j == "pixels")
            fractions = false;
        else if (j == "fraction" || j == "fractions")
            fractions = true;
        else
            return Fail(where, "expected \"pixels\" or \"fraction\""), false;
        return true;
    }

    bool ReadNumber(const json& j, const std::string& where, double& out) {
        if (!j.is_number() || !std::isfinite(j.get<double>()))
            return Fail(where, "expected a number"), false;
        out = j.get<double>();
        return true;
    }

    bool ReadPoint(const json& j, const std::string& where, glm::vec2& out) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return Fail(where, "expected a point [x, y] of two numbers"), false;
        // Checked as doubles: a value beyond a float has no point on any screen.
        const double x = j[0].get<double>(), y = j[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y))
            return Fail(where, "expected a point [x, y] of two numbers"), false;
        if (std::abs(x) > double(std::numeric_limits<float>::max()) ||
            std::abs(y) > double(std::numeric_limits<float>::max()))
            return Fail(where, "number out of range for a point"), false;
        out = {float(x), float(y)};
        return true;
    }

    // With positive set, 0 is refused as well, which is what drags ask for; holds accept 0.
    bool ReadSeconds(const json& j, const std::string& where, bool positive, float& out) {
        double v = 0.0;
        if (!ReadNumber(j, where, v)) return false;
        if (positive ? !(v > 0.0) : v < 0.0)
            return Fail(where, positive ? "expected a number of seconds above 0"
                                        : "expected a number of seconds, 0 or more"),
                   false;
        // Held in a float: a longer time would become infinite.
        if (v > double(std::numeric_limits<float>::max()))
            return Fail(where, "number out of range for seconds"), false;
        out = float(v);
        return true;
    }

    bool ReadGesture(const json& e, const std::string& where, ScriptedGesture& g) {
        if (!e.is_object()) return Fail(where, "expected an object"), false;
        if (!OnlyKeys(e, where,
                      {"frame", "time", "tap", "drag", "key", "units", "finger", "pointer", "hold",
                       "comment"}))
            return false;

        // When.
        const bool hasFrame = e.contains("frame"), hasTime = e.contains("time");
        // Equal flags mean that both fields or neither were given, and both cases are errors.
        if (hasFrame == hasTime)
            return Fail(where, "give exactly one of \"frame\" and \"time\""), false;
        if (hasFrame) {
            const json& f = e["frame"];
            // The parser stores 5 as unsigned, -5 as signed and 5.0 as floating point. The first
            // two are tested in their own type, and 5.0 is refused even though its value is whole.
            const bool whole = f.is_number_unsigned()
                                   ? f.get<std::uint64_t>() >= 1
                                   : f.is_number_integer() && f.get<long long>() >= 1;
            if (!whole)
                return Fail(where + ".frame", "expected a whole frame number, 1 or more"), false;
            g.atFrame = true;
            g.frame = f.get<std::uint64_t>();
        } else {
            double t = 0.0;
            if (!ReadNumber(e["time"], where + ".time", t)) return false;
            if (t < 0.0) return Fail(where + ".time", "expected seconds, 0 or more"), false;
            g.atFrame = false;
            g.time = t;
        }
        // Comes after the default was copied into g and before the points are checked against it
        // at the end.
        if (e.contains("units") && !ReadUnits(e["units"], where + ".units", g.fractions))
            return false;

        // Who.
        if (e.contains("pointer")) {
            // Read before "finger", whose check depends on g.mouse. The order of the fields in the
            // JSON text therefore does not matter.
            const json& p = e["pointer"];
            if (p == "mouse")
                g.mouse = true;
            else if (p != "touch")
                return Fail(where + ".pointer", "expected \"touch\" or \"mouse\""), false;
        }
        if (e.contains("finger")) {
            const json& f = e["finger"];
            constexpr long long MAX_FINGER = std::numeric_limits<int>::max();
            // The range is tested at full width before the conversion to int, so 3000000000 is
            // refused and does not wrap to a negative finger.
            const bool fits = f.is_number_unsigned()
                                  ? f.get<std::uint64_t>() <= std::uint64_t(MAX_FINGER)
                                  : f.is_number_integer() && f.get<long long>() >= 0 &&
                                        f.get<long long>() <= MAX_FINGER;
            if (!fits) return Fail(where + ".finger", "expected a finger number, 0 or more"), false;
            if (g.mouse) return Fail(where + ".finger", "a mouse gesture has no finger"), false;
            g.finger = f.get<int>();
        }

        // What.
        const int kinds = int(e.contains("tap")) + int(e.contains("drag")) + int(e.contains("key"));
        if (kinds != 1)
            return Fail(where, "give exactly one of \"tap\", \"drag\" and \"key\""), false;
        // Hold and drag length share g.seconds, so a gesture cannot carry both.
        if (e.contains("hold") && e.contains("drag"))
            return Fail(where + ".hold",
                        "a drag lasts its \"seconds\"; \"hold\" is for taps and keys"),
                   false;
        if (e.contains("hold") && !ReadSeconds(e["hold"], where + ".hold", false, g.seconds))
            return false;

        if (e.contains("tap")) {
            g.kind = ScriptedGesture::Kind::TAP;
            glm::vec2 p;
            if (!ReadPoint(e["tap"], where + ".tap", p)) return false;
            g.points = {p};
        } else if (e.contains("key")) {
            g.kind = ScriptedGesture::Kind::KEY;
            const json& k = e["key"];
            // KeyCode::None stands for both a value that is not text and a name that is not known,
            // so one check covers the two.
            g.key = k.is_string() ? KeyFromName(k.get<std::string>()) : KeyCode::None;
            if (g.key == KeyCode::None)
                return Fail(where + ".key", "expected a key name such as \"RightArrow\" or \"A\""),
                       false;
            // Tests the gesture's own fields and not g.fractions, which may be set by the
            // script-wide default; a key press in a script that uses fractions is fine.
            if (e.contains("pointer") || e.contains("finger") || e.contains("units"))
                return Fail(where, "a key press has no pointer, finger or units"), false;
        } else {
            // Collects the points in playing order: from, the optional path, then to. From [0,0],
            // path [[5,5]] and to [10,0] give three points. The player relies on the first being
            // the start and the last the end.
            g.kind = ScriptedGesture::Kind::DRAG;
            const json& d = e["drag"];
            const std::string at = where + ".drag";
            if (!d.is_object())
                return Fail(at, "expected an object with \"from\", \"to\" and \"seconds\""), false;
            if (!OnlyKeys(d, at, {"from", "to", "path", "seconds"})) return false;
            for (const char* need : {"from", "to", "seconds"})
                if (!d.contains(need))
                    return Fail(at, std::string("missing \"") + need + "\""), false;
            glm::vec2 p;
            if (!ReadPoint(d["from"], at + ".from", p)) return false;
            g.points.push_back(p);
            if (d.contains("path")) {
                const json& path = d["path"];
                if (!path.is_array()) return Fail(at + ".path", "expected a list of points"), false;
                for (std::size_t i = 0; i < path.size(); ++i) {
                    if (!ReadPoint(path[i], at + ".path[" + std::to_string(i) + "]", p))
                        return false;
                    g.points.push_back(p);
                }
            }
            if (!ReadPoint(d["to"], at + ".to", p)) return false;
            g.points.push_back(p);
            if (!ReadSeconds(d["seconds"], at + ".seconds", true, g.seconds)) return false;
        }

        // Done last, when both the units and the points are known. The borders 0 and 1 are
        // allowed, and a key press has no points to fail on. Points in pixels are not limited
        // here.
        if (g.fractions)
            for (const glm::vec2& p : g.points)
                if (p.x < 0.0f || p.x > 1.0f || p.y < 0.0f || p.y > 1.0f)
                    return Fail(where, "a point in fractions of the screen lies outside 0..1"),
                           false;
        return true;
    }

    std::string_view source_;
    std::string error_;
};

// --- recordings -----------------------------------------------------------------------------

constexpr int RECORDING_VERSION = 1;

// Reads a recording, one JSON object a line; the first fault ends the reading with its line.
class RecordingReader {
public:
    explicit RecordingReader(std::string_view source) : source_(source) {}

    std::string Read(std::string_view text, InputScript& out) {
        // Clears what an earlier parse may have left in out. The recording is created before any
        // line is read, because ReadStart fills it in place and the frame lines build on it.
        out.gestures.clear();
        out.frames.clear();
        out.end.reset();
        out.recording.emplace();
        std::size_t pos = 0;
        while (pos < text.size()) {
            // Counted before any check, so that Fail names the line being read, starting from 1.
            ++line_;
            const std::size_t nl = text.find('\n', pos);
            // The recorder ends each line with a newline, so text without one at the end is a line
            // whose writing was interrupted.
            if (nl == std::string_view::npos)
                return Fail("the line is cut off (no end of line): the recording stops in the "
                            "middle of a line");
            std::string_view line = text.substr(pos, nl - pos);
            pos = nl + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Tested before parsing: once the end line has been read, even an empty line after it
            // is an error.
            if (out.end) return Fail("a line after the end line");
            json j;
            try {
                j = json::parse(line.begin(), line.end());
            } catch (const json::exception& e) {
                std::string what = JsonProblem(e, line);
                if (const auto at = what.find("at line 1, column "); at != std::string::npos)
                    what.replace(at, 18, "at column ");
                return Fail("not valid JSON: " + what);
            }
            if (!j.is_object()) return Fail("expected an object");
            bool ok = false;
            // The order of these tests matters. An input line also has a "frame" field, so "input"
            // has to be looked for first, or events would be read as frames.
            if (line_ == 1)
                ok = j.contains("recording") ? ReadStart(j, *out.recording)
                                             : (Fail("expected the recording's first line"), false);
            else if (j.contains("end"))
                ok = ReadEnd(j, out);
            else if (j.contains("input"))
                ok = ReadInput(j, out);
            else if (j.contains("frame"))
                ok = ReadFrame(j, out);
            else
                ok = (Fail("expected a frame, an input or the end line"), false);
            if (!ok) return error_;
        }
        // A missing end line is not an error: out.end then stays empty, and the recording of a run
        // that broke off after a whole line can still be read.
        if (line_ == 0) return Fail("empty recording");
        return "";
    }

private:
    std::string Fail(const std::string& what) {
        error_ = std::string(source_) + ": line " + std::to_string(line_) + ": " + what;
        return error_;
    }
    // Lets the bool functions report and fail in a single return statement.
    bool Bad(const std::string& what) { return Fail(what), false; }

    bool OnlyKeys(const json& j, std::initializer_list<std::string_view> allowed) {
        const std::string unknown = UnknownField(j, allowed);
        return unknown.empty() || Bad(unknown);
    }
    bool Need(const json& j, std::initializer_list<const char*> fields) {
        for (const char* f : fields)
            if (!j.contains(f)) return Bad(std::string("missing \"") + f + "\"");
        return true;
    }

    // A whole number from `low` to `high`.
    template <class T>
    bool Whole(const json& j, const char* field, T low, T high, T& out) {
        bool fits = false;
        if (j.is_number_unsigned()) {
            const std::uint64_t v = j.get<std::uint64_t>();
            fits = std::cmp_greater_equal(v, low) && std::cmp_less_equal(v, high);
            if (fits) out = T(v);
        } else if (j.is_number_integer()) {
            const std::int64_t v = j.get<std::int64_t>();
            fits = std::cmp_greater_equal(v, low) && std::cmp_less_equal(v, high);
            if (fits) out = T(v);
        }
        if (!fits)
            return Bad(std::string("\"") + field + "\": expected a whole number from " +
                       std::to_string(low) + " to " + std::to_string(high));
        return true;
    }

    bool Point(const json& j, glm::vec2& out) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return Bad("\"at\": expected a point [x, y] of two numbers");
        const double x = j[0].get<double>(), y = j[1].get<double>();
        constexpr double MAX = double(std::numeric_limits<float>::max());
        // Tested as doubles, because converting a value beyond float's range is undefined.
        if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > MAX || std::abs(y) > MAX)
            return Bad("\"at\": number out of range for a point");
        out = {float(x), float(y)};
        return true;
    }

    // Fills count ints, so out must have room for that many: two for the start line's window, four
    // for a frame's window and drawable. Each has to lie from 1 to 16384, which also rules out a
    // zero size.
    bool Size(const json& j, const char* field, std::size_t count, int* out) {
        if (!j.is_array() || j.size() != count)
            return Bad(std::string("\"") + field + "\": expected " + std::to_string(count) +
                       " whole numbers");
        for (std::size_t i = 0; i < count; ++i)
            if (!Whole(j[i], field, 1, 16384, out[i])) return false;
        return true;
    }

    bool ReadStart(const json& j, RecordingStart& start) {
        // Need runs before the fields are read below, since operator[] on a const json is
        // undefined for a missing key. "recording" is not in its list because Read has already
        // found it.
        if (!OnlyKeys(j, {"recording", "seed", "window", "scene", "ads", "ad_page", "utc_us",
                          "data", "comment"}) ||
            !Need(j, {"window", "utc_us"}))
            return false;
        int version = 0;
        // The wide range lets a recording of a later version through to the next check, which
        // gives a clearer message than a range error.
        if (!Whole(j["recording"], "recording", 1, 1000000, version)) return false;
        if (version != RECORDING_VERSION)
            return Bad("a recording of version " + std::to_string(version) +
                       "; this build reads version " + std::to_string(RECORDING_VERSION));
        // Null and a missing field both leave start.seed as it was.
        if (j.contains("seed") && !j["seed"].is_null()) {
            std::uint64_t seed = 0;
            if (!Whole(j["seed"], "seed", std::uint64_t(0),
                       std::numeric_limits<std::uint64_t>::max(), seed))
                return false;
            start.seed = seed;
        }
        int size[2];
        if (!Size(j["window"], "window", 2, size)) return false;
        start.window = {size[0], size[1]};
        // Both fields are optional text, so one loop checks and stores them; a missing one keeps
        // its default.
        for (auto [field, target] : {std::pair{"scene", &start.scene}, {"ads", &start.ads}}) {
            if (!j.contains(field)) continue;
            if (!j[field].is_string()) return Bad(std::string("\"") + field + "\": expected text");
            *target = j[field].get<std::string>();
        }
        if (j.contains("ad_page")) {
            if (!j["ad_page"].is_boolean()) return Bad("\"ad_page\": expected true or false");
            start.adPage = j["ad_page"].get<bool>();
        }
        // Kept at 0 or more, so that the subtraction from the largest int64 in ReadFrame cannot
        // overflow.
        if (!Whole(j["utc_us"], "utc_us", std::int64_t(0), std::numeric_limits<std::int64_t>::max(),
                   start.utcMicros))
            return false;
        return !j.contains("data") || Files(j["data"], start.data);
    }

    // A list of data files: {"file", "size", "fnv1a64"} each.
    bool Files(const json& data, std::vector<RecordingStart::DataFile>& out) {
        if (!data.is_array()) return Bad("\"data\": expected a list of files");
        for (const json& f : data) {
            RecordingStart::DataFile file;
            if (!f.is_object() || !f.contains("file") || !f["file"].is_string() ||
                !f.contains("fnv1a64") || !f["fnv1a64"].is_string() || !f.contains("size"))
                return Bad("\"data\": expected files {\"file\", \"size\", \"fnv1a64\"}");
            file.name = f["file"].get<std::string>();
            if (!Whole(f["size"], "size", std::uint64_t(0),
                       std::numeric_limits<std::uint64_t>::max(), file.size))
                return false;
            const std::string hex = f["fnv1a64"].get<std::string>();
            const char* end = hex.data() + hex.size();
            // Sixteen hexadecimal digits fill exactly 64 bits. from_chars takes no 0x prefix and
            // stops at the first character that is not a digit, so ptr short of the end reveals
            // stray text.
            auto [ptr, ec] = std::from_chars(hex.data(), end, file.hash, 16);
            if (hex.size() != 16 || ec != std::errc() || ptr != end)
                return Bad("\"fnv1a64\": expected 16 hexadecimal digits");
            out.push_back(std::move(file));
        }
        return true;
    }

    bool ReadFrame(const json& j, InputScript& out) {
        if (!OnlyKeys(j, {"frame", "dt", "clock_us", "window", "pause"}) ||
            !Need(j, {"dt", "clock_us"}))
            return false;
        std::uint64_t frame = 0;
        if (!Whole(j["frame"], "frame", std::uint64_t(1), std::numeric_limits<std::uint64_t>::max(),
                   frame))
            return false;
        // Frames have to run 1, 2, 3 without gaps, because Steer and Feed find frame n at index n
        // - 1. After two frames, only number 3 is accepted.
        if (frame != out.frames.size() + 1)
            return Bad("frame " + std::to_string(frame) + " where frame " +
                       std::to_string(out.frames.size() + 1) + " was due");
        RecordedFrame f;
        const json& dt = j["dt"];
        // Written as a negated >= so that a NaN would fail as well.
        if (!dt.is_number() || !(dt.get<double>() >= 0.0) || dt.get<double>() > 1.0)
            return Bad("\"dt\": expected seconds from 0 to 1");
        f.facts.dt = float(dt.get<double>());
        std::int64_t clock = 0;
        // The upper bound is what is left above the start time, so the sum below cannot overflow.
        // A start at 1000 and a clock_us of 16 give 1016.
        if (!Whole(j["clock_us"], "clock_us", std::int64_t(0),
                   std::numeric_limits<std::int64_t>::max() - out.recording->utcMicros, clock))
            return false;
        f.facts.utcMicros = out.recording->utcMicros + clock;
        // The recorder writes sizes only when they change, so a frame without them takes over
        // those of the frame before; the first frame takes the start window for both.
        if (j.contains("window")) {
            int size[4];
            if (!Size(j["window"], "window", 4, size)) return false;
            f.facts.window = {size[0], size[1]};
            f.facts.drawable = {size[2], size[3]};
        } else if (out.frames.empty()) {
            f.facts.window = f.facts.drawable = out.recording->window;
        } else {
            f.facts.window = out.frames.back().facts.window;
            f.facts.drawable = out.frames.back().facts.drawable;
        }
        if (j.contains("pause")) {
            if (!j["pause"].is_boolean()) return Bad("\"pause\": expected true or false");
            f.facts.pause = j["pause"].get<bool>() ? 1 : -1;
        }
        out.frames.push_back(std::move(f));
        return true;
    }

    bool ReadInput(const json& j, InputScript& out) {
        std::uint64_t frame = 0;
        if (!j.contains("frame")) return Bad("missing \"frame\"");
        if (!Whole(j["frame"], "frame", std::uint64_t(1), std::numeric_limits<std::uint64_t>::max(),
                   frame))
            return false;
        // The frame is at least 1 and must equal the number of frames read, so there is a last
        // frame for the event to be added to below. An input ahead of the first frame line is
        // refused here.
        if (frame != out.frames.size())
            return Bad("an input of frame " + std::to_string(frame) + " after frame " +
                       std::to_string(out.frames.size()) + "'s line");
        const json& kind = j["input"];
        // A value that is not text becomes an empty name, which matches no kind and ends in the
        // error at the bottom.
        const std::string name = kind.is_string() ? kind.get<std::string>() : "";
        using K = RawInput::Kind;
        RawInput e;
        if (name == "touch_down" || name == "touch_move" || name == "touch_up") {
            e.kind = name == "touch_down" ? K::POINTER_DOWN
                     : name == "touch_move" ? K::POINTER_MOVE : K::POINTER_UP;
            e.down = e.kind != K::POINTER_UP;
            // The order in this chain matters: Need proves that the fields exist before they are
            // indexed. The branches below follow the same pattern.
            if (!OnlyKeys(j, {"frame", "input", "finger", "at"}) || !Need(j, {"finger", "at"}) ||
                !Whole(j["finger"], "finger", 0, std::numeric_limits<int>::max(), e.id) ||
                !Point(j["at"], e.position))
                return false;
        } else if (name == "touch_cancel") {
            e.kind = K::POINTER_CANCEL;
            if (!OnlyKeys(j, {"frame", "input", "finger"}) || !Need(j, {"finger"}) ||
                !Whole(j["finger"], "finger", 0, std::numeric_limits<int>::max(), e.id))
                return false;
        } else if (name == "mouse_move") {
            e.kind = K::MOUSE_MOVE;
            if (!OnlyKeys(j, {"frame", "input", "at"}) || !Need(j, {"at"}) ||
                !Point(j["at"], e.position))
                return false;
        } else if (name == "mouse_down" || name == "mouse_up") {
            e.kind = K::MOUSE_BUTTON;
            e.down = name == "mouse_down";
            if (!OnlyKeys(j, {"frame", "input", "button", "at"}) || !Need(j, {"button", "at"}) ||
                !Whole(j["button"], "button", 0, MouseButtons::COUNT - 1, e.id) ||
                !Point(j["at"], e.position))
                return false;
        } else if (name == "key_down" || name == "key_up") {
            e.kind = K::KEY;
            e.down = name == "key_down";
            if (!OnlyKeys(j, {"frame", "input", "key"}) || !Need(j, {"key"})) return false;
            const KeyCode key =
                j["key"].is_string() ? KeyFromName(j["key"].get<std::string>()) : KeyCode::None;
            if (key == KeyCode::None)
                return Bad("\"key\": expected a key name such as \"RightArrow\" or \"A\"");
            e.id = int(key);
        } else if (name == "release_all") {
            e.kind = K::RELEASE_ALL;
            if (!OnlyKeys(j, {"frame", "input"})) return false;
        } else {
            return Bad("\"input\": expected touch_down, touch_move, touch_up, touch_cancel, "
                       "mouse_move, mouse_down, mouse_up, key_down, key_up or release_all");
        }
        out.frames.back().inputs.push_back(e);
        return true;
    }

    // Comes after the frame lines and checks its count against them, so whole frame lines lost
    // from the end are noticed. Input lines are not counted.
    bool ReadEnd(const json& j, InputScript& out) {
        if (!OnlyKeys(j, {"end", "frames", "scene", "data"}) || !Need(j, {"frames", "scene"}))
            return false;
        if (j["end"] != true) return Bad("\"end\": expected true");
        RecordingEnd end;
        if (!Whole(j["frames"], "frames", std::uint64_t(0),
                   std::numeric_limits<std::uint64_t>::max(), end.frames))
            return false;
        if (end.frames != out.frames.size())
            return Bad("the end line counts " + std::to_string(end.frames) +
                       " frames; the recording holds " + std::to_string(out.frames.size()));
        if (!j["scene"].is_string()) return Bad("\"scene\": expected text");
        end.scene = j["scene"].get<std::string>();
        if (j.contains("data") && !Files(j["data"], end.data)) return false;
        out.end = std::move(end);
        return true;
    }

    std::string_view source_;
    std::string error_;
    std::size_t line_ = 0;
};

// A recording starts with a line that is an object holding "recording"; a script is one JSON
// value, whose first line alone is never such an object (the field is unknown to scripts).
bool LooksLikeRecording(std::string_view text) {
    // Without a newline nl is npos and substr takes the whole text, so a script on a single line
    // is parsed in full here. The last argument turns exceptions off: a first line such as a lone
    // brace gives a discarded value, which is not an object.
    const std::size_t nl = text.find('\n');
    const std::string_view first = text.substr(0, nl);
    const json j = json::parse(first.begin(), first.end(), nullptr, false);
    return j.is_object() && j.contains("recording");
}

}  // namespace

std::string InputScript::Parse(std::string_view text, InputScript& out, std::string_view source) {
    if (LooksLikeRecording(text)) {
        try {
            return RecordingReader(source).Read(text, out);
        } catch (const json::exception& e) {
            // The reader checks each type before converting; this is a last guard.
            out = InputScript();
            return std::string(source) + ": " + JsonProblem(e, {});
        }
    }
    // A reused out may still hold a recording, and the player would then replay its frames and
    // clock beside the new gestures.
    out.recording.reset();
    out.frames.clear();
    out.end.reset();
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        return std::string(source) + ": not valid JSON: " + e.what();
    } catch (const json::exception& e) {
        // A number beyond a double (1e999) is an out_of_range error, not a parse error.
        return std::string(source) + ": not valid JSON: " + JsonProblem(e, text);
    }
    try {
        return ScriptReader(source).Read(root, out);
    } catch (const json::exception& e) {
        // The reader checks each type before converting; this is a last guard.
        out.gestures.clear();
        return std::string(source) + ": " + JsonProblem(e, {});
    }
}

std::string InputScript::Load(const std::string& path, InputScript& out) {
    // Opening a FIFO would wait for a writer for ever; only a regular file is a script.
    std::error_code ec;
    // A path that does not exist passes this test and is reported when the stream fails to open. A
    // folder is refused here.
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return path + ": not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot open the input script";
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file does not set bad() on the stream; it goes on to Parse, which refuses it as
    // invalid JSON.
    if (in.bad()) return path + ": cannot read the input script";
    return Parse(text.str(), out, path);
}

// --- playing --------------------------------------------------------------------------------

glm::vec2 PointAlongPath(const std::vector<glm::vec2>& points, float u) {
    if (points.empty()) return glm::vec2(0.0f);
    if (points.size() == 1 || u <= 0.0f) return points.front();
    if (u >= 1.0f) return points.back();
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += glm::distance(points[i - 1], points[i]);
    // All points coincide, so there is no length to divide up.
    if (total <= 0.0f) return points.back();
    float left = u * total;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float len = glm::distance(points[i - 1], points[i]);
        // The len test skips repeated points, which would otherwise divide zero by zero.
        if (left <= len && len > 0.0f) return glm::mix(points[i - 1], points[i], left / len);
        left -= len;
    }
    // Reached only if rounding leaves a small rest after the last stretch.
    return points.back();
}

namespace {
std::function<Clock::TimePoint()> FixedClock(std::int64_t utcMicros) {
    const Clock::TimePoint at{std::chrono::duration_cast<Clock::TimePoint::duration>(
        std::chrono::microseconds(utcMicros))};
    return [at] { return at; };
}
}  // namespace

// progress_ takes its size from script_, as the parameter has been moved from by then. This needs
// script_ to be declared before progress_, because members are initialised in the order of
// declaration.
InputScriptPlayer::InputScriptPlayer(InputScript script, glm::ivec2 window)
    : script_(std::move(script)), window_(window), progress_(script_.gestures.size()) {
    // A replay's UTC clock is the recording's, from the start of the run (the save's dates).
    if (script_.recording) {
        previousClock_ = Clock::now;
        Clock::now = FixedClock(script_.recording->utcMicros);
    }
}

InputScriptPlayer::~InputScriptPlayer() {
    // Set only for a recording, so a plain script leaves the clock alone. Whatever else swaps
    // Clock::now during the player's life must put it back before this runs.
    if (previousClock_) Clock::now = std::move(previousClock_);
}

bool InputScriptPlayer::Steer(std::uint64_t frame, FrameFacts& facts) {
    // Frames count from 1. Beyond the recording's end, or for a script, this returns false and
    // leaves both facts and the clock as they were.
    if (frame < 1 || frame > script_.frames.size()) return false;
    facts = script_.frames[frame - 1].facts;
    Clock::now = FixedClock(facts.utcMicros);
    return true;
}

// Read at the moment the point is played, so that a change of resolution mid-run is followed.
glm::vec2 InputScriptPlayer::ToScreen(const ScriptedGesture& g, glm::vec2 p) const {
    const glm::vec2 screen{float(Screen::width), float(Screen::height)};
    // Fractions scale with the current screen: (0.5, 0.25) on 540 x 960 gives (270, 240).
    if (g.fractions) return p * screen;
    if (window_.x <= 0 || window_.y <= 0) return p;
    // Pixel points refer to window_ and are scaled to the screen: (1080, 960) in a window of 1080
    // x 1920 becomes (540, 480) on a screen of 540 x 960. The check above avoids a division by
    // zero and passes the point through unscaled.
    return p * screen / glm::vec2(window_);
}

void InputScriptPlayer::Feed(InputState& state, const InputFrame& frame) {
    // A recording's input of this frame, as it was fed.
    if (frame.frame >= 1 && frame.frame <= script_.frames.size()) {
        for (const RawInput& e : script_.frames[frame.frame - 1].inputs) state.Feed(e);
        playedFrames_ = std::max<std::size_t>(playedFrames_, frame.frame);
    }
    // Gestures under way move first, so that one ending and one starting on the same finger
    // in the same frame keep that order.
    for (std::size_t i = 0; i < progress_.size(); ++i) {
        Progress& p = progress_[i];
        if (p.step == Step::RUNNING || p.step == Step::RELEASE_NEXT)
            Advance(script_.gestures[i], p, state, frame);
    }
    // Gestures that fall due together start in the order of the script.
    for (std::size_t i = 0; i < progress_.size(); ++i) {
        Progress& p = progress_[i];
        const ScriptedGesture& g = script_.gestures[i];
        if (p.step != Step::WAITING) continue;
        // A gesture starts on the first frame at or past its moment: time 0.05 with frames at
        // 0.033 and 0.067 starts at 0.067. The step test above keeps it from starting twice.
        const bool due = g.atFrame ? frame.frame >= g.frame : frame.time + TIME_EPSILON >= g.time;
        if (due) Start(g, p, state, frame);
    }
}

void InputScriptPlayer::Start(const ScriptedGesture& g, Progress& p, InputState& state,
                              const InputFrame& f) {
    // Taken from the frame and not from the script, so a gesture that starts late still lasts its
    // full length.
    p.startTime = f.time;
    p.step = Step::RUNNING;
    if (g.kind == ScriptedGesture::Kind::KEY) {
        state.Key(g.key, true);
    } else {
        // ReadGesture gives each tap and drag at least one point, so front() is valid here.
        const glm::vec2 at = ToScreen(g, g.points.front());
        if (g.mouse) {
            // The mouse is moved to the spot first, so the press does not happen at its former
            // position.
            state.MouseMove(at);
            state.MouseButton(MouseButtons::LEFT, true, at);
        } else {
            state.PointerDown(g.finger, at);
        }
    }
    // A tap or key press without hold is released before the next frame; the input state
    // still shows the press in this frame and the release in the next.
    if (g.kind != ScriptedGesture::Kind::DRAG && g.seconds <= 0.0f) {
        p.step = Step::RELEASE_NEXT;
        Advance(g, p, state, f);
    }
}

// Takes one running gesture a step further. Keys and taps wait for their hold to end and are then
// released. A drag moves each frame, reaches its end point when its time is over, and is released
// one frame later.
void InputScriptPlayer::Advance(const ScriptedGesture& g, Progress& p, InputState& state,
                                const InputFrame& f) {
    const double elapsed = f.time - p.startTime;
    const bool over = elapsed + TIME_EPSILON >= double(g.seconds);
    if (g.kind == ScriptedGesture::Kind::KEY) {
        if (p.step == Step::RELEASE_NEXT || over) {
            state.Key(g.key, false);
            Finish(p);
        }
        return;
    }
    // Computed anew on each call, so a release lands correctly after the screen size has changed.
    // For a tap this is its only point.
    const glm::vec2 to = ToScreen(g, g.points.back());
    auto release = [&] {
        if (g.mouse)
            state.MouseButton(MouseButtons::LEFT, false, to);
        else
            state.PointerUp(g.finger, to);
        Finish(p);
    };
    if (g.kind == ScriptedGesture::Kind::TAP) {
        if (p.step == Step::RELEASE_NEXT || over) release();
        return;
    }
    if (p.step == Step::RELEASE_NEXT) {
        release();
        return;
    }
    // Once the time is over, the end point is used as it is, so a long last frame cannot overshoot
    // the path or stop short of it.
    glm::vec2 at = to;
    if (!over) {
        // Along the path as it lies on the screen, so that the speed is even in pixels.
        std::vector<glm::vec2> pixels;
        pixels.reserve(g.points.size());
        for (const glm::vec2& q : g.points) pixels.push_back(ToScreen(g, q));
        // A drag of 1 s is a quarter of the way along after 0.25 s. Dividing by g.seconds is
        // possible because this branch runs only while the elapsed time is still short of it.
        at = PointAlongPath(pixels, float(elapsed / double(g.seconds)));
    }
    if (g.mouse)
        state.MouseMove(at);
    else
        state.PointerMove(g.finger, at);
    // Release is put off to the next frame, so the game sees the pointer down at the end point
    // before it goes up.
    if (over) p.step = Step::RELEASE_NEXT;
}

// Counts a gesture once: Feed passes over those that are DONE in both of its loops.
void InputScriptPlayer::Finish(Progress& p) {
    p.step = Step::DONE;
    ++done_;
}

}  // namespace mf
