/*
 * Draws a two-button question as a small scene tree and turns touches and keys into one answer.
 * The constructor builds the tree once; after that, input changes only m_holding, m_held and
 * m_focused, and show() carries that state over to the sprites. An answer by touch or key goes
 * through choose(), which sets m_finished, and from then on the input methods do nothing.
 */
#include "desktop/ExitConfirmation.hpp"

#include "engine/core/Director.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Sprite.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

// The pointer returned is a plain one: fields that keep it rely on the tree under m_root staying
// alive.
engine::Sprite* picture(engine::Node* parent, const char* file, float x, float y) {
    engine::Sprite* s = engine::Sprite::create(FitnessUtil::getUICommonPath(file));
    s->setPosition(x, y);
    parent->addChild(s);
    return s;
}

}  // namespace

ExitConfirmation::ExitConfirmation(std::function<void()> quit) : m_quit(std::move(quit)) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The round behind stays in sight, darkened as under the game's own panels.
    m_root = engine::LayerColor::create(engine::Color4B{0, 0, 0, 150}, win.width, win.height);
    m_panel = picture(m_root.get(), "newpannel.png", win.width * 0.5f, win.height * 0.5f);
    m_panel->setScale(FitnessUtil::calculateFitScaleTimes(engine::Size(320.0f, 480.0f)));
    const engine::Size size = m_panel->getContentSize();
    picture(m_panel, "exit_ask.png", size.width * 0.5f, size.height * 0.76f);
    // The position is provisional: show() moves the ring onto the focused button before the
    // constructor ends.
    m_ring = picture(m_panel, "exit_focus.png", 0, 0);
    const float row = size.height * 0.43f;
    m_keep.up = picture(m_panel, "pause_re1.png", size.width * 0.3f, row);
    m_keep.down = picture(m_panel, "pause_re2.png", size.width * 0.3f, row);
    m_leave.up = picture(m_panel, "pause_ex1.png", size.width * 0.7f, row);
    m_leave.down = picture(m_panel, "pause_ex2.png", size.width * 0.7f, row);
    picture(m_panel, "exit_keep.png", size.width * 0.3f, size.height * 0.17f);
    picture(m_panel, "pause_exit.png", size.width * 0.7f, size.height * 0.17f);
    show();
    engine::log("exit confirmation: up");
}

ExitConfirmation::~ExitConfirmation() = default;

engine::Node* ExitConfirmation::node() const { return m_root.get(); }

ExitConfirmation::Button& ExitConfirmation::button(Choice choice) {
    return choice == Choice::Quit ? m_leave : m_keep;
}

bool ExitConfirmation::hits(Choice choice, engine::Vec2 canvasPoint) {
    // The up picture gives the touch area in both states, even while show() has hidden it, so the
    // area stays the same during a press.
    return button(choice).up->boundingBoxInWorld().containsPoint(canvasPoint);
}

void ExitConfirmation::touch(engine::TouchPhase phase, engine::Vec2 canvasPoint) {
    if (m_finished) return;
    using engine::TouchPhase;
    std::optional<Choice> over;
    for (Choice c : {Choice::KeepPlaying, Choice::Quit}) {
        if (hits(c, canvasPoint)) over = c;
    }
    switch (phase) {
        case TouchPhase::Began:
            m_holding = over.has_value();
            // Going down on a button also moves the focus there, and it stays if the touch is let
            // go elsewhere, so Enter then picks that button.
            if (over) m_held = m_focused = *over;
            break;
        case TouchPhase::Moved:
            // Sliding off does not end the hold, so coming back before letting go still chooses
            // the button.
            break;
        case TouchPhase::Ended:
            // As a menu's button: chosen only when let go over the button it went down on.
            if (m_holding && over == m_held) {
                m_holding = false;
                choose(m_held);
                return;
            }
            m_holding = false;
            break;
        case TouchPhase::Cancelled:
            m_holding = false;
            break;
    }
    show();
}

void ExitConfirmation::back() {
    // The focus is ignored: back keeps playing even with the ring on Quit.
    if (!m_finished) choose(Choice::KeepPlaying);
}

void ExitConfirmation::key(engine::DialogKey key) {
    if (m_finished) return;
    switch (key) {
        case engine::DialogKey::Accept:
            choose(m_focused);
            return;
        case engine::DialogKey::Next:
        case engine::DialogKey::Previous:
            // Two buttons: either way is the other one.
            m_focused = m_focused == Choice::Quit ? Choice::KeepPlaying : Choice::Quit;
            break;
    }
    show();
}

void ExitConfirmation::choose(Choice choice) {
    // Set before m_quit runs, so input arriving from inside the callback is already ignored.
    m_finished = true;
    engine::log(choice == Choice::Quit ? "exit confirmation: quit"
                                       : "exit confirmation: keep playing");
    if (choice == Choice::Quit && m_quit) m_quit();
}

void ExitConfirmation::show() {
    for (Choice c : {Choice::KeepPlaying, Choice::Quit}) {
        const bool pressed = m_holding && m_held == c;
        button(c).up->setVisible(!pressed);
        button(c).down->setVisible(pressed);
    }
    m_ring->setPosition(button(m_focused).up->getPosition());
}
