/*
 * Checks the mapping from X key symbols to the program's key codes, and the record of held keys
 * that is kept under such codes.
 */
#include "platform/x11/x11_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace platform::x11 {
namespace {

TEST(VirtualKeyOfKeySym, GivesTheCodesTheProgramAsksFor) {
  // A small a gives the capital's code, keypad arrows match the plain ones, and a symbol without a
  // code gives 0.
  const struct {
    unsigned long sym;
    int vk;
  } cases[] = {
      {XK_Left, kVkLeft},    {XK_Up, kVkUp},    {XK_Right, kVkRight}, {XK_Down, kVkDown}, {XK_KP_Left, kVkLeft},
      {XK_KP_Down, kVkDown}, {XK_F1, kVkF1},    {XK_F4, kVkF4},       {XK_a, 'A'},        {XK_Z, 'Z'},
      {XK_5, '5'},           {XK_Return, 0x0D}, {XK_Escape, 0x1B},    {XK_space, 0x20},   {XK_eacute, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyOfKeySym(c.sym), c.vk) << std::hex << c.sym;
}

TEST(KeyState, FollowsPressAndReleaseAndLetsEverythingGoAtOnce) {
  KeyState keys;
  keys.Press(kVkRight);
  keys.Press(kVkF4);
  EXPECT_TRUE(keys.Held(kVkRight));
  keys.Release(kVkRight);
  EXPECT_FALSE(keys.Held(kVkRight));
  EXPECT_TRUE(keys.Held(kVkF4));
  keys.ReleaseAll();  // the window lost the keyboard
  EXPECT_FALSE(keys.Held(kVkF4));
  // Codes 0, 999 and -1 must be accepted without harm and never read as held.
  keys.Press(0);  // a key the program has no code for
  keys.Press(999);
  EXPECT_FALSE(keys.Held(0));
  EXPECT_FALSE(keys.Held(999));
  EXPECT_FALSE(keys.Held(-1));
}

}  // namespace
}  // namespace platform::x11
