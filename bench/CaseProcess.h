// Window benchmarks run each case in a process of its own (a fresh window, driver and heap
// per case): the filter a case answers to, and the start of one case's process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

// Whether --benchmark_filter=REGEX chooses the case `name` (a leading '-' excludes what it
// matches; no filter chooses every case).
inline bool CaseChosen(const std::string& name, int argc, char** argv) {
    static constexpr std::string_view FLAG = "--benchmark_filter=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, FLAG.size()) != FLAG) continue;
        std::string pattern(arg.substr(FLAG.size()));
        const bool exclude = !pattern.empty() && pattern[0] == '-';
        if (exclude) pattern.erase(0, 1);
        if (pattern.empty() || pattern == "all") return !exclude;
        try {
            return std::regex_search(name, std::regex(pattern)) != exclude;
        } catch (const std::regex_error&) {
            return true;  // the case's own process reports the bad pattern
        }
    }
    return true;
}

// Runs this program again with `argv` and the variables `env` set, and waits for it; false,
// told on stderr, when it did not exit with 0.
inline bool RunCaseProcess(const char* name, char** argv,
                           const std::vector<std::pair<const char*, std::string>>& env) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [variable, value] : env) setenv(variable, value.c_str(), 1);
        execv("/proc/self/exe", argv);
        std::fprintf(stderr, "%s: cannot start its process: %s\n", name, std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        const bool signalled = pid > 0 && WIFSIGNALED(status);
        std::fprintf(stderr, "%s failed (%s %d)\n", name, signalled ? "signal" : "exit status",
                     signalled ? WTERMSIG(status) : WEXITSTATUS(status));
        return false;
    }
    return true;
}

}  // namespace bench
