#pragma once
// The whole start-up target's input: one byte string holding a script and the
// five asset files, so that the fuzzer mutates them together.
//
// Layout: the script, then the set's files in the order the start-up loads
// them (app::kSetFileNames: the skin, screen, scene, sprite, layout), each one
// preceded by the four-byte marker "~~~~". A file whose section is missing
// (fewer than five markers) is not written, nor is one whose bit is set in the
// script's first byte (bit 0 the skin ... bit 4 the layout file).
//
// The script's further bytes are the ticks, one byte each, at most kMaxTicks:
//   bits 0-5  keys held during the tick: Left, Right, Up, Down, F1, F4
//   bits 6-7  a mouse event just before it: 0 none; 1 press, 2 move, 3 release;
//             a press takes two more bytes (x, y), its button from x's low two
//             bits (left, right, middle, left); a move two signed bytes
//             (dx, dy) from the pointer's last place; a release uses the
//             button of the last press at the pointer's place.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/set_file_names.h"

namespace fuzz {

inline constexpr std::string_view kSectionMarker = "~~~~";
inline constexpr int kMaxTicks = 40;
inline constexpr std::span<const char* const> kAssetNames = app::kSetFileNames;

enum class MouseKind : std::uint8_t { None, Press, Move, Release };

struct TickStep {
  std::uint8_t keys = 0;  // bit i: the i-th key of kTickKeys
  MouseKind mouse = MouseKind::None;
  int button = 0;    // 0 left, 1 right, 2 middle (press)
  int x = 0, y = 0;  // press: the place; move: the offset
};

struct StartupInput {
  std::array<std::optional<std::vector<std::uint8_t>>, 5> files;
  std::vector<TickStep> ticks;
};

StartupInput SplitStartupInput(std::span<const std::uint8_t> data);
// The inverse, for making seeds: absent files become missing sections or bits.
std::vector<std::uint8_t> JoinStartupInput(const StartupInput& input);

}  // namespace fuzz
