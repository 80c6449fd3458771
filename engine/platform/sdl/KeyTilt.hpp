#pragma once

namespace engine {

/// One axis of tilt made from a pair of keys, in g. A held key tilts gradually towards a
/// full 1 g to its side instead of jumping there, and a released key lets the tilt settle
/// back to level, a little faster than it came. A player can therefore hold a key for
/// full tilt or tap it for a gentle push, as with a phone in the hand.
///
/// It advances by whole frames in whole steps, so a run that holds the same keys on the
/// same frames gives exactly the same samples.
class KeyTilt {
public:
    /// Frames a held key takes from level to full tilt.
    static constexpr int kRampFrames = 12;
    /// Frames the tilt takes from full back to level once the key is let go.
    static constexpr int kSettleFrames = 8;

    /// Which side the keys ask for now: -1, 0 (none, or both) or 1.
    void setHeld(int side);
    [[nodiscard]] int held() const { return m_held; }
    /// One frame towards what the keys ask for; returns the new tilt.
    float step();
    [[nodiscard]] float value() const;
    /// Level at once (the keys were lost, e.g. with the window's focus).
    void reset();

private:
    int m_held = 0;
    int m_steps = 0;  // the tilt in steps of 1 / kFull g, -kFull..kFull
};

}  // namespace engine
