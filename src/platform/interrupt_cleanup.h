#pragma once
// What a writing command leaves half-made is removed when it is interrupted:
// Ctrl+C, SIGTERM or SIGHUP (closing the console on Windows). Each temporary
// file and each folder made is listed while it exists; on an interruption the
// listed ones are removed, the newest first (files before the folders that
// hold them; a folder goes only when empty), and the program exits with 128
// plus the signal's number (130 for Ctrl+C, 143 for SIGTERM, 129 for SIGHUP;
// 130 on Windows for Ctrl+C and 129 for a closed console). The first listing
// installs the handlers; a signal the program was started ignoring stays
// ignored.
#include <filesystem>
#include <functional>

namespace platform {

enum class CleanupKind { File, Folder };

// A token for Unlist; 0 when the list is full (the item is then not removed
// on an interruption, which is all that is lost).
int ListForCleanup(const std::filesystem::path& path, CleanupKind kind);
// Runs make, which makes the item and says whether it did, and lists it if
// so, with interruptions held off meanwhile: none can fall between the two
// and leave it unlisted. Nothing is listed that make did not make (a file of
// someone else's under the name is never removed). 0 when not listed.
int MakeListedForCleanup(const std::filesystem::path& path, CleanupKind kind, const std::function<bool()>& make);

// The item is finished (renamed into place, or removed): no longer removed.
void UnlistForCleanup(int token);

}  // namespace platform
