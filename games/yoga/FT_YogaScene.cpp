/*
 * Runs a balancing round in which a lean grows or shrinks by a drift and a tilt on every frame.
 * init() builds the picture and draws the first drift, and startPlay() swaps the phone hint for
 * the meter. Tilt samples, from the device or from the camera, only overwrite m_lastSample;
 * angleUpdate() reads it once per frame. Passing the limit sets m_fallen, after which playFrame()
 * stops changing the lean and waits for the fall to finish before ending the round.
 */
#include "games/yoga/FT_YogaScene.hpp"

#include "engine/actions/MoveBy.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/RotateBy.hpp"
#include "engine/actions/RotateTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "games/FT_GameSceneBuilder.hpp"
#include "toolkit/FT_BgLayer.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

const engine::Size kLayout{320.0f, 480.0f};
constexpr int kHintZ = 2;
constexpr int kMeterZ = 2;
constexpr float kHintStartAngle = -20.0f;
constexpr float kHintSwing = 40.0f;
constexpr float kHintSwingSeconds = 0.25f;

/// Up by `rise` over `seconds`, back down over as long, for ever.
engine::RepeatForever* bobbing(float rise, float seconds) {
    // Scaled once and used for both moves, so each part returns to its starting height and does
    // not creep away over many rounds.
    const float up = FitnessUtil::dynamicValue(rise);
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(seconds, {0.0f, up}), engine::MoveBy::create(seconds, {0.0f, -up})));
}

}  // namespace

FT_YogaScene::FT_YogaScene() : FT_MiniGameContract(FT_StationId::fromGameId(kGameId)) {}

FT_YogaScene* FT_YogaScene::create() { return engine::createAutoreleased<FT_YogaScene>(); }

engine::Scene* FT_YogaScene::scene() {
    FT_YogaScene* game = create();
    if (!game) return nullptr;
    return FT_GameSceneBuilder(game)
        .background(FT_BgLayer::layerWithFile(game->station().path("bj2.png")), -2)
        .gameLayer(0)
        .hud(3)
        .layer(game->m_spareLayerHold, 5)
        .finish();
}

bool FT_YogaScene::init() {
    if (!initContract()) return false;

    m_spareLayerHold = engine::Layer::create();
    FitnessUtil::scaleLayerToMiddleBottom(m_spareLayerHold.get(), kLayout);
    FitnessUtil::scaleLayerToMiddleBottom(this, kLayout);

    AddManToScene();

    m_phoneHint = engine::Sprite::create(station().path("iphone.png"));
    const engine::Size phone = m_phoneHint->getContentSize();
    m_phoneHint->setPosition(kLayout.width * 0.5f, 0.6f * phone.height);
    engine::Sprite* left = engine::Sprite::create(station().path("lift.png"));
    left->setAnchorPoint({1.0f, 0.5f});
    left->setPosition(0.0f, 0.5f * phone.height);
    m_phoneHint->addChild(left);
    engine::Sprite* right = engine::Sprite::create(station().path("right.png"));
    right->setAnchorPoint({0.0f, 0.5f});
    right->setPosition(phone.width, 0.5f * phone.height);
    m_phoneHint->addChild(right);
    // Starting at -20 and turning by +40 and then -40, the phone swings evenly between -20 and 20
    // degrees.
    m_phoneHint->setRotation(kHintStartAngle);
    addChild(m_phoneHint, kHintZ);
    m_phoneHint->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateBy::create(kHintSwingSeconds, kHintSwing),
                                 engine::RotateBy::create(kHintSwingSeconds, -kHintSwing))));

    // The meter sits at the foot of where the phone was; the needle turns on its pivot.
    const engine::Vec2 meterAt{kLayout.width * 0.5f, 0.125f * phone.height};
    m_meter = engine::Sprite::create(station().path("duichengbiao1.png"));
    m_needle = engine::Sprite::create(station().path("duichengbiao2.png"));
    // Both pictures share one anchor and position, so the needle turns about a fixed point of the
    // meter. They stay hidden until startPlay().
    for (engine::Sprite* s : {m_meter, m_needle}) {
        s->setAnchorPoint({0.5f, 0.25f});
        s->setPosition(meterAt);
        s->setVisible(false);
        addChild(s, kMeterZ);
    }

    m_drift = drawDrift();

    scheduleUpdate();
    setAccelerometerEnabled(true);
    return true;
}

// The face parts are children of the man, placed by fractions of his picture, so they lean with
// him. The shoes belong to the layer instead and stay still while he balances; manDown() has to
// turn them separately.
void FT_YogaScene::AddManToScene() {
    const engine::Vec2 foot{kLayout.width * 0.5f, kLayout.height * 0.13f};
    m_man = engine::Sprite::create(station().path("ren1.png"));
    // He turns about his standing foot.
    m_man->setAnchorPoint({0.43f, 0.0f});
    m_man->setPosition(foot);
    addChild(m_man);

    m_shoes = engine::Sprite::create(station().path("shoes.png"));
    m_shoes->setPosition(foot);
    addChild(m_shoes);

    // Needs m_man to exist already: both the size and the parent of every part come from him.
    const engine::Size body = m_man->getContentSize();
    auto part = [&](const char* file, float fx, float fy) {
        engine::Sprite* s = engine::Sprite::create(station().path(file));
        s->setPosition(fx * body.width, fy * body.height);
        m_man->addChild(s);
        return s;
    };
    m_leftEye = part("yanzhu.png", 0.4f, 0.84f);
    m_rightEye = part("yanzhu.png", 0.6f, 0.84f);
    m_leftBrow = part("meimao1.png", 0.4f, 0.89f);
    m_rightBrow = part("meimao2.png", 0.6f, 0.89f);
    m_mouth = part("zui.png", 0.5f, 0.75f);
}

