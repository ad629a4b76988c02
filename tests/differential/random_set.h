#pragma once
// Random asset sets for the frame differential: each picture in any kind of
// BMP the reader takes (1, 4 and 8 bits with a table, run-length encoded 4 and
// 8 bits, 16 bits plain and with masks, 24 bits, 32 bits plain and with masks,
// top-down rows, the old core header, no bytes at all, width 0), layouts that
// put the viewport anywhere (also off the skin) in every scroll mode, and a
// timeline of held keys, drags and stretches while the window is hidden.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/headless_session.h"

namespace differential {

using Bytes = std::vector<std::uint8_t>;

// A tick range, both ends included.
struct TickRange {
  int first = 0;
  int last = 0;
};

struct KeyRun {
  int virtualKey = 0;
  TickRange ticks;
};

struct RandomSet {
  // teste0.bmp ... teste3.bmp, then teste.def.
  Bytes files[5];
  std::string kinds[4];  // what each picture is, for the report
  std::string layout;
  int ticks = 0;
  std::vector<KeyRun> keys;
  std::vector<app::MouseStep> mouse;
  std::vector<TickRange> hidden;  // disjoint, in order

  std::vector<int> KeysAt(int tick) const;
  std::vector<app::MouseStep> MouseAt(int tick) const;
  bool HiddenAt(int tick) const;
  // The set in a few lines: picture kinds, layout, timeline.
  std::string Describe() const;
};

// What a set may be: anything, or one with an 8-bit screen picture whose
// viewport lies wholly on the skin (frames made in the screen picture and, as
// far as the form can, written into the window's surface as they are made).
enum class SetKind { Any, IndexedScreenInside };

// The same number and kind give the same set.
RandomSet MakeRandomSet(std::uint64_t seed, SetKind kind = SetKind::Any);

}  // namespace differential
