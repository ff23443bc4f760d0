#pragma once

#include <string>

namespace mf {

// The player's data folder in a browser: a folder of Emscripten's in-memory file system kept in
// the page's IndexedDB (IDBFS). Its files are read back from IndexedDB once, before the game
// starts; after that every change to them (a save written, an event stored) marks the folder,
// and Flush copies the changed files out, one copy at a time (a change made while one runs
// goes out with the next). The store is per origin: the same host and port see the same files.
class BrowserStorage {
public:
    // Mounts `folder` and starts reading it back. Once.
    static void Mount(const std::string& folder);
    // The files are back (or IndexedDB could not be read: the folder then starts empty, and
    // Problem says why).
    static bool Loaded();
    // Copies the changed files out when there are any and no copy is running.
    static void Flush();
    // Files changed since the last copy began, or a copy is running.
    static bool Busy();
    // Copies finished, since the page opened.
    static int CopiesDone();
    // "" or what went wrong with IndexedDB last.
    static std::string Problem();
};

}  // namespace mf
