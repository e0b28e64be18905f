// The controller's commands (command.h) carried out under their rule: at
// once, kept while a pause or an animation runs until it ends, or refused.
// A key, a button's tap and the panel's controls all end here.
#pragma once

#include <vector>

#include "app/command.h"

class PainterHelper;

class ControllerCommands {
 public:
  explicit ControllerCommands(PainterHelper& game) : game_(game) {}
  ControllerCommands(const ControllerCommands&) = delete;
  ControllerCommands& operator=(const ControllerCommands&) = delete;

  // Carries `which` out when its rule lets it act now, or keeps an engine
  // choice or a level step pressed during a pause or an animation until it
  // ends; false when it was refused or is not the controller's.
  bool run(Command which);
  // Carries `which` out, its rule already passed (a tap passes it once, at
  // its start).
  void act(Command which);
  // The commands kept during the pause or animation act, in the order
  // pressed; false when none waits.
  bool actWaiting();

 private:
  PainterHelper& game_;
  std::vector<Command> waiting_;
};
