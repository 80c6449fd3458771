#pragma once

#include "engine/core/Object.hpp"

namespace engine {

class Node;

/// Member-function callbacks in the engine's classic style: a target object plus a pointer
/// to one of its member functions, converted to a pointer-to-member of Object.
using SEL_SCHEDULE = void (Object::*)(float);
using SEL_CallFunc = void (Object::*)();
using SEL_CallFuncN = void (Object::*)(Node*);
using SEL_MenuHandler = void (Object::*)(Object*);

}  // namespace engine

#define schedule_selector(SEL) static_cast<engine::SEL_SCHEDULE>(&SEL)
#define callfunc_selector(SEL) static_cast<engine::SEL_CallFunc>(&SEL)
#define callfuncN_selector(SEL) static_cast<engine::SEL_CallFuncN>(&SEL)
#define menu_selector(SEL) static_cast<engine::SEL_MenuHandler>(&SEL)
