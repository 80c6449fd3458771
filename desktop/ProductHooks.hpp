#pragma once

#include "desktop/GameHooks.hpp"

/// The hooks of the real game: its start-up entry, lifecycle, host table and host log.
[[nodiscard]] GameHooks productHooks();
