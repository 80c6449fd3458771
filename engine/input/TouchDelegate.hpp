#pragma once

namespace engine {

class Touch;
class Event;

/// Receives one touch at a time. Returning true from `ccTouchBegan` claims the touch: the
/// claimer alone gets its moves, end and cancel.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool ccTouchBegan(Touch* touch, Event* event) { return false; }
    virtual void ccTouchMoved(Touch* touch, Event* event) {}
    virtual void ccTouchEnded(Touch* touch, Event* event) {}
    virtual void ccTouchCancelled(Touch* touch, Event* event) {}
};

}  // namespace engine
