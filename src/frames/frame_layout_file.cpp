/*
 * Moves a workspace's frame map stream between a TYKACustomFrameSet and .frm files.
 * SaveFrameLayout gets the stream from SaveFrames and writes it whole; LoadFrameLayout reads the
 * file and hands the bytes to LoadFrames. Reads go through ReadFrameLayoutFile with its size cap.
 * FrameLayoutModels lists the .frm files in a folder that a FrameLayoutEditor accepts, sorted by
 * name.
 */
#include "frames/frame_layout_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/bytes.h"
#include "frames/frame_layout_editor.h"
#include "frames/frame_set.h"
#include "platform/file_system.h"

namespace tolvane {
namespace {
// A frame layout is a few hundred bytes; anything far larger is not one.
constexpr uint64_t kLargestLayout = 16u << 20;
}  // namespace

std::optional<Bytes> ReadFrameLayoutFile(FileSystem& files, const std::string& path) {
  std::shared_ptr<ReadableFile> file = files.OpenRead(path);
  // A file that cannot be opened and one over the 16 MiB cap both give nothing.
  if (!file || file->Size() > kLargestLayout) return std::nullopt;
  Bytes stream(static_cast<size_t>(file->Size()));
  // A zero-length file skips ReadAt and yields an empty stream, which callers must judge
  // themselves.
  if (!stream.empty() && !file->ReadAt(0, stream.data(), stream.size())) return std::nullopt;
  return stream;
}

bool WriteFrameLayoutFile(FileSystem& files, const std::string& path, const Bytes& stream) {
  return !stream.empty() && WriteWholeFile(files, path, stream.data(), stream.size());
}

bool SaveFrameLayout(TYKACustomFrameSet& workspace, FileSystem& files, const std::string& path) {
  Bytes stream;
  if (!workspace.SaveFrames(stream, 0)) return false;
  return WriteFrameLayoutFile(files, path, stream);
}

FrameLayoutLoad LoadFrameLayout(TYKACustomFrameSet& workspace, FileSystem& files, const std::string& path) {
  std::optional<Bytes> stream = ReadFrameLayoutFile(files, path);
  if (!stream) return FrameLayoutLoad::Unreadable;
  // An empty file would change nothing: it is no layout either.
  if (stream->empty()) stream->assign(4, 0);
  // LoadFrames returns true on an empty stream without touching the workspace; the padding above
  // makes it check the magic number instead.
  return workspace.LoadFrames(*stream, 0) ? FrameLayoutLoad::Loaded : FrameLayoutLoad::BadFormat;
}

std::string FrameLayoutFileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot counts only after the last '/', so "dir.v2/name" becomes "dir.v2/name.frm", while
  // "Plan.FRM" is returned as is.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    std::string ext = path.substr(dot);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (ext == ".frm") return path;
  }
  return path + ".frm";
}

std::vector<FrameLayoutModel> FrameLayoutModels(FileSystem& files, const std::string& folder) {
  std::vector<FrameLayoutModel> out;
  std::error_code ec;
  // The first directory error ends the scan, and what was found so far is kept.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".frm" || !it->is_regular_file(ec)) continue;
    std::optional<Bytes> stream = ReadFrameLayoutFile(files, path.string());
    FrameLayoutEditor probe;
    // Each candidate is fully parsed by a throwaway editor, so a file with the right extension but
    // no frame map is left out.
    if (!stream || !probe.Load(*stream, 0)) continue;  // not a layout
    out.push_back({path.stem().string(), std::move(*stream)});
  }
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  // Names are compared as lowercased copies; std::sort is not stable, so names differing only in
  // case come in no set order.
  std::sort(out.begin(), out.end(),
            [&](const FrameLayoutModel& a, const FrameLayoutModel& b) { return lower(a.name) < lower(b.name); });
  return out;
}

}  // namespace tolvane
