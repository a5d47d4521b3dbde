// Frame layouts kept as files (".frm"): the workspace's frame map stream,
// written whole to a file and read back into a workspace.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"

namespace tolvane {

class FileSystem;
class TYKACustomFrameSet;

// Pages that exist only for their frame are written as -1 (they belong to
// this document alone). False when nothing could be written.
bool SaveFrameLayout(TYKACustomFrameSet& workspace, FileSystem& files, const std::string& path);

enum class FrameLayoutLoad { Loaded, Unreadable, BadFormat };
// The workspace shows the file's frames; a stream that is not a frame map
// leaves it as it was (the workspace reports the bad format itself).
FrameLayoutLoad LoadFrameLayout(TYKACustomFrameSet& workspace, FileSystem& files, const std::string& path);

// The bytes of a layout file; nothing when it cannot be read or is far too
// large to be one (its format is for the reader of the stream to judge).
std::optional<Bytes> ReadFrameLayoutFile(FileSystem& files, const std::string& path);
bool WriteFrameLayoutFile(FileSystem& files, const std::string& path, const Bytes& stream);

// The extension-less name made a ".frm" name.
std::string FrameLayoutFileName(const std::string& path);

// The layouts kept in a folder of models: every ".frm" file that holds a
// frame map, by name (the file's name without extension, UTF-8), in
// alphabetical order ignoring case.
struct FrameLayoutModel {
  std::string name;
  Bytes stream;
};
std::vector<FrameLayoutModel> FrameLayoutModels(FileSystem& files, const std::string& folder);

}  // namespace tolvane
