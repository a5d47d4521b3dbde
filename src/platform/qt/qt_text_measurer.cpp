/*
 * Measures text with Qt's fractional font metrics, rounding each value to whole pixels. SelectFont
 * resolves a FontSpec to one FontTables per face, pixel size, bold and italic: first through a
 * four-slot ring of recent selections, then through the map that owns the tables, building them on
 * a miss. Height, Ascent, CharWidth and Selected all go through Current(), which selects a default
 * FontSpec when nothing was selected yet. FontTables supplies pair widths through its Measure
 * override.
 */
#include "platform/qt/qt_text_measurer.h"

#include <QFontInfo>
#include <cmath>

#include "platform/qt/qt_fonts.h"

namespace tolvane {

namespace {
int AscentOf(const QFontMetricsF& m) { return static_cast<int>(std::lround(m.ascent())); }
// Ascent and descent are rounded separately: ascent 10.5 and descent 2.5 give 11 + 3 = 14, where
// rounding their sum of 13.0 would give 13.
int HeightOf(const QFontMetricsF& m) { return AscentOf(m) + static_cast<int>(std::lround(m.descent())); }
}  // namespace

struct QtTextMeasurer::FontTables : MeasuredFont {
  explicit FontTables(const QFont& f) : FontTables(f, QFontMetricsF(f)) {}
  // Delegating lets one QFontMetricsF serve both the base's height and ascent and the stored
  // metrics.
  FontTables(const QFont& f, const QFontMetricsF& m) : MeasuredFont(HeightOf(m), AscentOf(m), true), font(f), metrics(m) {}

  int Advance(const QString& s) const { return static_cast<int>(std::lround(metrics.horizontalAdvance(s))); }

  // The pair's width minus the previous character's width, each rounded.
  int Measure(unsigned char previous, unsigned char ch) const override {
    // A previous of 0 means there is no preceding character; AnsiCharOf yielding 0 means the byte
    // has no character.
    const char16_t a = previous ? AnsiCharOf(previous) : 0, b = AnsiCharOf(ch);
    if (!b) return 0;
    if (!a) return Advance(QString(QChar(b)));
    const QChar both[2] = {QChar(a), QChar(b)};
    // Kerning shows up here: if "AV" advances 14.3 (rounded to 14) and "A" alone is 8, then V
    // measures 6 after A.
    return Advance(QString(both, 2)) - Width(0, previous);
  }

  QFont font;
  QFontMetricsF metrics;
};

QtTextMeasurer::QtTextMeasurer() = default;
QtTextMeasurer::~QtTextMeasurer() = default;

void QtTextMeasurer::SelectFont(const FontSpec& font) {
  // The early return needs current_, so the first call always builds tables, even for a spec equal
  // to the default-constructed currentSpec_.
  if (current_ && font == currentSpec_) return;
  currentSpec_ = font;
  const int pixels = FontPixelSize(font.size);
  // Bit 1 is bold and bit 2 is italic, so specs that differ only in underline or strike-out share
  // tables.
  const auto style = static_cast<uint8_t>(font.style & 3);  // underline and strike-out do not change advances
  // Slots whose tables pointer is null have never been filled.
  for (const Recent& r : recent_)
    if (r.tables && r.pixels == pixels && r.style == style && r.face == font.face) {
      current_ = r.tables;
      return;
    }
  Key key{font.face, pixels, (style & 1) != 0, (style & 2) != 0};
  // operator[] inserts an empty pointer on a miss. Pointers to entries stay valid because std::map
  // nodes never move and nothing here erases them.
  auto& slot = fonts_[key];
  if (!slot) {
    FontSpec plain = font;
    // The font built for the tables carries only bold and italic.
    plain.style = style;
    slot = std::make_unique<FontTables>(QtFontFor(plain));
  }
  current_ = slot.get();
  // Slots are overwritten in turn: after four selections the index wraps to 0.
  recent_[nextRecent_] = Recent{font.face, pixels, style, current_};
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
}

// The default font is loaded only when something is measured before a font
// was selected: loading a font costs a fontconfig match, and most callers
// select their own first.
const QtTextMeasurer::FontTables& QtTextMeasurer::Current() const {
  // Selecting lazily changes members from a const accessor, hence the const_cast.
  if (!current_) const_cast<QtTextMeasurer*>(this)->SelectFont(FontSpec{});
  return *current_;
}

int QtTextMeasurer::Height() const { return Current().Height(); }
int QtTextMeasurer::Ascent() const { return Current().Ascent(); }
int QtTextMeasurer::CharWidth(unsigned char previous, unsigned char ch) const { return Current().Width(previous, ch); }
const MeasuredFont& QtTextMeasurer::Selected() const { return Current(); }

// QFontInfo reports the family that was actually matched, which may differ from the one requested.
std::string QtTextMeasurer::ResolvedFamily() const { return QFontInfo(Current().font).family().toStdString(); }

}  // namespace tolvane
