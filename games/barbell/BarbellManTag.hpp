#pragma once

#include <cstdint>

#include "engine/assets/Texture.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Sprite.hpp"

/// The barbell man: two halves that share one pivot at his waist. The lower body stands;
/// the upper body, which carries the face and the barbell, tilts. While the round is
/// played his tilt drifts by a small step each frame, one way or the other, and the step
/// is drawn again every 90 frames; pushes from the buttons work against it. Beyond 20
/// degrees he falls over.
class BarbellManTag : public engine::Sprite {
public:
    /// Which way the tilt drifts.
    enum class Direction : std::uint8_t { Undrawn = 0, Anticlockwise = 1, Clockwise = 2 };

    /// A drift step is 1 to 4 of these, in degrees per frame.
    static constexpr float kStepUnit = 0.0625f;
    /// Playing frames between two draws of the drift step.
    static constexpr int kStepFrames = 90;
    /// He stays up while the tilt is at most this, in degrees.
    static constexpr float kFallAngle = 20.0f;
    /// Degrees one press of a button turns him back.
    static constexpr float kPushDegrees = 1.125f;
    /// Seconds the fall over onto his side takes.
    static constexpr float kFallSeconds = 1.0f;

    /// Where the man's random draws come from. Tests put their own draws in to fix a round;
    /// null goes back to FitnessUtil::createRandomInt.
    using RandomDraw = int (*)(int low, int high);
    static void setRandomDraw(RandomDraw draw);

    /// The man with his halves turning about `waist` (in his parent's space), his face
    /// on, a drift step and a first direction drawn, and his start still pending.
    static BarbellManTag* create(engine::Vec2 waist);

    /// His per-frame drift and fall check; acts only while his scene's round is played.
    void update(float dt) override;
    /// The strained face: squinting eyes, working brows and mouth, eyeballs hidden.
    void ChangeManToRotate();
    /// The relaxed face back, and both halves fall over to the side he tilts to.
    void EndRotate();

    /// One press of the left button: turns him anticlockwise; crossing upright the other
    /// way reverses the drift.
    void pushAnticlockwise();
    /// One press of the right button, the mirror of pushAnticlockwise().
    void pushClockwise();

    [[nodiscard]] float getAngle() const { return m_angle; }
    [[nodiscard]] float getDriftStep() const { return m_driftStep; }
    [[nodiscard]] int getFrameCounter() const { return m_frameCounter; }
    [[nodiscard]] Direction getDirection() const { return m_direction; }
    [[nodiscard]] bool isStartPending() const { return m_startPending; }
    [[nodiscard]] engine::Sprite* getUpperBody() const { return m_upperBody; }
    [[nodiscard]] engine::Sprite* getLowerBody() const { return m_lowerBody; }
    [[nodiscard]] engine::Sprite* getLeftEye() const { return m_leftEye; }
    [[nodiscard]] engine::Sprite* getRightEye() const { return m_rightEye; }
    [[nodiscard]] engine::Sprite* getLeftEyeball() const { return m_leftEyeball; }
    [[nodiscard]] engine::Sprite* getRightEyeball() const { return m_rightEyeball; }
    [[nodiscard]] engine::Sprite* getLeftBrow() const { return m_leftBrow; }
    [[nodiscard]] engine::Sprite* getRightBrow() const { return m_rightBrow; }
    [[nodiscard]] engine::Sprite* getMouth() const { return m_mouth; }

private:
    void buildBody(engine::Vec2 waist);
    void buildFace();
    void drawDriftStep();
    void drawDirection();
    /// A face part on the upper body with its lower-left corner at pixel `corner` of the
    /// upper body's picture (phone pixels; doubled for the tablet set).
    engine::Sprite* addFacePart(const char* file, engine::Vec2 corner);

    engine::Sprite* m_lowerBody = nullptr;  // children of this sprite
    engine::Sprite* m_upperBody = nullptr;
    engine::Sprite* m_leftEye = nullptr;  // children of the upper body
    engine::Sprite* m_rightEye = nullptr;
    engine::Sprite* m_leftEyeball = nullptr;
    engine::Sprite* m_rightEyeball = nullptr;
    engine::Sprite* m_leftBrow = nullptr;
    engine::Sprite* m_rightBrow = nullptr;
    engine::Sprite* m_mouth = nullptr;
    // The relaxed face, looked up once so the fall needs no paths or cache look-ups.
    engine::Ref<engine::Texture> m_leftEyeRelaxed;
    engine::Ref<engine::Texture> m_rightEyeRelaxed;
    engine::Ref<engine::Texture> m_leftBrowRelaxed;
    engine::Ref<engine::Texture> m_rightBrowRelaxed;
    engine::Ref<engine::Texture> m_mouthRelaxed;

    float m_angle = 0.0f;  // degrees, clockwise positive
    float m_driftStep = 0.0f;
    int m_frameCounter = 0;
    Direction m_direction = Direction::Undrawn;
    bool m_startPending = true;
};
