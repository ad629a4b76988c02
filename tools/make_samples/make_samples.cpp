// make_samples OUT_DIR: draws the sample asset sets and writes each one into
// its own folder OUT_DIR/<set>/ (teste0.bmp .. teste3.bmp, teste.def).
// make_samples --indexed-screen SET OUT_DIR: only that set, its screen picture
// as an 8-bit picture with a colour table (to measure frames in a reduced
// palette on any set).
// make_samples --still SET OUT_DIR: only that set, in a fixed view (scroll
// mode 5), so nothing moves unless a key is held (to measure a still skin).
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "sample_sets.h"

namespace {

constexpr const char* kUsage =
    "usage: make_samples OUT_DIR\n       make_samples --indexed-screen SET OUT_DIR\n"
    "       make_samples --still SET OUT_DIR\n";

}  // namespace

int main(int argc, char** argv) {
  const bool indexed = argc == 4 && std::string(argv[1]) == "--indexed-screen";
  const bool still = argc == 4 && std::string(argv[1]) == "--still";
  const bool one = indexed || still;
  // An option where the folder belongs is never taken for a folder name:
  // "make_samples --help" once drew every set into a folder called "--help".
  const bool option_as_folder = argc == 2 && argv[1][0] == '-';
  if (option_as_folder && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if ((argc != 2 && !one) || option_as_folder) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    const std::filesystem::path out = argv[one ? 3 : 1];
    bool found = false;
    for (samples::SampleSet& set : samples::MakeSampleSets()) {
      if (one) {
        if (set.name != argv[2]) continue;
        set.indexedScreen = indexed;
        if (still) set.scrollMode = 5;
      }
      found = true;
      const std::filesystem::path folder = out / set.name;
      std::filesystem::create_directories(folder);
      samples::WriteSampleSet(set, folder.string());
    }
    if (!found) {
      std::cerr << "make_samples: there is no sample set called " << argv[2] << "\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "make_samples: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
