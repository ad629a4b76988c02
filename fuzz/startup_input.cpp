/*
 * Cuts one byte string at its markers into a script and up to five files, decodes the script into
 * ticks, and joins such an input back into bytes. Short input only gives fewer files or ticks.
 * Each direction spells out the absent byte and tick encoding itself, so a change to one must be
 * matched in the other.
 */
#include "startup_input.h"

#include <algorithm>

namespace fuzz {
namespace {

// Returns views into data, not copies, and at least one even for empty input: the script, then one
// section per marker used.
std::vector<std::span<const std::uint8_t>> Sections(std::span<const std::uint8_t> data) {
  std::vector<std::span<const std::uint8_t>> sections;
  const auto marker = std::span(reinterpret_cast<const std::uint8_t*>(kSectionMarker.data()), kSectionMarker.size());
  auto begin = data.begin();
  for (;;) {
    const auto at = std::search(begin, data.end(), marker.begin(), marker.end());
    sections.emplace_back(begin, at);
    if (at == data.end() || sections.size() == 1 + kAssetNames.size()) break;
    begin = at + static_cast<std::ptrdiff_t>(marker.size());
  }
  // The last file runs to the end of the input, markers and all.
  if (sections.size() == 1 + kAssetNames.size()) {
    const auto& last = sections.back();
    sections.back() = std::span<const std::uint8_t>(last.data(), data.data() + data.size());
  }
  return sections;
}

std::vector<TickStep> ParseScript(std::span<const std::uint8_t> script) {
  std::vector<TickStep> ticks;
  std::size_t i = 1;
  while (i < script.size() && ticks.size() < static_cast<std::size_t>(kMaxTicks)) {
    const std::uint8_t b = script[i++];
    TickStep step;
    step.keys = b & 0x3F;
    // A byte 0x42 is 0100 0010: the upper two bits give 1, a press, and the lower six give keys 2.
    step.mouse = static_cast<MouseKind>(b >> 6);
    // Past the end a byte reads as 0, so a cut-off press or move still makes a step.
    const auto next = [&] { return i < script.size() ? script[i++] : std::uint8_t{0}; };
    if (step.mouse == MouseKind::Press) {
      step.x = next();
      step.y = next();
      step.button = (step.x & 3) == 3 ? 0 : step.x & 3;
    } else if (step.mouse == MouseKind::Move) {
      step.x = static_cast<std::int8_t>(next());
      step.y = static_cast<std::int8_t>(next());
    }
    ticks.push_back(step);
  }
  return ticks;
}

}  // namespace

StartupInput SplitStartupInput(std::span<const std::uint8_t> data) {
  const auto sections = Sections(data);
  StartupInput input;
  const std::uint8_t absent = sections[0].empty() ? 0 : sections[0][0];
  for (std::size_t f = 0; f < kAssetNames.size() && f + 1 < sections.size(); ++f) {
    if (absent & (1u << f)) continue;
    // An empty section makes a file that is present with no bytes, unlike one left out.
    input.files[f].emplace(sections[f + 1].begin(), sections[f + 1].end());
  }
  input.ticks = ParseScript(sections[0]);
  return input;
}

std::vector<std::uint8_t> JoinStartupInput(const StartupInput& input) {
  std::vector<std::uint8_t> out;
  std::uint8_t absent = 0;
  for (std::size_t f = 0; f < input.files.size(); ++f) {
    if (!input.files[f]) absent |= static_cast<std::uint8_t>(1u << f);
  }
  out.push_back(absent);
  for (const TickStep& step : input.ticks) {
    out.push_back(static_cast<std::uint8_t>((step.keys & 0x3F) | (static_cast<unsigned>(step.mouse) << 6)));
    if (step.mouse == MouseKind::Press) {
      // The button takes over x's low two bits, so x 50 with button 1 is written as 49.
      out.push_back(static_cast<std::uint8_t>((step.x & ~3) | step.button));
      out.push_back(static_cast<std::uint8_t>(step.y));
    } else if (step.mouse == MouseKind::Move) {
      out.push_back(static_cast<std::uint8_t>(step.x));
      out.push_back(static_cast<std::uint8_t>(step.y));
    }
  }
  // An absent file still gets its marker, or the files after it would move up a place.
  for (const auto& file : input.files) {
    out.insert(out.end(), kSectionMarker.begin(), kSectionMarker.end());
    if (file) out.insert(out.end(), file->begin(), file->end());
  }
  return out;
}

}  // namespace fuzz
