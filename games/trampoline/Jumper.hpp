#pragma once

#include <cstdint>

#include "engine/scene/Sprite.hpp"

/// The man on the trampoline. The scene asks for a jump (State::JumpRequested, a kind and a height)
/// and starts it with update(): a bounce of that height that lands where he stood, or a crash
/// straight up into the roof, where he stays until the scene replaces him. He draws
/// nothing himself: his picture is a child at his origin.
class Jumper : public engine::Sprite {
public:
    enum class State : std::uint8_t { New = 0, JumpRequested = 1, JumpFinished = 2 };
    enum class Kind : std::uint8_t { None = 0, Bounce = 1, Crash = 2 };

    static constexpr float kBounceSeconds = 0.38f;
    static constexpr float kCrashSeconds = 0.2f;

    static Jumper* create();
    Jumper();

    using engine::Sprite::update;
    /// Starts the requested jump; does nothing while a bounce is under way or when no jump
    /// has been requested. Called once per jump.
    void update();
    /// The game's name for ending a bounce: he may be asked for the next one.
    void updateStatus();
    /// The standing picture.
    void updateJumperTexture();
    /// The crashed picture and its sound, at the end of the rise into the roof.
    void changeJumperToRen3(engine::Node* node);

    void setImage(engine::Sprite* image);
    [[nodiscard]] engine::Sprite* getImage() const { return m_image; }
    /// Forgets the picture after the scene has taken it away.
    void clearImage() { m_image = nullptr; }
    [[nodiscard]] State getState() const { return m_state; }
    void setState(State state) { m_state = state; }
    [[nodiscard]] Kind getKind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    [[nodiscard]] float getHeight() const { return m_height; }
    void setHeight(float height) { m_height = height; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    void show(const char* picture);

    engine::Sprite* m_image = nullptr;  // child of this sprite, or null once taken away
    State m_state = State::New;
    Kind m_kind = Kind::None;
    float m_height = 0.0f;
    bool m_busy = false;
};
