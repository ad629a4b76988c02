#pragma once
// The folders a command makes on the way to the one it writes into, kept so
// that a failure removes every one of them, not only the last.
#include <filesystem>
#include <vector>

namespace skin_tool {

class MadeFolders {
 public:
  MadeFolders() = default;
  // Those still here stay (the command succeeded).
  ~MadeFolders();
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;

  // Makes folder and every missing folder above it; throws std::runtime_error
  // ("cannot make the folder F: why") after removing those it made.
  void Make(const std::filesystem::path& folder);
  // Removes them again, the innermost first; one that now holds something
  // stays.
  void RemoveAll();
  bool Any() const { return !made_.empty(); }

 private:
  std::vector<std::filesystem::path> made_;
  std::vector<int> cleanupTokens_;  // each goes if the command is interrupted
};

}  // namespace skin_tool
