// The measuring side of drawing text: the metrics of a font and the advance
// of each character. Each font a measurer meets keeps its advances in tables
// as they are first measured, so that laying text out only looks them up.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tolvane {

struct FontSpec {
  std::string face;       // "Arial", ... (bytes of the document's character set)
  int size = 10;          // points
  uint8_t style = 0;      // 1 bold, 2 italic, 4 underline, 8 strike-out
  uint32_t colour = 0;    // red in the low byte
  int charset = 1;        // the document's font character set; 1 = the default
  bool operator==(const FontSpec&) const = default;
};

// One font's metrics and advances, kept by the measurer that made it for as
// long as that measurer lives. Advances are measured on first use and then
// looked up: singles in one table, pairs (kerning counted) in another.
class MeasuredFont {
 public:
  MeasuredFont(const MeasuredFont&) = delete;
  MeasuredFont& operator=(const MeasuredFont&) = delete;
  virtual ~MeasuredFont() = default;

  int Height() const { return height_; }
  int Ascent() const { return ascent_; }
  // The advance of `ch` written after `previous` (0 when it comes first).
  int Width(unsigned char previous, unsigned char ch) const {
    if (previous == 0) {
      const int16_t w = single_[ch];
      return w != kUnknown ? w : Fill(0, ch);
    }
    if (const int16_t* row = pairs_[previous].get()) {
      const int16_t w = row[ch];
      if (w != kUnknown) return w;
    }
    return Fill(previous, ch);
  }

 protected:
  // `cached`: advances are kept once measured (a font whose advances may
  // still change, as a test's, measures every time).
  MeasuredFont(int height, int ascent, bool cached) : height_(height), ascent_(ascent), cached_(cached) {
    single_.fill(kUnknown);
  }
  virtual int Measure(unsigned char previous, unsigned char ch) const = 0;

 private:
  static constexpr int16_t kUnknown = INT16_MIN;
  int Fill(unsigned char previous, unsigned char ch) const;

  int height_, ascent_;
  bool cached_;
  mutable std::array<int16_t, 256> single_;
  // pairs_[previous][ch]; a row is made when its first character is met
  // before another (a text meets a few dozen of the 256).
  mutable std::array<std::unique_ptr<int16_t[]>, 256> pairs_;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual void SelectFont(const FontSpec& font) = 0;
  // Of the selected font, in pixels.
  virtual int Height() const = 0;
  virtual int Ascent() const = 0;
  // The advance of `ch` written after `previous` (0 when it comes first), so
  // that the pair's kerning is counted.
  virtual int CharWidth(unsigned char previous, unsigned char ch) const = 0;
  // The selected font itself, valid as long as the measurer lives.
  virtual const MeasuredFont& Selected() const = 0;
};

}  // namespace tolvane
