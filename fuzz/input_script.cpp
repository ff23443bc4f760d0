// Feeds arbitrary text to the input-script reader (`marrowfen --input`). It must refuse with a
// message naming the source, or accept a script whose every number is finite; an accepted
// script is then played for a few hundred frames into an input state. Recordings (one JSON
// object a line) go through the same reader and are played the same way.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Application.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mf::InputScript script;
    const std::string error = mf::InputScript::Parse(text, script, "fuzz.json");
    if (!error.empty()) {
        if (!error.starts_with("fuzz.json: ")) std::abort();
        return 0;
    }
    for (const mf::ScriptedGesture& g : script.gestures) {
        if (g.points.empty() != (g.kind == mf::ScriptedGesture::Kind::KEY)) std::abort();
        if (!std::isfinite(g.seconds) || g.seconds < 0.0f || !std::isfinite(g.time) || g.finger < 0)
            std::abort();
        for (const auto& p : g.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
    }

    for (const mf::RecordedFrame& f : script.frames) {
        if (!std::isfinite(f.facts.dt) || f.facts.dt < 0.0f || f.facts.dt > 1.0f) std::abort();
        if (f.facts.window.x < 1 || f.facts.window.y < 1) std::abort();
        for (const mf::RawInput& e : f.inputs)
            if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) std::abort();
    }
    if (script.end && script.end->frames != script.frames.size()) std::abort();

    mf::Screen::width = 540;
    mf::Screen::height = 960;
    mf::InputScriptPlayer player(std::move(script));
    mf::InputState state;
    mf::InputFrame frame;
    frame.dt = 1.0f / 60.0f;
    for (std::uint64_t f = 1; f <= 300 && !player.Finished(); ++f) {
        frame.frame = f;
        frame.time = double(f - 1) * frame.dt;
        mf::FrameFacts facts;
        player.Steer(f, facts);
        player.Feed(state, frame);
        state.BeginFrame(frame.dt);
    }
    return 0;
}
