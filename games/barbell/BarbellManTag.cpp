/*
 * Draws a lifter in two halves joined at the waist and tips the upper one a little further every
 * playing frame until he falls. The scene's phase gates update(), which redraws the drift's size
 * at intervals and adds it to the angle on the side given by the direction. The two push methods
 * change the same angle from outside and can turn the direction round. Beyond the fall angle
 * update() tells the scene, and both halves are laid flat.
 */
#include "games/barbell/BarbellManTag.hpp"

#include <cmath>

#include "engine/actions/Animate.hpp"
#include "engine/actions/Animation.hpp"
#include "engine/actions/MoveBy.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/RotateTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "games/barbell/FT_BarbellScene.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

// Shared by every lifter; while it is null the numbers come from FitnessUtil.
BarbellManTag::RandomDraw g_draw = nullptr;

int drawRandom(int low, int high) {
    return g_draw ? g_draw(low, high) : FitnessUtil::createRandomInt(low, high);
}

float d(float v) { return FitnessUtil::dynamicValue(v); }

const char* path(const char* file) {
    return FT_StationRegistry::station(FT_StationId::fromGameId(FT_BarbellScene::kGameId))
        .path(file);
}

// The pixel of both halves' pictures that sits at his waist, in phone pixels from the
// picture's lower-left corner.
constexpr float kPivotX = 157.0f;
constexpr float kPivotY = 183.5f;
constexpr float kEyeballOffset = 5.0f;
constexpr float kEyeballBob = 2.0f;
constexpr float kEyeballBobSeconds = 0.1f;
constexpr float kFaceSecondsPerFrame = 0.1f;

engine::Texture* barbellTexture(const char* file) {
    return engine::TextureCache::shared().addImage(path(file));
}

void runForever(engine::Sprite* part, const char* first, const char* second) {
    engine::Animation* frames = engine::Animation::create();
    frames->addSpriteFrameWithFileName(path(first));
    frames->addSpriteFrameWithFileName(path(second));
    frames->setDelayPerUnit(kFaceSecondsPerFrame);
    part->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
}

// The endless animation has to stop first, or its next frame would replace the picture set here.
void relax(engine::Sprite* part, engine::Texture* picture) {
    part->stopAllActions();
    part->setTexture(picture);
}

}  // namespace

void BarbellManTag::setRandomDraw(RandomDraw drawFn) { g_draw = drawFn; }

BarbellManTag* BarbellManTag::create(engine::Vec2 waist) {
    auto* man = new BarbellManTag();
    if (!man->init()) {
        man->release();
        return nullptr;
    }
    // The body comes before the face, since the face parts are added to the upper half. The two
    // draws follow in a fixed order, drift step and then direction, which a replacement draw
    // function sees as well.
    man->buildBody(waist);
    man->buildFace();
    man->drawDriftStep();
    man->drawDirection();
    man->autorelease();
    return man;
}

void BarbellManTag::buildBody(engine::Vec2 waist) {
    auto halfAt = [&](const char* file) {
        engine::Sprite* half = engine::Sprite::create(path(file));
        const engine::Size size = half->getContentSize();
        // A picture without a size keeps its default anchor, which avoids dividing by zero.
        if (size.width > 0.0f && size.height > 0.0f) {
            // Anchors are fractions of the picture, so the waist pixel is divided by the size.
            // Both halves get the same pixel at the same point and therefore turn about one joint.
            half->setAnchorPoint({d(kPivotX) / size.width, d(kPivotY) / size.height});
        }
        half->setPosition(waist);
        addChild(half);
        return half;
    };
    m_lowerBody = halfAt("body_2.png");
    m_upperBody = halfAt("body_1.png");
}

engine::Sprite* BarbellManTag::addFacePart(const char* file, engine::Vec2 corner) {
    engine::Sprite* part = engine::Sprite::create(path(file));
    const engine::Size size = part->getContentSize();
    // The corner is the part's lower left in phone pixels; half the size is added because the
    // sprite is placed by its centre.
    part->setPosition(d(corner.x) + 0.5f * size.width, d(corner.y) + 0.5f * size.height);
    m_upperBody->addChild(part);
    return part;
}

void BarbellManTag::buildFace() {
    m_leftEye = addFacePart("eye_left_1.png", {128.5f, 294.5f});
    m_leftEyeball = engine::Sprite::create(path("eyeball.png"));
    m_leftEyeball->setPosition(m_leftEye->getPositionX() + d(kEyeballOffset),
                               m_leftEye->getPositionY());
    m_upperBody->addChild(m_leftEyeball);
    m_leftBrow = addFacePart("brow_left_1.png", {132.0f, 310.0f});
    m_rightEye = addFacePart("eye_right_1.png", {164.0f, 294.5f});
    m_rightEyeball = engine::Sprite::create(path("eyeball.png"));
    m_rightEyeball->setPosition(m_rightEye->getPositionX() - d(kEyeballOffset),
                                m_rightEye->getPositionY());
    m_upperBody->addChild(m_rightEyeball);
    m_rightBrow = addFacePart("brow_right_1.png", {161.0f, 311.0f});
    m_mouth = addFacePart("mouth_1.png", {141.0f, 271.5f});

    for (engine::Sprite* eyeball : {m_leftEyeball, m_rightEyeball}) {
        // Up and down by the same amount, so the eyeball ends each round where it began and never
        // wanders off.
        eyeball->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(kEyeballBobSeconds, {0.0f, kEyeballBob}),
            engine::MoveBy::create(kEyeballBobSeconds, {0.0f, -kEyeballBob}))));
    }

    // Kept for the lifter's lifetime so that EndRotate() can put the calm face back after the
    // animations have swapped the pictures.
    m_leftEyeRelaxed = barbellTexture("eye_left_1.png");
    m_rightEyeRelaxed = barbellTexture("eye_right_1.png");
    m_leftBrowRelaxed = barbellTexture("brow_left_1.png");
    m_rightBrowRelaxed = barbellTexture("brow_right_1.png");
    m_mouthRelaxed = barbellTexture("mouth_1.png");
}

