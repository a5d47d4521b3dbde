#include "platform/qt/qt_text_measurer.h"

#include <QFontInfo>
#include <cmath>

#include "platform/qt/qt_fonts.h"

namespace tolvane {

namespace {
constexpr int16_t kUnknown = INT16_MIN;
}

struct QtTextMeasurer::FontTables {
  explicit FontTables(const QFont& f) : font(f), metrics(f) {
    ascent = static_cast<int>(std::lround(metrics.ascent()));
    height = ascent + static_cast<int>(std::lround(metrics.descent()));
    single.fill(kUnknown);
  }

  int Width(const QString& s) const { return static_cast<int>(std::lround(metrics.horizontalAdvance(s))); }

  int Single(unsigned char ch) {
    int16_t& w = single[ch];
    if (w == kUnknown) {
      const char16_t u = AnsiCharOf(ch);
      w = static_cast<int16_t>(u ? Width(QString(QChar(u))) : 0);
    }
    return w;
  }

  int Pair(unsigned char previous, unsigned char ch) {
    if (!pairs) {
      pairs = std::make_unique<int16_t[]>(256 * 256);
      std::fill_n(pairs.get(), 256 * 256, kUnknown);
    }
    int16_t& w = pairs[previous * 256 + ch];
    if (w == kUnknown) {
      const char16_t a = AnsiCharOf(previous), b = AnsiCharOf(ch);
      if (!b)
        w = 0;
      else if (!a)
        w = static_cast<int16_t>(Single(ch));
      else {
        const QChar both[2] = {QChar(a), QChar(b)};
        w = static_cast<int16_t>(Width(QString(both, 2)) - Single(previous));
      }
    }
    return w;
  }

  QFont font;
  QFontMetricsF metrics;
  int ascent = 0, height = 0;
  // Advances fit 16 bits: sizes stop at 2048 px.
  std::array<int16_t, 256> single;
  std::unique_ptr<int16_t[]> pairs;  // previous * 256 + ch, made at the first pair
};

QtTextMeasurer::QtTextMeasurer() { SelectFont(FontSpec{}); }
QtTextMeasurer::~QtTextMeasurer() = default;

void QtTextMeasurer::SelectFont(const FontSpec& font) {
  if (current_ && font == currentSpec_) return;
  currentSpec_ = font;
  const int pixels = FontPixelSize(font.size);
  const auto style = static_cast<uint8_t>(font.style & 3);  // underline and strike-out do not change advances
  for (const Recent& r : recent_)
    if (r.tables && r.pixels == pixels && r.style == style && r.face == font.face) {
      current_ = r.tables;
      return;
    }
  Key key{font.face, pixels, (style & 1) != 0, (style & 2) != 0};
  auto& slot = fonts_[key];
  if (!slot) {
    FontSpec plain = font;
    plain.style = style;
    slot = std::make_unique<FontTables>(QtFontFor(plain));
  }
  current_ = slot.get();
  recent_[nextRecent_] = Recent{font.face, pixels, style, current_};
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
}

int QtTextMeasurer::Height() const { return current_->height; }
int QtTextMeasurer::Ascent() const { return current_->ascent; }

int QtTextMeasurer::CharWidth(unsigned char previous, unsigned char ch) const {
  return previous == 0 ? current_->Single(ch) : current_->Pair(previous, ch);
}

std::string QtTextMeasurer::ResolvedFamily() const { return QFontInfo(current_->font).family().toStdString(); }

}  // namespace tolvane
