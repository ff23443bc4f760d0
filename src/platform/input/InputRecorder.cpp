/*
 * Turns a live run into a file of JSON lines, and describes data files so that two sets of them
 * can be compared. Open writes the first line and freezes Clock::now; Attach then has the input
 * system's onFed hook collect raw events in pending_. For a frame, FrameBegins stores the facts
 * and sets the clock, and FrameInput writes the frame line followed by the collected events. End
 * adds the closing line, and the destructor unhooks the input and puts the former clock back. The
 * line formats must stay in step with what RecordingReader in InputScript.cpp accepts.
 */
#include "platform/input/InputRecorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"

namespace mf {
namespace {

std::int64_t Micros(Clock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

// The time is captured by value, so the returned clock gives the same answer until another one is
// assigned to Clock::now.
std::function<Clock::TimePoint()> FixedClock(std::int64_t utcMicros) {
    const Clock::TimePoint at{std::chrono::duration_cast<Clock::TimePoint::duration>(
        std::chrono::microseconds(utcMicros))};
    return [at] { return at; };
}

// Shortest text that reads back as the same float.
std::string Number(float v) {
    // Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001 and reads
    // back as 0.1f.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

std::string Point(glm::vec2 p) {
    return "[" + Number(p.x) + "," + Number(p.y) + "]";
}

// Builds one event's line by hand. The meaning of e.id depends on the kind: a finger, a mouse
// button or a key code. Keys are written by name, because the reader turns them back with
// KeyFromName.
std::string InputLine(std::uint64_t frame, const RawInput& e) {
    using K = RawInput::Kind;
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"input\":";
    switch (e.kind) {
        case K::POINTER_DOWN:
        case K::POINTER_MOVE:
        case K::POINTER_UP:
            line += e.kind == K::POINTER_DOWN   ? "\"touch_down\""
                    : e.kind == K::POINTER_MOVE ? "\"touch_move\""
                                                : "\"touch_up\"";
            line += ",\"finger\":" + std::to_string(e.id) + ",\"at\":" + Point(e.position);
            break;
        case K::POINTER_CANCEL:
            line += "\"touch_cancel\",\"finger\":" + std::to_string(e.id);
            break;
        case K::MOUSE_MOVE:
            line += "\"mouse_move\",\"at\":" + Point(e.position);
            break;
        case K::MOUSE_BUTTON:
            line += std::string(e.down ? "\"mouse_down\"" : "\"mouse_up\"") +
                    ",\"button\":" + std::to_string(e.id) + ",\"at\":" + Point(e.position);
            break;
        case K::KEY:
            line += std::string(e.down ? "\"key_down\"" : "\"key_up\"") + ",\"key\":\"" +
                    std::string(KeyName(KeyCode(e.id))) + "\"";
            break;
        case K::RELEASE_ALL:
            line += "\"release_all\"";
            break;
    }
    return line + "}\n";
}

// Padded to 16 digits, as the reader refuses a hash of any other length: 255 becomes
// 00000000000000ff.
std::string Hex(std::uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

nlohmann::ordered_json Files(const std::vector<RecordingStart::DataFile>& files) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const RecordingStart::DataFile& f : files)
        list.push_back({{"file", f.name}, {"size", f.size}, {"fnv1a64", Hex(f.hash)}});
    return list;
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, RecordingStart start,
                                                   std::string& error) {
    // Checked before fopen, which would empty an existing file at once and could block on a pipe.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = path + ": not a regular file; the recording needs a file of its own";
        return nullptr;
    }
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    r->file_ = std::fopen(path.c_str(), "wb");
    if (!r->file_) {
        error = path + ": cannot write the recording: " + std::strerror(errno);
        return nullptr;
    }
    r->path_ = path;
    // Read before the clock is replaced below, so the start time comes from the clock that was in
    // force until now.
    start.utcMicros = Micros(Clock::UtcNow());
    r->start_ = std::move(start);
    // With both sizes preset, the first frame line names a size only if it differs from the start
    // window; the reader fills in the same value when the field is absent.
    r->lastWindow_ = r->lastDrawable_ = r->start_.window;
    r->previousClock_ = Clock::now;
    Clock::now = FixedClock(r->start_.utcMicros);

    nlohmann::ordered_json head;
    head["recording"] = 1;
    // A run without a seed writes null, which the reader treats like a missing field.
    if (r->start_.seed)
        head["seed"] = *r->start_.seed;
    else
        head["seed"] = nullptr;
    head["window"] = {r->start_.window.x, r->start_.window.y};
    head["scene"] = r->start_.scene;
    head["ads"] = r->start_.ads;
    head["ad_page"] = r->start_.adPage;
    head["utc_us"] = r->start_.utcMicros;
    head["data"] = Files(r->start_.data);
    // An indent of -1 keeps the object on one line, which the format depends on. The replace
    // handler swaps invalid UTF-8 in a name for a substitute character, where the default handler
    // would throw.
    r->Write(head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    // Returning here destroys r, and its destructor closes the file and restores the clock.
    if (!r->problem_.empty()) {
        error = r->problem_;
        return nullptr;
    }
    return r;
}

InputRecorder::~InputRecorder() {
    // The hook captures this, so it has to go before the recorder does. It also means that an
    // attached InputSystem must outlive the recorder.
    if (input_) {
        input_->State().onFed = nullptr;
        if (input_->Recorder() == this) input_->SetRecorder(nullptr);
    }
    if (previousClock_) Clock::now = std::move(previousClock_);
    if (file_) std::fclose(file_);
}

void InputRecorder::Attach(InputSystem& input) {
    input_ = &input;
    input.SetRecorder(this);
    input.State().onFed = [this](const RawInput& e) { pending_.push_back(e); };
}

void InputRecorder::FrameBegins(std::uint64_t frame, const FrameFacts& facts, bool steered) {
    // Nothing is written yet: the events of the frame are still to be fed, and FrameInput writes
    // the frame line ahead of them.
    facts_ = facts;
    factsFrame_ = frame;
    // The frame's UTC clock: a replay's, or now, read once for the whole frame.
    if (!steered) facts_.utcMicros = Micros(std::chrono::system_clock::now());
    Clock::now = FixedClock(facts_.utcMicros);
}

void InputRecorder::FrameInput(std::uint64_t frame) {
    if (factsFrame_ != frame) {
        // Stepped without the frame loop: the step's own time and the clock of now.
        facts_ = FrameFacts{};
        facts_.dt = input_ ? input_->LastFrame().dt : 0.0f;
        facts_.window = lastWindow_;
        facts_.drawable = lastDrawable_;
        facts_.utcMicros = Micros(std::chrono::system_clock::now());
        Clock::now = FixedClock(facts_.utcMicros);
    }
    // The clock is stored relative to the start: a start at 1000000 and a frame at 1016667 give
    // clock_us 16667.
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"dt\":" + Number(facts_.dt) +
                       ",\"clock_us\":" + std::to_string(facts_.utcMicros - start_.utcMicros);
    if (facts_.window != lastWindow_ || facts_.drawable != lastDrawable_) {
        line += ",\"window\":[" + std::to_string(facts_.window.x) + "," +
                std::to_string(facts_.window.y) + "," + std::to_string(facts_.drawable.x) + "," +
                std::to_string(facts_.drawable.y) + "]";
        lastWindow_ = facts_.window;
        lastDrawable_ = facts_.drawable;
    }
    // Zero means that no pause change belongs to this frame, so the field is left out; the reader
    // maps true to 1 and false to -1.
    if (facts_.pause != 0) line += facts_.pause > 0 ? ",\"pause\":true" : ",\"pause\":false";
    Write(line + "}\n");
    // Events follow their own frame line, since the reader accepts an event only for the frame it
    // read last.
    for (const RawInput& e : pending_) Write(InputLine(frame, e));
    pending_.clear();
    ++framesWritten_;
}

void InputRecorder::End(std::uint64_t frames, const std::string& scene,
                        const std::vector<RecordingStart::DataFile>& data) {
    nlohmann::ordered_json end;
    end["end"] = true;
    end["frames"] = frames;
    end["scene"] = scene;
    if (!data.empty()) end["data"] = Files(data);
    Write(end.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void InputRecorder::Write(const std::string& line) {
    // After the first failure later lines are dropped, so the file has no gap in its middle and
    // problem_ keeps the original reason.
    if (!file_ || !problem_.empty()) return;
    if (std::fputs(line.c_str(), file_) == EOF || std::fflush(file_) != 0)
        problem_ = path_ + ": cannot write the recording: " + std::strerror(errno);
}

std::optional<RecordingStart::DataFile> DescribeDataFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    RecordingStart::DataFile f;
    f.name = std::filesystem::path(path).filename().string();
    // Start value of the 64-bit FNV-1a hash; each byte is XORed in first and the result is then
    // multiplied by the prime.
    f.hash = 0xcbf29ce484222325ull;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and ends the outer loop, but gcount still covers
        // its bytes: 70000 bytes arrive as 65536 and then 4464.
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            f.hash ^= static_cast<unsigned char>(buffer[i]);
            f.hash *= 0x100000001b3ull;
        }
        f.size += std::uint64_t(in.gcount());
    }
    return f;
}

std::vector<RecordingStart::DataFile> DescribeDataFolder(const std::string& dir,
                                                         const std::vector<std::string>& skip) {
    std::vector<RecordingStart::DataFile> files;
    std::error_code ec;
    // The error_code overloads keep the walk from throwing; a folder that cannot be opened gives
    // an empty list.
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        bool skipped = false;
        for (const std::string& s : skip) {
            // The recording itself, there or in a copy of the folder.
            std::error_code same;
            skipped = skipped || std::filesystem::equivalent(it->path(), s, same) ||
                      (!s.empty() && std::filesystem::path(s).filename() == it->path().filename());
        }
        if (skipped) continue;
        if (auto f = DescribeDataFile(it->path().string())) files.push_back(std::move(*f));
    }
    // Directory order is unspecified, so sorting by name makes the list the same from run to run.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

// Matches files by name in two passes. Recorded a and b against a and c now gives "b is missing",
// then "c was not there", provided that a is equal in both.
std::vector<std::string> DataFolderDifferences(
    const std::vector<RecordingStart::DataFile>& recorded,
    const std::vector<RecordingStart::DataFile>& now) {
    std::vector<std::string> out;
    for (const auto& r : recorded) {
        const auto it =
            std::find_if(now.begin(), now.end(), [&](const auto& n) { return n.name == r.name; });
        if (it == now.end())
            out.push_back(r.name + " is missing");
        else if (!(*it == r))
            out.push_back(r.name + " differs");
    }
    for (const auto& n : now)
        if (std::none_of(recorded.begin(), recorded.end(),
                         [&](const auto& r) { return r.name == n.name; }))
            out.push_back(n.name + " was not there");
    return out;
}

}  // namespace mf
