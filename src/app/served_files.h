#pragma once
// A set's files read once and served to the program again: a tool that has
// read a set (check, watch, the headless runs) starts the program on those
// bytes instead of reading the disk a second time, and a failure reading one
// is given again exactly as it was.
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>

#include "platform/file_bytes.h"

namespace app {

// A file as it was read: its bytes, or the failure reading it gave.
struct ServedFile {
  platform::SharedBytes bytes;  // null when it failed
  std::exception_ptr failure;
};

// Files by the full path the program asks for.
using ServedFiles = std::map<std::string, ServedFile>;

// The file as it was read when it is among files (the same bytes, not a
// copy; its failure thrown again), else read from the disk now
// (platform::ReadFileBytes).
platform::SharedBytes ReadServedFile(const ServedFiles* files, const std::string& utf8Path);

// The set's five files read once each, by the paths start-up reads them
// from: their bytes, or the failure reading them gave. A file already in
// known (by the same path) is taken from there instead of the disk: a command
// that has just written it serves the bytes it wrote.
std::shared_ptr<const ServedFiles> ReadSetFiles(const std::string& assetDir, ServedFiles known = {});

}  // namespace app
