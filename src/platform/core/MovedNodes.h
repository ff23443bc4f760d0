#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

namespace mf {

class SceneNode;

// The nodes whose world pose changed, for a system that keeps something per node (the physics
// world's shapes) and would otherwise have to look at every node it keeps to find what moved.
//
// A system opens a list of its own in its engine (Engine::AddMovedNodeList) and watches the
// nodes it keeps on that list's channel (SceneNode::WatchMoves). A watched node that moves —
// its own pose set, an ancestor's, or a new parent — is put on the list once; the system
// drains the list when it brings itself up to date. An unwatched node pays one test when it
// moves. Entries are handles: a node destroyed after it moved is left out. Reports go to the
// current engine (Engine::Current), as everything that acts on the world does.
//
// A node is reported when its cached world matrix goes stale (by its own move or an
// ancestor's); a node already stale is not reported again. Drain therefore brings every node it
// hands out up to date, so that its next move is reported. A node that starts being watched while
// stale is reported at once.
class MovedNodes {
public:
    static constexpr int MAX_LISTS = 8;  // channels per engine

    explicit MovedNodes(int channel) : channel_(channel) {}
    MovedNodes(const MovedNodes&) = delete;
    MovedNodes& operator=(const MovedNodes&) = delete;

    int Channel() const { return channel_; }
    // Hands out the nodes reported since the last drain, each once, still alive, in the order
    // they moved; `out` is replaced. The pointers hold until anything is destroyed.
    void Drain(std::vector<SceneNode*>& out);
    std::size_t Size() const { return nodes_.size(); }

private:
    friend class SceneNode;

    int channel_;
    std::vector<Ref<SceneNode>> nodes_;
};

}  // namespace mf
