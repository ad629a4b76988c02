#pragma once
// The one table of an asset set: its five files (names from the build's list,
// cmake/asset_set.cmake) and what each line of the layout file sets.
#include <iterator>
#include <string>

#include "app/set_file_names.h"

namespace app {

// The five files, in the order start-up reads them.
enum class AssetFile { Skin, Screen, Scene, Sprite, Layout };
inline constexpr int kAssetFileCount = 5;
static_assert(std::size(kSetFileNames) == kAssetFileCount, "cmake/asset_set.cmake lists five files");

// "teste0.bmp" ... "teste.def": the file's name inside the asset folder.
constexpr const char* SetFileName(AssetFile file) { return kSetFileNames[static_cast<int>(file)]; }
inline std::string AssetFileName(AssetFile file) { return SetFileName(file); }

// The layout file's lines, in their order, by what each sets: the skin's
// place, the viewport's place, the scroll step, the scroll mode, then the
// arrow-key axes. The first six are numbers.
enum class LayoutLine { SkinLeft, SkinTop, ViewportLeft, ViewportTop, ScrollStep, ScrollMode, ArrowAxes };
inline constexpr int kLayoutLineCount = 7;
inline constexpr int kLayoutNumberLines = 6;

// The line's index in the file, from 0.
constexpr int IndexOf(LayoutLine line) { return static_cast<int>(line); }
// The line's number as a reader counts, from 1.
constexpr int LineNumberOf(LayoutLine line) { return IndexOf(line) + 1; }

}  // namespace app
