#pragma once

#include "toolkit/FT_BaseLayer.hpp"

namespace engine {
class Object;
class Scene;
}  // namespace engine

/// "Time for a break": the end of a session whose child has played their daily limit (set
/// on the parent's page). Shown at a round's end instead of the map; OK (or back) returns to
/// the title, where another child may pick themselves.
class FT_BreakScene : public FT_BaseLayer {
public:
    static engine::Scene* scene();
    static FT_BreakScene* create();
    /// True when the child playing has a daily limit and today's active time has reached it.
    [[nodiscard]] static bool isDue();

    bool init() override;
    void keyBackClicked() override;
    void ok(engine::Object* sender);
};
