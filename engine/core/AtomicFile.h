#pragma once
// Writes a whole file so that a reader never sees half of it: the bytes go to "<path>.part",
// which then replaces the file in one rename. Used by the files the build bakes for the game.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine::AtomicFile {

// The pieces, one after the other. False with `error` set when the file could not be written
// (the old file, if any, is then left as it was).
bool Write(const std::string& path, std::initializer_list<std::string_view> pieces, std::string& error);

} // namespace Engine::AtomicFile
