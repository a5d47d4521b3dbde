// Moving between pages from the main window: the list of pages visited
// (the history box, back and forward), the page-number box and its steps,
// and the menus of recently shown pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class TYKAset;

// The address of a page of a document file: "tolvane://" + path + "|" + index.
std::string PageAddress(std::string_view documentPath, int pageIndex);

// The history box: addresses in the order visited, one of them current.
class PageHistory {
 public:
  // A page was shown (not by going back or forward): its address goes right
  // after the current entry, unless it is the current entry, and becomes
  // current. What lay after the current entry stays after it.
  void PageShown(const std::string& address);
  bool CanGoBack() const { return current_ > 0; }
  bool CanGoForward() const { return current_ >= 0 && current_ + 1 < static_cast<int>(entries_.size()); }
  // The entry before or after the current one, which becomes current; nothing at either end.
  std::optional<std::string> Back();
  std::optional<std::string> Forward();
  // An entry chosen in the box.
  std::optional<std::string> Choose(int index);
  void Clear();
  // The document was saved under another name: its entries follow it.
  void RenameDocument(std::string_view from, std::string_view to);

  const std::vector<std::string>& Entries() const { return entries_; }
  int Current() const { return current_; }

 private:
  std::vector<std::string> entries_;
  int current_ = -1;
};

// One menu of recently shown pages: `leading` fixed items (and the
// separator) come first, then the pages, the newest on top.
class VisitedPagesMenu {
 public:
  struct Item {
    std::string caption;  // page caption + " (@" + index + ")", UTF-8
    int pageIndex;
  };
  // Items in the menu above the visited pages, separator included.
  explicit VisitedPagesMenu(int leading) : leading_(leading) {}

  // A page listed already keeps its place (its caption is refreshed);
  // another goes on top, after the item at position 16 of the whole menu
  // is dropped when the menu holds more than 16 items.
  void PageShown(const std::string& pageCaption, int pageIndex);
  void Clear() { items_.clear(); }
  const std::vector<Item>& Items() const { return items_; }

 private:
  int leading_;
  std::vector<Item> items_;
};

// The page-number box.
class PageNumberBox {
 public:
  // Where a step of +1 or -1 from `current` lands: free page slots are
  // skipped in the direction of travel; below 0 gives 0. An index at or
  // beyond the page count shows no page (and is drawn in red).
  static int Step(const TYKAset& doc, int current, int step);
  // Typed text: a negative number counts as 0; text that is no number gives nothing.
  static std::optional<int> Typed(std::string_view text);
  // True when the index names a page in use: it can be shown.
  static bool Shows(const TYKAset& doc, int index);
};

}  // namespace tolvane
