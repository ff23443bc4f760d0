#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

namespace mf {

// Writes a recording of a run as it is played (docs/input-script.md, "Recordings"): the start,
// then per frame the time the engine stepped, the window size when it changed, a pause, the
// UTC clock, and the raw input the frame consumed, in the order it was fed; the end line
// when the run ends. Each line is flushed as it is written, so a run that crashes leaves
// everything up to its last frame.
//
// While it records, the UTC clock (Clock::now) holds still within a frame: it is read once as
// the frame begins (or taken from a replay that steers the frame), so that a replay gives the
// game the same dates.
class InputRecorder {
public:
    // Opens `path` (a file there is replaced) and writes the start line. Null, with `error`
    // set, when it cannot. The start's UTC clock is the clock's now.
    static std::unique_ptr<InputRecorder> Open(const std::string& path, RecordingStart start,
                                               std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Records what `input` is fed and the frames of the frame loop that drives it.
    void Attach(InputSystem& input);

    // From the frame loop, before the engine steps frame `frame`.
    void FrameBegins(std::uint64_t frame, const FrameFacts& facts, bool steered);
    // From the input system, after the sources fed frame `frame`: its lines are written.
    void FrameInput(std::uint64_t frame);
    // The end line: the frames run, the scene the run ended on and data files as they are then.
    void End(std::uint64_t frames, const std::string& scene,
             const std::vector<RecordingStart::DataFile>& data = {});

    // "" or why lines could not be written (the first failure; the run goes on).
    const std::string& Problem() const { return problem_; }
    std::uint64_t FramesWritten() const { return framesWritten_; }
    const RecordingStart& Start() const { return start_; }

private:
    InputRecorder() = default;
    void Write(const std::string& line);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string problem_;
    RecordingStart start_;
    InputSystem* input_ = nullptr;
    std::vector<RawInput> pending_;
    FrameFacts facts_;
    std::uint64_t factsFrame_ = 0;
    glm::ivec2 lastWindow_{0}, lastDrawable_{0};
    std::uint64_t framesWritten_ = 0;
    std::function<std::chrono::system_clock::time_point()> previousClock_;
};

// The data folder's files as a recording keeps them: each regular file directly in `dir`, by
// name, with its size and hash; `skip` names files left out (the recording itself: that file,
// or one of its name).
std::vector<RecordingStart::DataFile> DescribeDataFolder(const std::string& dir,
                                                         const std::vector<std::string>& skip);
// The file at `path` as a recording describes it; nothing when it is not a regular file.
std::optional<RecordingStart::DataFile> DescribeDataFile(const std::string& path);
// How `now` differs from `recorded`, one text a file ("gamesave.save differs"); empty: alike.
std::vector<std::string> DataFolderDifferences(
    const std::vector<RecordingStart::DataFile>& recorded,
    const std::vector<RecordingStart::DataFile>& now);

}  // namespace mf
