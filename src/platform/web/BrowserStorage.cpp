/*
 * Bridges C++ to an IndexedDB-backed folder through small JavaScript functions that share one
 * state object on the page. Mounting wraps the file system's changing calls so that they set a
 * dirty flag, then starts an asynchronous read, so the caller has to poll for its end. A flush
 * turns the flag into a copy whose callback records success or failure. Before mounting, the
 * queries answer 0 or an empty text and a flush does nothing.
 */
#include "platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace mf {
namespace {

// The state lives on the JS side, where IndexedDB's callbacks arrive: Module.mfStorage.
EM_JS(void, StorageMount, (const char* folder), {
    const dir = UTF8ToString(folder);
    const s = Module.mfStorage = {dir : dir, loaded : false, dirty : false, syncing : false,
                                  copies : 0, problem : ""};
    try {
        FS.mkdirTree(dir);
    } catch (e) {
        // already there
    }
    FS.mount(IDBFS, {}, dir);
    // Every change under the folder marks it: the file system's operations that change what
    // IDBFS copies are wrapped (the C library's writes, renames and removals go through them).
    const inside = function(path) {
        path = String(path || "");
        if (!path.startsWith("/")) path = FS.cwd() + "/" + path;
        // The added slash keeps siblings out: with dir "/data", "/data/a" is inside and
        // "/database" is not.
        return path === dir || path.startsWith(dir + "/");
    };
    const mark = function(path) { if (inside(path)) s.dirty = true; };
    const wrap = function(name, pathOf) {
        const original = FS[name];
        FS[name] = function() {
            // The original runs first, so a call that throws marks nothing.
            const result = original.apply(FS, arguments);
            // For a rename, pathOf marks the source itself and returns the target, so a move out
            // of the folder counts too.
            mark(pathOf.apply(null, arguments));
            return result;
        };
    };
    const first = function(path) { return path; };
    const streamPath = function(stream) { return stream && stream.path; };
    const fdPath = function(fd) {
        const stream = FS.getStream(fd);
        return stream && stream.path;
    };
    wrap("write", streamPath);
    wrap("ftruncate", fdPath);
    wrap("truncate", first);
    wrap("mkdir", first);
    wrap("unlink", first);
    wrap("rmdir", first);
    wrap("rename", function(from, to) { mark(from); return to; });
    FS.syncfs(true, function(err) {
        if (err) {
            s.problem = "cannot read the saved files back: " + err;
            console.warn("marrowfen: " + s.problem);
        }
        s.loaded = true;
        // Drops marks made during the read, so loading alone causes no copy.
        s.dirty = false;
    });
});

EM_JS(int, StorageLoaded, (), { return Module.mfStorage && Module.mfStorage.loaded ? 1 : 0; });

// The dirty flag is cleared before the copy starts, not after, so a change made meanwhile sets it
// again and is not lost.
EM_JS(void, StorageFlush, (), {
    const s = Module.mfStorage;
    if (!s || !s.loaded || !s.dirty || s.syncing) return;
    s.dirty = false;
    s.syncing = true;
    FS.syncfs(false, function(err) {
        // Cleared on failure too, or no later flush could start.
        s.syncing = false;
        if (err) {
            s.problem = "cannot keep the files in the browser: " + err;
            console.warn("marrowfen: " + s.problem);
            s.dirty = true;  // tried again with the next change or flush
        } else {
            s.copies++;
        }
    });
});

EM_JS(int, StorageBusy, (), {
    const s = Module.mfStorage;
    return s && (s.dirty || s.syncing) ? 1 : 0;
});

EM_JS(int, StorageCopies, (), { return Module.mfStorage ? Module.mfStorage.copies : 0; });

// Returns a malloc'd string the caller must free; the extra byte holds the terminator.
EM_JS(char*, StorageProblem, (), {
    const text = Module.mfStorage ? Module.mfStorage.problem : "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

}  // namespace

void BrowserStorage::Mount(const std::string& folder) {
    StorageMount(folder.c_str());
}

bool BrowserStorage::Loaded() {
    return StorageLoaded() != 0;
}

void BrowserStorage::Flush() {
    StorageFlush();
}

bool BrowserStorage::Busy() {
    return StorageBusy() != 0;
}

int BrowserStorage::CopiesDone() {
    return StorageCopies();
}

std::string BrowserStorage::Problem() {
    char* text = StorageProblem();
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace mf