void FT_YogaScene::onEnter() {
    FT_MiniGameContract::onEnter();
    // Asks for samples at the frame rate, so that each balancing frame can have a fresh one.
    setAccelerometerInterval(engine::Director::getInstance()->getAnimationInterval());
}

void FT_YogaScene::didAccelerate(engine::Acceleration* acceleration) {
    // Copied by value, since playBody() passes the address of a local that is gone after the call.
    m_lastSample = *acceleration;
}

FT_YogaScene::Phase FT_YogaScene::getPhase() const {
    switch (roundState()) {
        case FT_RoundState::Waiting:
            return Phase::Waiting;
        case FT_RoundState::Playing:
            return m_fallen ? Phase::Fallen : Phase::Balancing;
        case FT_RoundState::Ended:
            break;
    }
    return Phase::Finished;
}

void FT_YogaScene::startPlay() {
    // The hint's endless swing goes with it. The pointer is cleared at once so that getPhoneHint()
    // cannot return a removed sprite.
    m_phoneHint->removeFromParentAndCleanup(true);
    m_phoneHint = nullptr;
    m_needle->setVisible(true);
    m_meter->setVisible(true);
    manStartRotate();
}

void FT_YogaScene::manStartRotate() {
    m_mouth->runAction(bobbing(2.0f, 0.1f));
    m_leftBrow->runAction(bobbing(1.5f, 0.05f));
    m_rightBrow->runAction(bobbing(1.5f, 0.05f));
    m_leftEye->runAction(bobbing(1.0f, 0.05f));
    m_rightEye->runAction(bobbing(1.0f, 0.05f));
}

void FT_YogaScene::playFrame() {
    if (!m_fallen) {
        // Runs before the lean is checked, so it also runs on the very frame in which he falls.
        runCountUpFrame();
        angleUpdate();
    } else if (runFallFrame()) {
        endRound();
    }
}

float FT_YogaScene::drawDrift() {
    // A draw of 7 gives 7 * 0.05 = 0.35 degrees per frame, before the sign is chosen.
    float drift = static_cast<float>(FitnessUtil::createRandomInt(0, kDriftStepsMax)) * kDriftStep;
    if (FitnessUtil::createRandomInt(1, 99) <= 49) drift = -drift;
    return drift;
}

// An empty m_driftSource means the random draw. The first drift, set in init(), does not come
// through here.
float FT_YogaScene::nextDrift() const { return m_driftSource ? m_driftSource() : drawDrift(); }

void FT_YogaScene::angleUpdate() {
    // The counter starts at 0, so the first drift serves frames 1 to 59 and frame 60 already draws
    // anew. That one then serves frames 60 to 119.
    if (++m_driftFrames > kDriftFrames - 1) {
        m_drift = nextDrift();
        m_driftFrames = 0;
    }
    m_angle = m_angle + m_drift;
    // The sample stays until the next one replaces it, so a device that reports less often
    // than every frame still pushes on every frame.
    m_angle = static_cast<float>(static_cast<double>(m_angle) + m_lastSample.x);
    // From 41.8 with a drift of 0.35, a tilt of 0.1 gives 42.25 and he falls, while a tilt of -0.5
    // gives 41.65 and he stays up.
    if (m_angle > kFallAngle || m_angle < -kFallAngle) {
        m_fallen = true;
        engine::AudioEngine::shared().playEffect("fall.mp3");
        manDown();
        // Leaves the man at the last lean shown, so the tip-over starts from there without a jump.
        return;
    }
    m_needle->setRotation(m_angle);
    m_man->setRotation(m_angle);
}

void FT_YogaScene::manDown() {
    // The bobbing repeats for ever and would go on while he lies on the ground.
    for (engine::Sprite* s : {m_leftEye, m_rightEye, m_leftBrow, m_rightBrow, m_mouth}) {
        s->stopAllActions();
    }
    // He tips the way he was leaning: 43 ends at 90, -43 at -90. Nothing else turns him meanwhile,
    // because m_fallen keeps angleUpdate() from running.
    const float side = m_angle >= 0.0f ? 90.0f : -90.0f;
    m_man->runAction(engine::RotateTo::create(kFallSeconds, side));
    m_shoes->runAction(engine::RotateTo::create(kFallSeconds, side));
}

// The lean is the tilt, taken as a tilt sample is, so the round's own rules apply to it.
void FT_YogaScene::playBody(const engine::BodySample& sample) {
    // Only x matters to angleUpdate(); y and z describe a device held level. The newest sample
    // wins, whichever source it came from.
    engine::Acceleration tilt{YogaLeanRecogniser::tiltFor(sample), 0.0, -1.0, sample.timestamp};
    didAccelerate(&tilt);
}
