// The text box a page shows its text in: it fills the page's client width,
// its height follows its text, and the page's scroll ranges follow the box.
#pragma once

#include <string>
#include <string_view>

#include "page/page_text_box.h"
#include "richtext/text_box.h"

namespace tolvane {

class TYKApage;

class PageBox : public TYKAbox, public PageTextBox {
 public:
  PageBox(TYKApage& page, MarkupHost& host);

  Control& AsControl() override { return *this; }
  void LoadText(std::string_view leading, std::string_view own, std::string_view trailing) override {
    TYKAbox::LoadText(leading, own, trailing);
    caret = PositionOf(Paragraphs().leadingShared, 0);
  }
  std::string SaveText() override { return tolvane::SaveText(Paragraphs()); }
  TextParagraphs& Paragraphs() override { return TYKAbox::Paragraphs(); }
  bool Modified() const override { return modified; }
  // Both: selecting the box as an object, and selecting text in it.
  using TYKAbox::Select;
  void Select(int paragraph, int character, int length) override;
  void FitToPage(int width) override;

  // Scrolls the page as little as it takes to show `r` (box pixels).
  void ScrollIntoView(const Rect& r);
  void ShowRect(const Rect& r) override { ScrollIntoView(r); }

  CharPosition caret;
  bool modified = false;
  // Narrower pages still break lines to this width.
  static constexpr int kSmallestWidth = 20;

 private:
  void UpdateExtent();
  TYKApage& page_;
};

}  // namespace tolvane
