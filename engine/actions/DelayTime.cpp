/*
 * Builds an autoreleased interval that only lets its duration pass.
 */
#include "engine/actions/DelayTime.hpp"

#include "engine/core/Ref.hpp"

namespace engine {

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

}  // namespace engine
