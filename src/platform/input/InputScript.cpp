#include "platform/input/InputScript.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/scene/JsonProblem.h"

namespace mf {
namespace {

using nlohmann::json;

constexpr double TIME_EPSILON = 1e-6;

// Reads one script; the first fault found ends the reading with its message.
class ScriptReader {
public:
    explicit ScriptReader(std::string_view source) : source_(source) {}

    std::string Read(const json& root, InputScript& out) {
        if (!root.is_object()) return Fail("", "expected an object with a list \"events\"");
        if (!OnlyKeys(root, "", {"events", "units", "comment"})) return error_;
        bool fractions = false;
        if (root.contains("units") && !ReadUnits(root["units"], "units", fractions)) return error_;
        if (!root.contains("events")) return Fail("", "missing the list \"events\"");
        const json& events = root["events"];
        if (!events.is_array()) return Fail("events", "expected a list");
        out.gestures.clear();
        for (std::size_t i = 0; i < events.size(); ++i) {
            ScriptedGesture g;
            g.fractions = fractions;
            if (!ReadGesture(events[i], "events[" + std::to_string(i) + "]", g)) return error_;
            out.gestures.push_back(std::move(g));
        }
        return "";
    }

private:
    std::string Fail(const std::string& where, const std::string& what) {
        error_ = std::string(source_) + ": " + (where.empty() ? "" : where + ": ") + what;
        return error_;
    }

    bool OnlyKeys(const json& j, const std::string& where,
                  std::initializer_list<std::string_view> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (std::string_view a : allowed) known = known || it.key() == a;
            if (known) continue;
            std::string list;
            for (std::string_view a : allowed)
                list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
            Fail(where, "unknown field \"" + it.key() + "\" (known: " + list + ")");
            return false;
        }
        return true;
    }

    bool ReadUnits(const json& j, const std::string& where, bool& fractions) {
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
        if (hasFrame == hasTime)
            return Fail(where, "give exactly one of \"frame\" and \"time\""), false;
        if (hasFrame) {
            const json& f = e["frame"];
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
        if (e.contains("units") && !ReadUnits(e["units"], where + ".units", g.fractions))
            return false;

        // Who.
        if (e.contains("pointer")) {
            const json& p = e["pointer"];
            if (p == "mouse")
                g.mouse = true;
            else if (p != "touch")
                return Fail(where + ".pointer", "expected \"touch\" or \"mouse\""), false;
        }
        if (e.contains("finger")) {
            const json& f = e["finger"];
            constexpr long long MAX_FINGER = std::numeric_limits<int>::max();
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
            g.key = k.is_string() ? KeyFromName(k.get<std::string>()) : KeyCode::None;
            if (g.key == KeyCode::None)
                return Fail(where + ".key", "expected a key name such as \"RightArrow\" or \"A\""),
                       false;
            if (e.contains("pointer") || e.contains("finger") || e.contains("units"))
                return Fail(where, "a key press has no pointer, finger or units"), false;
        } else {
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

}  // namespace

std::string InputScript::Parse(std::string_view text, InputScript& out, std::string_view source) {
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
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return path + ": not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot open the input script";
    std::ostringstream text;
    text << in.rdbuf();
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
    if (total <= 0.0f) return points.back();
    float left = u * total;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float len = glm::distance(points[i - 1], points[i]);
        if (left <= len && len > 0.0f) return glm::mix(points[i - 1], points[i], left / len);
        left -= len;
    }
    return points.back();
}

InputScriptPlayer::InputScriptPlayer(InputScript script, glm::ivec2 window)
    : script_(std::move(script)), window_(window), progress_(script_.gestures.size()) {}

// Read at the moment the point is played, so that a change of resolution mid-run is followed.
glm::vec2 InputScriptPlayer::ToScreen(const ScriptedGesture& g, glm::vec2 p) const {
    const glm::vec2 screen{float(Screen::width), float(Screen::height)};
    if (g.fractions) return p * screen;
    if (window_.x <= 0 || window_.y <= 0) return p;
    return p * screen / glm::vec2(window_);
}

void InputScriptPlayer::Feed(InputState& state, const InputFrame& frame) {
    // Gestures under way move first, so that one ending and one starting on the same finger
    // in the same frame keep that order.
    for (std::size_t i = 0; i < progress_.size(); ++i) {
        Progress& p = progress_[i];
        if (p.step == Step::RUNNING || p.step == Step::RELEASE_NEXT)
            Advance(script_.gestures[i], p, state, frame);
    }
    for (std::size_t i = 0; i < progress_.size(); ++i) {
        Progress& p = progress_[i];
        const ScriptedGesture& g = script_.gestures[i];
        if (p.step != Step::WAITING) continue;
        const bool due = g.atFrame ? frame.frame >= g.frame : frame.time + TIME_EPSILON >= g.time;
        if (due) Start(g, p, state, frame);
    }
}

void InputScriptPlayer::Start(const ScriptedGesture& g, Progress& p, InputState& state,
                              const InputFrame& f) {
    p.startTime = f.time;
    p.step = Step::RUNNING;
    if (g.kind == ScriptedGesture::Kind::KEY) {
        state.Key(g.key, true);
    } else {
        const glm::vec2 at = ToScreen(g, g.points.front());
        if (g.mouse) {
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
    glm::vec2 at = to;
    if (!over) {
        // Along the path as it lies on the screen, so that the speed is even in pixels.
        std::vector<glm::vec2> pixels;
        pixels.reserve(g.points.size());
        for (const glm::vec2& q : g.points) pixels.push_back(ToScreen(g, q));
        at = PointAlongPath(pixels, float(elapsed / double(g.seconds)));
    }
    if (g.mouse)
        state.MouseMove(at);
    else
        state.PointerMove(g.finger, at);
    if (over) p.step = Step::RELEASE_NEXT;
}

void InputScriptPlayer::Finish(Progress& p) {
    p.step = Step::DONE;
    ++done_;
}

}  // namespace mf
