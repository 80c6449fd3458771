/*
 * Makes a sandbag and plays its reaction to a punch: a squash of the bag itself and a spark added
 * to it as a child. The spark's spot comes from placeSpark, which works only on the size and the
 * draw source passed in and touches no sprite. m_spark follows the newest spark and is set back to
 * null wherever this code takes that child off.
 */
#include "games/boxing/SandbagSprite.hpp"

#include <cmath>

#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/core/Ref.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "games/boxing/FT_BoxingScene.hpp"
#include "toolkit/FitnessUtil.hpp"

SandbagSprite* SandbagSprite::createWithFile(const char* file) {
    auto* sandbag = new SandbagSprite();
    if (!sandbag->initWithFile(file)) {
        sandbag->release();
        return nullptr;
    }
    // Sets m_draw, which is empty until then, and calling an empty std::function throws. A draw
    // source of one's own has to be set after this, or it is overwritten.
    sandbag->initSprite();
    sandbag->autorelease();
    return sandbag;
}

void SandbagSprite::initSprite() {
    m_isShow = true;
    m_spark = nullptr;
    m_draw = &FitnessUtil::createRandomInt;
}

void SandbagSprite::runReactionAnimation() {
    // Two squashes running together would both drive the scale. This ends every other action on
    // the sandbag too.
    stopAllActions();
    runAction(engine::Sequence::create(engine::ScaleTo::create(kSquashHalfSeconds, kSquashScale),
                                       engine::ScaleTo::create(kSquashHalfSeconds, 1.0f)));
}

SparkPlacement SandbagSprite::placeSpark(int w, int h, const RandomDraw& draw) {
    // These three draws come first for every region, so a scripted source must supply them in this
    // order.
    const int region = draw(1, 4);
    const int side = draw(0, 1);
    const int tilt = draw(0, 90);
    const float rotation = static_cast<float>(side == 0 ? tilt : -tilt);
    // Bounds given as fractions of the sandbag are whole units before the draw.
    auto part = [](double fraction, int size) { return static_cast<int>(fraction * size); };

    SparkPlacement p;
    if (region == 4) {
        const int sub = draw(1, 3);
        p.rotation = rotation;
        // Offsets in whole units, not fractions of the bag: with w = 100, left side, sub 1 and d1
        // = 3, x is 25 + 3 = 28.
        const int d1 = draw(1, 7);
        const int d2 = draw(6, 10);
        const bool left = side == 0;
        double x = 0.0;
        double y = 0.0;
        switch (sub) {
            case 1:
                x = (left ? 0.25 * w : 0.75 * w) + d1;
                y = 0.57 * h + d2;
                break;
            case 2:
                x = (left ? 0.27 * w : 0.73 * w) - d1;
                y = 0.57 * h - d2;
                break;
            default:
                x = (left ? 0.27 * w : 0.73 * w) + d1;
                y = 0.54 * h + d2;
                break;
        }
        p.x = static_cast<float>(x);
        p.y = static_cast<float>(y);
    } else {
        // Regions from the bottom of the bag up: y range, then x ranges on the left and
        // the right half.
        struct Band {
            double yLow, yHigh, leftLow, leftHigh, rightLow, rightHigh;
        };
        static constexpr Band kBands[3] = {
            {0.0, 0.12, 0.1, 0.5, 0.5, 0.9},
            {0.12, 0.35, 0.0, 0.5, 0.5, 1.0},
            {0.35, 0.53, 0.3, 0.5, 0.5, 0.8},
        };
        const Band& b = kBands[region - 1];
        // y is drawn before x. For h = 210, region 2 draws from 25 to 73 (25.2 and 73.5 cut down).
        p.y = static_cast<float>(draw(part(b.yLow, h), part(b.yHigh, h)));
        p.rotation = rotation;
        p.x = static_cast<float>(side == 0 ? draw(part(b.leftLow, w), part(b.leftHigh, w))
                                           : draw(part(b.rightLow, w), part(b.rightHigh, w)));
    }
    // Sparks low on the bag are the nearest, so the largest.
    const float height = static_cast<float>(h);
    // At y = 0 the scale is 1.0, at half height 0.725 * 0.3 + 0.7 = 0.9175. A bag without height
    // keeps 1.0 instead of dividing by zero.
    p.scale = height > 0.0f ? std::fabs(1.0f - 0.55f * (p.y / height)) * 0.3f + 0.7f : 1.0f;
    return p;
}

void SandbagSprite::addQuanTouAnimation() {
    if (m_spark && m_spark->getParent()) m_spark->removeFromParent();
    m_spark = nullptr;

    const FT_StationDef& boxing =
        FT_StationRegistry::station(FT_StationId::fromGameId(FT_BoxingScene::kGameId));
    engine::Sprite* spark = engine::Sprite::create(boxing.path("dazhong1.png"));
    const engine::Size size = getContentSize();
    const SparkPlacement p =
        placeSpark(static_cast<int>(size.width), static_cast<int>(size.height), m_draw);
    spark->setRotation(p.rotation);
    spark->setScale(p.scale);
    spark->setPosition(p.x, p.y);
    addChild(spark, kSparkZ);
    m_spark = spark;
}

void SandbagSprite::clearSparks() {
    // Takes off all children, not just sparks, so m_spark must be cleared with them.
    removeAllChildren();
    m_spark = nullptr;
}
