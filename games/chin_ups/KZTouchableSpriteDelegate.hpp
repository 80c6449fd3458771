#pragma once

class KZTouchableSprite;

/// The owner of a draggable sprite hears about each drag through this: its start, every
/// step right after the sprite has followed the finger (the owner may move it back or clamp
/// it), and its end.
class KZTouchableSpriteDelegate {
public:
    virtual ~KZTouchableSpriteDelegate() = default;
    virtual void didStartMovingSprite(KZTouchableSprite* sprite) = 0;
    virtual void didMoveSprite(KZTouchableSprite* sprite) = 0;
    virtual void didEndMovingSprite(KZTouchableSprite* sprite) = 0;
};
