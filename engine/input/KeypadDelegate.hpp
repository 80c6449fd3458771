#pragma once

namespace engine {

/// Receives the back and menu keys.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

/// One accelerometer sample, in g, with its time in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

/// Receives accelerometer samples.
class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(Acceleration* acceleration) {}
};

}  // namespace engine
