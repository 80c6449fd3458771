#pragma once

#include "engine/actions/Action.hpp"

namespace engine {

/// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

}  // namespace engine
