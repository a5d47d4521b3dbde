// The text measurer on Qt's font metrics. Each font keeps a table of single
// advances and, filled as pairs are met, one of pair advances, so measuring a
// text is done once and measuring it again only looks values up. Needs a
// QGuiApplication (fontconfig is reached through it).
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/text_measurer.h"

namespace tolvane {

class QtTextMeasurer : public TextMeasurer {
 public:
  QtTextMeasurer();
  ~QtTextMeasurer() override;

  void SelectFont(const FontSpec& font) override;
  // Rounded as whole-pixel font metrics are: height = ascent + descent.
  int Height() const override;
  int Ascent() const override;
  // The pair's width minus the previous character's width, each rounded to
  // whole pixels; the character alone when `previous` is 0.
  int CharWidth(unsigned char previous, unsigned char ch) const override;
  const MeasuredFont& Selected() const override;

  // The family fontconfig really gave for the selected font ("Liberation
  // Sans" for "Arial" where the Liberation fonts are installed), in UTF-8.
  std::string ResolvedFamily() const;
  // How many fonts have their tables (for tests of the cache).
  size_t CachedFonts() const { return fonts_.size(); }

 private:
  struct FontTables;
  const FontTables& Current() const;
  // What changes metrics: face, pixel size, bold, italic.
  using Key = std::tuple<std::string, int, bool, bool>;
  std::map<Key, std::unique_ptr<FontTables>> fonts_;
  FontTables* current_ = nullptr;
  FontSpec currentSpec_;
  // The last fonts selected: a text switches among a few (plain, bold, a
  // link), and comparing them is cheaper than building a key for the map.
  struct Recent {
    std::string face;
    int pixels = 0;
    uint8_t style = 0;  // bold and italic only
    FontTables* tables = nullptr;
  };
  std::array<Recent, 4> recent_;
  size_t nextRecent_ = 0;
};

}  // namespace tolvane
