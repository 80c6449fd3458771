/*
 * Lays out nine letter sprites and gives each its own endless pop. create stores the radius and
 * delay first, because initSprite reads them once; setting them later moves no letter and changes
 * no timing. The node's origin is the middle of the straight row, or the centre of the circle.
 */
#include "flow/SHQorviSprite.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/actions/DelayTime.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"

namespace {

// Letters overlap a little: each takes 80 % of its width in the row.
constexpr float kAdvance = 0.8f;

}  // namespace

SHQorviSprite* SHQorviSprite::create(float offsetAlpha, float radius, float animStartDelay) {
    auto* badge = new SHQorviSprite();
    if (!badge->init()) {
        badge->release();
        return nullptr;
    }
    badge->setAnimStartDelay(animStartDelay);
    badge->setOffsetAlpha(offsetAlpha);
    badge->setRadius(radius);
    badge->setAnchorPoint({0.5f, 0.5f});
    badge->initSprite();
    badge->autorelease();
    return badge;
}

bool SHQorviSprite::init() { return true; }

void SHQorviSprite::initSprite() {
    float total = 0;
    for (int i = 0; i < kLetterCount; ++i) {
        const std::string name = "Qorvi/" + std::to_string(i + 1) + ".png";
        engine::Sprite* letter = engine::Sprite::create(name.c_str());
        letter->setAnchorPoint({0.5f, 0.5f});
        total += kAdvance * letter->getContentSize().width;
        addChild(letter);
        // Scale 0 hides the letter until its first pop, which leaves it at scale 1.
        letter->setScale(0);
        m_letters[static_cast<std::size_t>(i)] = letter;
    }

    const float delay = m_animStartDelay;
    const float radius = m_radius;
    if (radius == 0) {
        float sum = 0;
        for (engine::Sprite* letter : m_letters) {
            const float w = letter->getContentSize().width;
            // The row starts half its length left of the origin. With letters 10 wide, total is
            // 72, so the first centre is at -36 + 5 = -31 and the next at -23.
            letter->setPosition(-0.5f * total + sum + 0.5f * w, 0);
            sum += kAdvance * w;
        }
    } else {
        // Row length over radius is the arc's angle in radians. With letters 10 wide and radius
        // 36, spread is 2; the first letter stands 0.86 left of the top, and each next one 0.22
        // further right.
        const double spread = static_cast<double>(total) / radius;
        double angleSum = 0;
        float previousWidth = 0;
        for (int i = 0; i < kLetterCount; ++i) {
            engine::Sprite* letter = m_letters[static_cast<std::size_t>(i)];
            const float w = letter->getContentSize().width;
            if (i == 0) {
                angleSum += 0.5 * w / radius;
            } else {
                angleSum += (0.5 * previousWidth + 0.5 * w) * kAdvance / radius;
            }
            previousWidth = w;
            const auto theta = static_cast<float>(std::numbers::pi / 2 + spread / 2 - angleSum);
            letter->setPosition(radius * std::cos(theta), radius * std::sin(theta));
            // Zero at the top and negative to its left, so letters lean outwards along the arc.
            letter->setRotation(
                static_cast<float>((std::numbers::pi / 2 - theta) * 180.0 / std::numbers::pi));
        }
    }

    // The last wait makes up for the staggered start, so all letters share one cycle length and
    // the wave keeps its order. With delay 1.4, the last letter waits 2.2 s, pops for 0.2 s and
    // rests 0.1 s, 2.5 s like the first.
    for (int i = 0; i < kLetterCount; ++i) {
        const float start = delay + 0.1f * static_cast<float>(i);
        m_letters[static_cast<std::size_t>(i)]->runAction(
            engine::RepeatForever::create(engine::Sequence::create(
                engine::DelayTime::create(start), engine::ScaleTo::create(0.1f, 2.0f),
                engine::ScaleTo::create(0.1f, 1.0f),
                engine::DelayTime::create(delay + 0.9f - start))));
    }
}
