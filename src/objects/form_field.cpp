#include "objects/form_field.h"

#include "model/object.h"
#include "page/page.h"
#include "richtext/markup_host.h"
#include "richtext/text_box.h"

namespace tolvane {

FormFieldControl::FormFieldControl(TYKAoggetto& object, TYKApage& page, ObjectServices& services)
    : TMyyVisual(object, page, services) {
  // Their size comes from the record: the handles only show the selection.
  Group().SetHandleMode(0);
  refreshOnModeChange = true;
}

bool FormFieldControl::Dynamic() const { return BoundObject().Kind() == inputDin; }

void FormFieldControl::Refresh() {
  hint_ = BoundObject().ObjectCaption();
  const Rect size = FieldSize();
  SetBounds(Rect::Sized(Bounds().left, Bounds().top, size.Width(), size.Height()));
  Invalidate();
}

void FormFieldControl::Layout(int availableWidth) {
  TMyyVisual::Layout(availableWidth);
  const Rect size = FieldSize();
  SetBounds(Rect::Sized(Bounds().left, Bounds().top, size.Width(), size.Height()));
}

void FormFieldControl::SetPreview(bool preview) {
  const bool changed = preview != Preview();
  TMyyVisual::SetPreview(preview);
  if (changed && refreshOnModeChange) Refresh();
}

FontSpec FormFieldControl::Font(Colour colour) const {
  FontSpec font;
  font.face = Metrics().fontFace;
  font.size = Metrics().fontSize;
  font.colour = colour;
  return font;
}

TextMeasurer* FormFieldControl::Measurer() const {
  // The page's text is measured with the window's measurer: so are the fields.
  PageTextBox* box = Page().TextBox();
  auto* text = box ? dynamic_cast<TYKAbox*>(&box->AsControl()) : nullptr;
  return text ? &text->Markup().Measurer() : nullptr;
}

int FormFieldControl::TextWidth(std::string_view text) const {
  TextMeasurer* m = Measurer();
  if (!m) return static_cast<int>(text.size()) * Metrics().charWidth;
  m->SelectFont(Font());
  int width = 0;
  unsigned char previous = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    width += m->CharWidth(previous, c);
    previous = c;
  }
  return width;
}

int FormFieldControl::Baseline(int top, int height) const {
  int ascent = Metrics().fontSize + 2, lineHeight = Metrics().fontSize * 3 / 2;
  if (TextMeasurer* m = Measurer()) {
    m->SelectFont(Font());
    ascent = m->Ascent();
    lineHeight = m->Height();
  }
  return top + (height - lineHeight) / 2 + ascent;
}

void FormFieldControl::PaintCaret(Canvas& canvas, int x, int top, int height) const {
  canvas.Line({x, top + 1}, {x, top + height - 2}, 0x000000);
}

void FormFieldControl::FocusChanged(bool focused) {
  TMyyVisual::FocusChanged(focused);
  Invalidate();  // the caret or the focus mark comes or goes
}

void FormFieldControl::MouseDown(const MouseEvent& e) {
  TMyyVisual::MouseDown(e);
  // A reader's click puts the keys here; in editing the base class already
  // took the focus, which selects the object.
  if (Preview() && e.button == MouseButton::Left && !Focused()) SetFocus();
}

}  // namespace tolvane
