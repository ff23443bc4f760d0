#include "platform/headless/HeadlessBackend.h"

#include <cstdio>
#include <thread>

#include "platform/window/FrameLoop.h"

namespace mf {

std::string HeadlessBackend::Open(const WindowOptions& options) {
    size_ = {options.width, options.height};
    return "";
}

double HeadlessBackend::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void HeadlessBackend::SleepSeconds(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

int RunHeadless(const WindowOptions& options, Engine& engine) {
    WindowOptions o = options;
    if (o.fixedFrameTime <= 0.0f) o.fixedFrameTime = 1.0f / 60.0f;
    HeadlessBackend backend;
    backend.Open(o);
    FrameLoop loop(backend, engine, o, nullptr);
    const int code = loop.Run();
    if (!loop.Error().empty()) std::fprintf(stderr, "marrowfen: %s\n", loop.Error().c_str());
    return code;
}

}  // namespace mf
