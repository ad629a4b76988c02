#pragma once
// Names in a skin folder that were most likely meant for one of the set's
// files: the same name in other letter case (which a Windows folder opens
// and a Linux one does not), the name with an extension added (an editor
// that hides extensions saved teste.def.txt), or a picture of the set in
// another format (teste0.png).
#include <optional>
#include <string>
#include <vector>

namespace skin_tool {

enum class NearMissKind {
  OtherCase,       // Teste0.bmp for teste0.bmp
  AddedExtension,  // teste.def.txt, teste0.bmp.bmp
  OtherFormat,     // teste0.png for teste0.bmp
};

struct NearMiss {
  NearMissKind kind;
  std::string name;  // as it is in the folder
};

// The first near miss for fileName among the folder's names, in the order
// of the kinds above; nothing when the folder holds fileName exactly.
std::optional<NearMiss> FindNearMiss(const std::vector<std::string>& folderNames, const std::string& fileName);

// The names in the folder (UTF-8); empty when it cannot be listed.
std::vector<std::string> FolderNames(const std::string& folder);

// The words after the program's message: "Teste0.bmp is here: the program
// looks for teste0.bmp exactly (rename it)".
std::string NearMissText(const NearMiss& miss, const std::string& fileName);

}  // namespace skin_tool
