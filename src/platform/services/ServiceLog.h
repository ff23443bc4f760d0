#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace mf {

// What a local service remembers of its traffic (calls, events queued or taken, reports), for
// tests and the developer overlay. A session may run for hours, so the log is bounded: it holds
// the newest SERVICE_LOG_KEPT entries at least and never twice as many; the oldest go in one
// step when it is full, which keeps adding cheap.
inline constexpr std::size_t SERVICE_LOG_KEPT = 100;

// Adds `entry` to `log`, first dropping the oldest entries once the log is full.
template <class T, class Entry>
void AddToServiceLog(std::vector<T>& log, Entry&& entry) {
    if (log.size() >= 2 * SERVICE_LOG_KEPT)
        log.erase(log.begin(), log.end() - std::ptrdiff_t(SERVICE_LOG_KEPT));
    log.push_back(std::forward<Entry>(entry));
}

}  // namespace mf