void BarbellManTag::drawDriftStep() {
    // The lowest draw is 1, so the drift never stands still: he tips by one to four step units a
    // frame.
    m_driftStep = static_cast<float>(drawRandom(1, 4)) * kStepUnit;
}

void BarbellManTag::drawDirection() {
    // Draws of 0 to 49 tip him clockwise, 50 and above anticlockwise.
    m_direction = drawRandom(0, 99) <= 49 ? Direction::Clockwise : Direction::Anticlockwise;
}

void BarbellManTag::update(float) {
    // He has to be a direct child of the barbell scene; under another parent, or outside the
    // Playing phase, neither the angle nor the frame counter moves.
    auto* game = dynamic_cast<FT_BarbellScene*>(getParent());
    if (!game || game->getPhase() != FT_BarbellScene::Phase::Playing) return;

    if (++m_frameCounter == kStepFrames) {
        drawDriftStep();
        m_frameCounter = 0;
    }
    if (m_startPending) {
        // The direction drawn when he was built is drawn again here; this one counts.
        m_startPending = false;
        drawDirection();
        ChangeManToRotate();
    }
    // The drift adds to whatever angle the pushes have left, so a push shows on the next playing
    // frame.
    m_angle += m_direction == Direction::Clockwise ? m_driftStep : -m_driftStep;
    m_upperBody->setRotation(m_angle);

    // Both sides count alike, and an angle of exactly kFallAngle still stands.
    if (std::fabs(m_angle) > kFallAngle) {
        game->fall();
        engine::AudioEngine::shared().playEffect("fall.mp3");
        EndRotate();
    }
}

void BarbellManTag::ChangeManToRotate() {
    if (m_direction == Direction::Undrawn) return;
    // The strained eye pictures are shown without the separate eyeballs, which stay hidden until
    // EndRotate().
    m_leftEyeball->setVisible(false);
    m_rightEyeball->setVisible(false);
    m_leftEye->setTexture(barbellTexture("eye_left_2.png"));
    m_rightEye->setTexture(barbellTexture("eye_right_2.png"));
    runForever(m_leftEye, "eye_left_2.png", "eye_left_3.png");
    runForever(m_rightEye, "eye_right_2.png", "eye_right_3.png");
    runForever(m_leftBrow, "brow_left_1.png", "brow_left_2.png");
    runForever(m_rightBrow, "brow_right_1.png", "brow_right_2.png");
    runForever(m_mouth, "mouth_1.png", "mouth_2.png");
}

void BarbellManTag::EndRotate() {
    m_leftEyeball->setVisible(true);
    m_rightEyeball->setVisible(true);
    relax(m_leftEye, m_leftEyeRelaxed.get());
    relax(m_rightEye, m_rightEyeRelaxed.get());
    relax(m_leftBrow, m_leftBrowRelaxed.get());
    relax(m_rightBrow, m_rightBrowRelaxed.get());
    relax(m_mouth, m_mouthRelaxed.get());
    // He falls to the side he was drifting towards. The turn is to an absolute angle, so the upper
    // half, already tilted, and the lower half, still upright, end flat together.
    const float side = m_direction == Direction::Clockwise ? 90.0f : -90.0f;
    m_upperBody->runAction(engine::RotateTo::create(kFallSeconds, side));
    m_lowerBody->runAction(engine::RotateTo::create(kFallSeconds, side));
}

void BarbellManTag::pushAnticlockwise() {
    m_angle -= kPushDegrees;
    // Only a push that carries him past upright turns the drift round. Leaning clockwise by half
    // of kPushDegrees, he ends half a push on the other side and now drifts anticlockwise; from a
    // lean of two pushes he keeps drifting clockwise, with one push of lean left. Landing exactly
    // on 0 keeps the old direction.
    if (m_direction == Direction::Clockwise && m_angle < 0.0f)
        m_direction = Direction::Anticlockwise;
}

void BarbellManTag::pushClockwise() {
    m_angle += kPushDegrees;
    // The mirror case: the drift turns clockwise once the angle is above 0.
    if (m_direction == Direction::Anticlockwise && m_angle > 0.0f)
        m_direction = Direction::Clockwise;
}
