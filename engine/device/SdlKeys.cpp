/*
 * Translates SDL key codes into the engine's: unbroken runs of keys are shifted by their offset,
 * the others go through a switch, and a key with no counterpart becomes KeyCode::None.
 */
#include "engine/device/SdlKeys.h"

#include <SDL.h>

namespace Engine {

KeyCode KeyCodeFromSdl(int32_t key) {
  // The offset from the first key of a run carries over, so SDLK_c, two past SDLK_a, becomes
  // KeyCode::A + 2. This holds only while KeyCode lists the letters, digits, function keys and
  // keypad digits in the same unbroken order as SDL.
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  // SDL places keypad 0 after keypad 9, not before 1, so this run starts at 1 and the switch
  // handles 0.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
  switch (key) {
  case SDLK_BACKSPACE:
    return KeyCode::Backspace;
  case SDLK_TAB:
    return KeyCode::Tab;
  case SDLK_RETURN:
    return KeyCode::Return;
  case SDLK_ESCAPE:
    return KeyCode::Escape;
  // The Android back button arrives as this key, so code that handles Escape handles it too.
  case SDLK_AC_BACK:
    return KeyCode::Escape;
  case SDLK_SPACE:
    return KeyCode::Space;
  case SDLK_DELETE:
    return KeyCode::Delete;
  case SDLK_INSERT:
    return KeyCode::Insert;
  case SDLK_HOME:
    return KeyCode::Home;
  case SDLK_END:
    return KeyCode::End;
  case SDLK_PAGEUP:
    return KeyCode::PageUp;
  case SDLK_PAGEDOWN:
    return KeyCode::PageDown;
  case SDLK_UP:
    return KeyCode::UpArrow;
  case SDLK_DOWN:
    return KeyCode::DownArrow;
  case SDLK_LEFT:
    return KeyCode::LeftArrow;
  case SDLK_RIGHT:
    return KeyCode::RightArrow;
  case SDLK_KP_0:
    return KeyCode::Keypad0;
  case SDLK_KP_ENTER:
    return KeyCode::KeypadEnter;
  case SDLK_KP_PLUS:
    return KeyCode::KeypadPlus;
  case SDLK_KP_MINUS:
    return KeyCode::KeypadMinus;
  case SDLK_MINUS:
    return KeyCode::Minus;
  case SDLK_EQUALS:
    return KeyCode::Equals;
  case SDLK_COMMA:
    return KeyCode::Comma;
  case SDLK_PERIOD:
    return KeyCode::Period;
  case SDLK_SLASH:
    return KeyCode::Slash;
  case SDLK_BACKSLASH:
    return KeyCode::Backslash;
  case SDLK_SEMICOLON:
    return KeyCode::Semicolon;
  case SDLK_QUOTE:
    return KeyCode::Quote;
  case SDLK_LEFTBRACKET:
    return KeyCode::LeftBracket;
  case SDLK_RIGHTBRACKET:
    return KeyCode::RightBracket;
  case SDLK_BACKQUOTE:
    return KeyCode::BackQuote;
  case SDLK_LSHIFT:
    return KeyCode::LeftShift;
  case SDLK_RSHIFT:
    return KeyCode::RightShift;
  case SDLK_LCTRL:
    return KeyCode::LeftControl;
  case SDLK_RCTRL:
    return KeyCode::RightControl;
  case SDLK_LALT:
    return KeyCode::LeftAlt;
  case SDLK_RALT:
    return KeyCode::RightAlt;
  case SDLK_LGUI:
    return KeyCode::LeftCommand;
  case SDLK_RGUI:
    return KeyCode::RightCommand;
  case SDLK_CAPSLOCK:
    return KeyCode::CapsLock;
  case SDLK_PAUSE:
    return KeyCode::Pause;
  // SdlWindow::PollEvents drops None, so keys not listed here, such as F13, never reach the input
  // feed.
  default:
    return KeyCode::None;
  }
}

} // namespace Engine
