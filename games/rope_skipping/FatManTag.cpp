#include "games/rope_skipping/FatManTag.hpp"

#include "engine/assets/TextureCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "games/rope_skipping/FT_RopeSkippingScene.hpp"
#include "games/rope_skipping/RopeTag.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

const char* path(const char* file) {
    return FT_StationRegistry::station(FT_StationId::fromGameId(FT_RopeSkippingScene::kGameId))
        .path(file);
}

}  // namespace

FatManTag* FatManTag::create() {
    auto* man = new FatManTag();
    if (!man->initWithFile(path("ren1.png"))) {
        man->release();
        return nullptr;
    }
    man->loadPoses();
    man->autorelease();
    return man;
}

void FatManTag::loadPoses() {
    auto& textures = engine::TextureCache::shared();
    m_standing = textures.addImage(path("ren1.png"));
    m_jumpingPose = textures.addImage(path("ren2.png"));
    m_fallen = textures.addImage(path("ren1_1.png"));
}

bool FatManTag::isInAir() const {
    const int step = m_jumpStep % kStepsPerJump;
    return step >= 1 && step <= 4;
}

void FatManTag::show(engine::Texture* pose) {
    if (pose && getTexture() != pose) setTexture(pose);
}

void FatManTag::JumpAction(float) {
    const int n = m_jumpStep % kStepsPerJump;
    ++m_jumpStep;
    if (n == 0 || n == 5) {
        showStanding();
    } else {
        showJumping();
    }
    const bool raised = n == 2 || n == 3;
    setPositionY(raised ? m_baseY + FitnessUtil::dynamicValue(kJumpHeight) : m_baseY);
    if (n == 5) {
        m_jumping = false;
        m_scored = false;
    }
}

void FatManTag::land() {
    unschedule(schedule_selector(FatManTag::JumpAction));
    m_jumping = false;
    setPositionY(m_baseY);
    showStanding();
}

void FatManTag::update(float) {
    auto* game = dynamic_cast<FT_RopeSkippingScene*>(getParent());
    if (!game) return;
    const FT_RopeSkippingScene::Phase phase = game->getPhase();
    if (phase == FT_RopeSkippingScene::Phase::Tripped) {
        showFallen();
        return;
    }
    if (phase != FT_RopeSkippingScene::Phase::Playing) return;

    // Asked again every frame while jumping: a pending request is only renewed, so the
    // steps follow each other a few frames apart.
    if (m_jumping) scheduleOnce(schedule_selector(FatManTag::JumpAction), 0.02f);

    RopeTag* rope = game->getRope();
    if (!rope || !rope->isAtFeet()) return;
    if (isInAir()) {
        if (!m_scored) {
            game->addScorePoint();
            m_scored = true;
        }
        return;
    }

    showFallen();
    game->trip();
    rope->setTurning(false);
    // A jump that has not left the ground yet is called off with the trip; its first step
    // would otherwise still fire and leave him standing with the counter of a man in the
    // air, so the rope would pass through him without a trip.
    if (m_jumpStep % kStepsPerJump == 0) unschedule(schedule_selector(FatManTag::JumpAction));
    m_jumping = false;
    engine::AudioEngine::shared().playEffect("impact.mp3");
}
