// event_store_writer DB COUNT: stores COUNT design events "stream:<i>" in the event database DB
// and, after each has been committed, prints its number on a line of its own. Tests kill it
// at any moment and then look for every number it printed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/services/EventStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: event_store_writer DB COUNT\n");
        return 2;
    }
    mf::EventStore store(argv[1]);
    const long count = std::strtol(argv[2], nullptr, 10);
    for (long i = 0; i < count; ++i) {
        mf::StoredEvent e;
        e.kind = "design";
        e.name = "stream:" + std::to_string(i);
        e.gameTime = static_cast<double>(i);
        const auto seq = store.Append(e);
        if (seq == 0) {
            std::fprintf(stderr, "%s\n", store.Problem().c_str());
            return 1;
        }
        std::printf("%lld %ld\n", static_cast<long long>(seq), i);
        std::fflush(stdout);
    }
    return 0;
}
