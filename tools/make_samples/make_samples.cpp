// make_samples OUT_DIR: draws the sample asset sets and writes each one into
// its own folder OUT_DIR/<set>/ (teste0.bmp .. teste3.bmp, teste.def).
#include <exception>
#include <filesystem>
#include <iostream>

#include "sample_sets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_samples OUT_DIR\n";
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    for (const samples::SampleSet& set : samples::MakeSampleSets()) {
      const std::filesystem::path folder = out / set.name;
      std::filesystem::create_directories(folder);
      samples::WriteSampleSet(set, folder.string());
    }
  } catch (const std::exception& e) {
    std::cerr << "make_samples: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
