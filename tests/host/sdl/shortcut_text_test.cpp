// A quick Ctrl+Plus: its key press, its "+" and its release all wait in the
// queue before one pass of the event loop. The press is the level's
// shortcut and the text is no typing, though Ctrl is up by the time the
// queue is read.
#include "host/sdl/shortcut_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sdl/sdl_keys.h"

namespace {

SDL_Event Key(Uint32 type, SDL_Keycode key, SDL_Scancode code, Uint16 mod) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = code;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  return event;
}

struct Passed {
  std::vector<toolkit::KeyPress> keys;
  std::string typed;
};

// One pass over everything queued, as the host's event loop makes it, with
// no modifier held any more.
Passed OnePass(const std::vector<SDL_Event>& events) {
  for (SDL_Event event : events) SDL_PushEvent(&event);
  ShortcutText shortcut;
  Passed passed;
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    if (event.type == SDL_KEYDOWN) {
      shortcut.keyDown(event.key);
      if (const auto key = keyPressOf(event.key)) passed.keys.push_back(*key);
    } else if (event.type == SDL_KEYUP) {
      shortcut.keyUp();
    } else if (event.type == SDL_TEXTINPUT && shortcut.typing(KMOD_NONE)) {
      passed.typed += event.text.text;
    }
  }
  return passed;
}

class ShortcutTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(ShortcutTextTest, AQueuedCtrlPlusIsTheShortcutAndTypesNothing) {
  const Passed chord = OnePass({Key(SDL_KEYDOWN, SDLK_PLUS, SDL_SCANCODE_EQUALS, KMOD_LCTRL | KMOD_LSHIFT), Text("+"),
                                Key(SDL_KEYUP, SDLK_PLUS, SDL_SCANCODE_EQUALS, KMOD_NONE)});
  ASSERT_EQ(chord.keys.size(), 1u);
  EXPECT_EQ(chord.keys[0].key, toolkit::Key::plus);
  EXPECT_TRUE(chord.keys[0].ctrl);
  EXPECT_EQ(chord.typed, "");
}

TEST_F(ShortcutTextTest, PlainKeysQueuedTogetherStillType) {
  const Passed plain =
      OnePass({Key(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E, KMOD_NONE), Text("e"),
               Key(SDL_KEYUP, SDLK_e, SDL_SCANCODE_E, KMOD_NONE), Key(SDL_KEYDOWN, SDLK_4, SDL_SCANCODE_4, KMOD_NONE),
               Text("4"), Key(SDL_KEYUP, SDLK_4, SDL_SCANCODE_4, KMOD_NONE)});
  EXPECT_EQ(plain.typed, "e4");
}

}  // namespace
