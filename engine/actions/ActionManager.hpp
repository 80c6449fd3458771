#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/PoolAllocator.hpp"

namespace engine {

class Action;
class Node;

/// Steps every running action once a frame (frame step 3), in the order they were started.
/// An action counts from the frame number current when it was started (f): started during
/// frame f before this step, its first step comes that frame with no time elapsed; started
/// later in frame f or between frames f and f + 1, its first step comes on frame f + 1 with
/// one frame elapsed. Either way an action of n frames' duration finishes on frame f + n.
/// Actions are retained while they run; targets are not (a node removes its actions when
/// it dies).
class ActionManager {
public:
    /// Room for a busy scene's actions up front, so starting one on a tap does not grow
    /// the list in the middle of a round.
    ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] int numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Forgets the target entirely (actions and pause state); called when it dies.
    void removeTarget(Node* target);

    void update(float dt, std::uint64_t frame);
    [[nodiscard]] std::size_t actionCount() const;

private:
    struct Entry {
        Node* target;
        Action* action;
        std::uint64_t startFrame;
        bool dead;
    };
    void kill(Entry& e, bool cancelled);
    void compact();

    std::vector<Entry> m_entries;
    std::unordered_set<const Node*, std::hash<const Node*>, std::equal_to<>,
                       PoolAllocator<const Node*>>
        m_paused;
    std::vector<Action*> m_released;  // reused by compact()
    int m_iterating = 0;
    bool m_needsCompact = false;
};

}  // namespace engine
