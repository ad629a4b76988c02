#pragma once
// The sample asset sets: what each one holds and how it is written to disk.
#include <string>
#include <vector>

#include "image.h"

namespace samples {

struct SampleSet {
  std::string name;  // folder name, and what ./run.sh NAME takes
  int scrollMode = 0;
  int scrollStep = 0;
  std::string moveAxes;
  int viewLeft = 0;  // the viewport's place on the skin (layout lines 3 and 4)
  int viewTop = 0;
  bool indexedScreen = false;  // screen picture as an 8-bit picture with a colour table
  Image skin{0, 0};
  Image screen{0, 0};
  Image scene{0, 0};
  Image sprite{0, 0};
};

// The six sets, the default (horizontal loop) first.
std::vector<SampleSet> MakeSampleSets();

// The seven lines of the set's layout file, CR LF line ends.
std::string LayoutText(const SampleSet& set);

// Writes teste0.bmp .. teste3.bmp and teste.def into folder, which must exist.
void WriteSampleSet(const SampleSet& set, const std::string& folder);

}  // namespace samples
