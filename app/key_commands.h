// What each key does on the game screen: the command it gives (command.h).
#pragma once

#include "app/command.h"
#include "toolkit/input_events.h"

Command CommandFor(const toolkit::KeyPress& key);
