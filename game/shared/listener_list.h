// The listener list of the shared-state kinds: the engine's, under the name the game uses.
#pragma once

#include "engine/core/listener_list.h"

template <class... Args>
using ListenerList = engine::ListenerList<Args...>;
