#pragma once

#include "toolkit/FT_BaseLayer.hpp"

namespace engine {
class Node;
class Object;
class Scene;
}  // namespace engine

/// The parent's page, behind the parent gate: for one child at a time, this week's active
/// minutes and calories by day, stars and bests per station, the course, the last rounds,
/// and the child's settings; the history's export and a new child. Back returns to the
/// title. Shows what the store holds; a history that cannot be read is said so.
class FT_ParentPage : public FT_BaseLayer {
public:
    static constexpr int kFaceTag = 400;  // + the child's id
    static constexpr int kDays = 7;

    static engine::Scene* scene();
    static FT_ParentPage* create();

    bool init() override;
    void keyBackClicked() override;

    void pickChild(engine::Object* sender);
    void toggleSound(engine::Object* sender);
    void nextLimit(engine::Object* sender);
    void toggleGentle(engine::Object* sender);
    void exportHistory(engine::Object* sender);
    void addAChild(engine::Object* sender);
    void back(engine::Object* sender);

    [[nodiscard]] int shownChild() const { return m_child; }

private:
    void build();

    int m_child = 0;
    bool m_exported = false;
    engine::Node* m_content = nullptr;  // rebuilt whenever something changes; owned here
};
