#include "engine/actions/ActionManager.hpp"

#include <algorithm>

#include "engine/actions/Action.hpp"
#include "engine/core/FrameCounter.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

ActionManager::ActionManager() {
    m_entries.reserve(128);
    m_released.reserve(64);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    // The flag only ever pauses: passing false leaves an already paused target paused.
    if (paused) m_paused.insert(target);
    // The entry is listed before the action starts, so code run by startWithTarget() can already
    // find or remove it.
    m_entries.push_back(Entry{target, action, currentFrame(), false});
    action->startWithTarget(target);
}

void ActionManager::kill(Entry& e, bool cancelled) {
    // A finished entry awaiting compaction is not marked cancelled by a later removal.
    if (e.dead) return;
    e.dead = true;
    if (cancelled) e.action->markCancelled();
    m_needsCompact = true;
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : m_entries) {
        if (e.action == action) kill(e, true);
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : m_entries) {
        if (e.target == target) kill(e, true);
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : m_entries) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            kill(e, true);
            break;
        }
    }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : m_entries) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return !e.dead && e.target == target;
    }));
}

void ActionManager::pauseTarget(Node* target) { m_paused.insert(target); }

void ActionManager::resumeTarget(Node* target) { m_paused.erase(target); }

void ActionManager::removeTarget(Node* target) {
    removeAllActionsFromTarget(target);
    m_paused.erase(target);
}

void ActionManager::update(float dt, std::uint64_t frame) {
    ++m_iterating;
    // Actions added by call-backs land past this count and wait for the next update. Entries are
    // reached by index because such an addition may reallocate the vector.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].dead || m_paused.count(m_entries[i].target)) continue;
        // The step may run call-backs that remove this action or destroy its target.
        Ref<Action> keep(m_entries[i].action);
        // An action started in this frame gets a zero step; one started in frame 4 and first
        // stepped in frame 5 gets the full dt.
        const float stepDt = m_entries[i].startFrame == frame ? 0.0f : dt;
        keep->step(stepDt);
        // The step itself may have removed the action; then it is already dead and stop() must not
        // run.
        if (!m_entries[i].dead && keep->isDone()) {
            // Finished, not cancelled: it stays usable for another run.
            kill(m_entries[i], false);
            keep->stop();
        }
    }
    --m_iterating;
    compact();
}

void ActionManager::compact() {
    if (m_iterating || !m_needsCompact) return;
    // A dying action may release nodes that compact again from inside the loop below: the
    // list is taken over first, and the member keeps its room for the next time.
    std::vector<Action*> released;
    released.swap(m_released);
    std::erase_if(m_entries, [&](const Entry& e) {
        if (e.dead) released.push_back(e.action);
        return e.dead;
    });
    m_needsCompact = false;
    // Released after the list is consistent: a dying action may release nodes that in turn
    // remove their own actions from this manager.
    for (Action* a : released) a->release();
    released.clear();
    if (released.capacity() > m_released.capacity()) released.swap(m_released);
}

std::size_t ActionManager::actionCount() const {
    return std::count_if(m_entries.begin(), m_entries.end(),
                         [](const Entry& e) { return !e.dead; });
}

}  // namespace engine
