// The clipboard as the engine uses it: blocks of bytes under our own format
// names ("Tolvane30 picture", "Tolvane30 zone", ...) and pictures. The Qt
// layer maps each name to a MIME type; tests use MemoryClipboard.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "platform/bitmap.h"

namespace tolvane {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool HasFormat(const std::string& format) const = 0;
  virtual std::optional<Bytes> Read(const std::string& format) const = 0;
  // Replaces whatever the clipboard held with this one block.
  virtual void Write(const std::string& format, const Bytes& bytes) = 0;
  virtual bool HasPicture() const = 0;
  virtual std::optional<Bitmap> ReadPicture() const = 0;
};

// A clipboard in memory: for tests, and for copying inside one window.
class MemoryClipboard : public Clipboard {
 public:
  bool HasFormat(const std::string& format) const override { return blocks_.count(format) > 0; }
  std::optional<Bytes> Read(const std::string& format) const override {
    auto it = blocks_.find(format);
    return it == blocks_.end() ? std::nullopt : std::optional<Bytes>(it->second);
  }
  void Write(const std::string& format, const Bytes& bytes) override {
    blocks_.clear();
    picture_.reset();
    blocks_[format] = bytes;
  }
  bool HasPicture() const override { return picture_.has_value(); }
  std::optional<Bitmap> ReadPicture() const override { return picture_; }
  void WritePicture(Bitmap picture) {
    blocks_.clear();
    picture_ = std::move(picture);
  }

 private:
  std::map<std::string, Bytes> blocks_;
  std::optional<Bitmap> picture_;
};

}  // namespace tolvane
