// A measurer with metrics tests can compute: every character of a font is as
// wide as its size in points (plus one when bold), the height is the size
// plus a quarter, the ascent the size. Faces, characters and pairs can be
// given other values.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "platform/text_measurer.h"

namespace tolvane {

class FakeTextMeasurer : public TextMeasurer {
 public:
  void SelectFont(const FontSpec& font) override {
    font_ = font;
    ++selections_;
    Select();
  }
  // Sums are taken wide and brought back into int: a hostile size must not
  // overflow here.
  int Height() const override { return HeightOf(font_); }
  int Ascent() const override { return font_.size; }
  int CharWidth(unsigned char previous, unsigned char ch) const override { return WidthIn(font_, previous, ch); }

  const MeasuredFont& Selected() const override { return *selected_; }

  FakeTextMeasurer() {
    widths_.fill(-1);
    Select();
  }
  void SetWidth(unsigned char ch, int width) { widths_[ch] = width; }
  void SetKerning(unsigned char previous, unsigned char ch, int delta) { kerning_[{previous, ch}] = delta; }
  const FontSpec& font() const { return font_; }
  int selections() const { return selections_; }

 private:
  // A font measured by the rules above every time, so that widths and pairs
  // given later count at once.
  class Font : public MeasuredFont {
   public:
    Font(const FakeTextMeasurer& m, const FontSpec& spec) : MeasuredFont(HeightOf(spec), spec.size, false), m_(m), spec_(spec) {}
    int Measure(unsigned char previous, unsigned char ch) const override { return m_.WidthIn(spec_, previous, ch); }

   private:
    const FakeTextMeasurer& m_;
    FontSpec spec_;
  };
  static int HeightOf(const FontSpec& f) { return Narrow(int64_t{f.size} + f.size / 4); }
  int WidthIn(const FontSpec& f, unsigned char previous, unsigned char ch) const {
    int64_t w = widths_[ch] >= 0 ? widths_[ch] : int64_t{f.size} + ((f.style & 1) ? 1 : 0);
    if (!kerning_.empty())
      if (auto it = kerning_.find({previous, ch}); it != kerning_.end()) w += it->second;
    return Narrow(w);
  }
  void Select() {
    auto& slot = fonts_[{font_.size, (font_.style & 1) != 0}];
    if (!slot) slot = std::make_unique<Font>(*this, font_);
    selected_ = slot.get();
  }
  static int Narrow(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  FontSpec font_;
  std::array<int, 256> widths_;
  std::map<std::pair<unsigned char, unsigned char>, int> kerning_;
  int selections_ = 0;
  std::map<std::pair<int, bool>, std::unique_ptr<Font>> fonts_;
  const Font* selected_ = nullptr;
};

}  // namespace tolvane
