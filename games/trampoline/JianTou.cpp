/*
 * Steps the arrow between two heights of its parent's picture and turns its position into a power.
 * Each step first leaves an end reached earlier, then moves, then clamps; reaching an end swaps
 * the schedule for a delayed restart.
 */
#include "games/trampoline/JianTou.hpp"

#include <algorithm>

#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/Sequence.hpp"

JianTou* JianTou::create() { return engine::createAutoreleased<JianTou>(); }

void JianTou::setImage(engine::Sprite* image) {
    m_image = image;
    if (image) addChild(image);
}

void JianTou::scheduleUpdatePosition() {
    schedule(schedule_selector(JianTou::updatePosition), m_interval);
}

void JianTou::unScheduleUpdatePosition() {
    unschedule(schedule_selector(JianTou::updatePosition));
    m_interval = kEveryFrame;
}

bool JianTou::isMoving() const { return isScheduled(schedule_selector(JianTou::updatePosition)); }

float JianTou::barHeight() const {
    // Without a parent the height is 0, which moveRotatio() must not divide by.
    return getParent() ? getParent()->getContentSize().height : 0.0f;
}

void JianTou::rest() {
    unScheduleUpdatePosition();
    // The action restarts the stepping by itself, so a rest needs no further call from outside.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kRestSeconds),
        engine::CallFunc::create(this, callfunc_selector(JianTou::scheduleUpdatePosition))));
}

void JianTou::updatePosition(float) {
    // An end flag outlives the rest and is used up by the first step after it, which picks the new
    // direction.
    if (m_atBottom) {
        m_atBottom = false;
        m_direction = Direction::Up;
    } else if (m_atTop) {
        m_atTop = false;
        m_direction = Direction::Down;
    }

    const float b = barHeight();
    float y = getPositionY();
    if (m_direction == Direction::Up) {
        y += static_cast<float>(m_step);
        // On a bar 100 high, a step of 2 from 95 gives 97, beyond 96, so the arrow rests at
        // exactly 96.
        if (y > kTop * b) {
            y = kTop * b;
            rest();
            m_atTop = true;
        }
    } else {
        y -= static_cast<float>(m_step);
        if (y < kBottom * b) {
            y = kBottom * b;
            rest();
            m_direction = Direction::Up;
            m_atTop = false;
            m_atBottom = true;
            m_ratio = 0.0f;
        }
    }
    setPositionY(y);
}

float JianTou::moveRotatio() {
    const float b = barHeight();
    m_ratio = b > 0.0f ? std::clamp(getPositionY() / b, 0.0f, 1.0f) : 0.0f;
    return m_ratio;
}
