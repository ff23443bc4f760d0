// The moved-node lists, with the parts of them that live in SceneNode and Engine (kept here,
// together, so that the rest of those classes is not touched by them).
#include "platform/core/MovedNodes.h"

#include <bit>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"

namespace mf {

void MovedNodes::Drain(std::vector<SceneNode*>& out) {
    out.clear();
    const auto bit = std::uint8_t(1u << channel_);
    for (const Ref<SceneNode>& ref : nodes_) {
        SceneNode* node = ref.get();
        if (!node) continue;
        node->movesNoted_ &= std::uint8_t(~bit);
        // Up to date again, so that its next move is reported (reading it reports nothing).
        node->WorldMatrix();
        out.push_back(node);
    }
    nodes_.clear();
}

void SceneNode::WatchMoves(int channel, bool watch) {
    if (channel < 0 || channel >= MovedNodes::MAX_LISTS) return;
    const auto bit = std::uint8_t(1u << channel);
    if (!watch) {
        movesWatched_ &= std::uint8_t(~bit);
        return;
    }
    if (movesWatched_ & bit) return;
    movesWatched_ |= bit;
    // Stale already, it would not be reported when it next moves.
    if (worldDirty_) ReportMove();
}

bool SceneNode::WatchesMoves(int channel) const {
    return channel >= 0 && channel < MovedNodes::MAX_LISTS && ((movesWatched_ >> channel) & 1u);
}

void SceneNode::ReportMove() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    // Only the channels that watch it and have not been told (one, for most nodes).
    for (unsigned pending = movesWatched_ & ~movesNoted_ & 0xffu; pending != 0;
         pending &= pending - 1) {
        const int channel = std::countr_zero(pending);
        MovedNodes* list = engine->MovedNodeList(channel);
        if (!list) continue;
        list->nodes_.emplace_back(this);
        movesNoted_ |= std::uint8_t(1u << channel);
    }
}

MovedNodes& Engine::AddMovedNodeList() {
    if (movedLists_.size() >= std::size_t(MovedNodes::MAX_LISTS)) {
        // Systems are fixed when the engine is built; this is a programming error.
        std::fprintf(stderr, "more than %d moved-node lists in one engine\n",
                     MovedNodes::MAX_LISTS);
        std::abort();
    }
    movedLists_.push_back(std::make_unique<MovedNodes>(int(movedLists_.size())));
    return *movedLists_.back();
}

MovedNodes* Engine::MovedNodeList(int channel) const {
    return channel >= 0 && std::size_t(channel) < movedLists_.size() ? movedLists_[channel].get()
                                                                     : nullptr;
}

}  // namespace mf
