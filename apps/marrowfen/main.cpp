#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

// The launcher. Grows with the game: window or headless, and the subcommands.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    mf::Engine engine;
    int frames = 60;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--frames") frames = std::stoi(args[i + 1]);
    for (int f = 0; f < frames; ++f) engine.Step(1.0f / 60.0f);
    return 0;
}
