/*
 * Moves a node along a cubic curve by adding a curve offset to the position saved at start.
 * BezierTo turns its absolute points into offsets on each start, then relies on the inherited
 * update().
 */
#include "engine/actions/BezierBy.hpp"

#include "engine/core/Ref.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

namespace {
// The four weights sum to 1, so t = 0 gives a and t = 1 gives d. For values 0, 0, 10, 10 at t =
// 0.5 the result is 3.75 + 1.25 = 5.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    ActionInterval::init(duration);
    m_config = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void BezierBy::update(float t) {
    if (!m_target) return;
    float x =
        bezierAt(0, m_config.controlPoint1.x, m_config.controlPoint2.x, m_config.endPosition.x, t);
    float y =
        bezierAt(0, m_config.controlPoint1.y, m_config.controlPoint2.y, m_config.endPosition.y, t);
    m_target->setPosition(m_start + Vec2{x, y});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* b = new BezierTo();
    b->init(duration, config);
    b->m_absolute = config;
    b->autorelease();
    return b;
}

// The base call must come first because it sets m_start. Reading from m_absolute, not m_config,
// lets a restart from another position still end at the same point.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    m_config.controlPoint1 = m_absolute.controlPoint1 - m_start;
    m_config.controlPoint2 = m_absolute.controlPoint2 - m_start;
    m_config.endPosition = m_absolute.endPosition - m_start;
}

}  // namespace engine
