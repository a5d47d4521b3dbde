/*
 * Holds the main window's navigation state. PageHistory is a list of addresses with a current
 * index, -1 when empty, that Back, Forward and Choose move. VisitedPagesMenu keeps recent pages
 * below fixed items. PageNumberBox works out page indexes from a TYKAset's testoHtml objects.
 */
#include "shell/page_navigation.h"

#include <algorithm>
#include <charconv>

#include "model/document.h"
#include "model/object.h"

namespace tolvane {

std::string PageAddress(std::string_view documentPath, int pageIndex) {
  return "tolvane://" + std::string(documentPath) + "|" + std::to_string(pageIndex);
}

void PageHistory::PageShown(const std::string& address) {
  if (current_ >= 0 && entries_[static_cast<size_t>(current_)] == address) return;
  // With current_ at -1, the first address goes to index 0.
  entries_.insert(entries_.begin() + (current_ + 1), address);
  ++current_;
}

std::optional<std::string> PageHistory::Back() {
  if (!CanGoBack()) return std::nullopt;
  return entries_[static_cast<size_t>(--current_)];
}

std::optional<std::string> PageHistory::Forward() {
  if (!CanGoForward()) return std::nullopt;
  return entries_[static_cast<size_t>(++current_)];
}

std::optional<std::string> PageHistory::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return std::nullopt;
  current_ = index;
  return entries_[static_cast<size_t>(index)];
}

void PageHistory::RenameDocument(std::string_view from, std::string_view to) {
  // The page index follows the last "|": a path may hold one too.
  for (std::string& entry : entries_) {
    const size_t bar = entry.rfind('|');
    if (bar != std::string::npos && entry.compare(0, bar, "tolvane://" + std::string(from)) == 0)
      entry = "tolvane://" + std::string(to) + entry.substr(bar);
  }
}

void PageHistory::Clear() {
  entries_.clear();
  current_ = -1;
}

void VisitedPagesMenu::PageShown(const std::string& pageCaption, int pageIndex) {
  const std::string caption = pageCaption + " (@" + std::to_string(pageIndex) + ")";
  for (Item& item : items_)
    if (item.pageIndex == pageIndex) {
      item.caption = caption;
      return;
    }
  constexpr int kDroppedAt = 16;
  // With 3 leading items and 14 pages the menu holds 17 items, so the page at 13 (menu position
  // 16) goes. After the new page goes on top, there are still 14 pages.
  const int dropped = kDroppedAt - leading_;
  if (leading_ + static_cast<int>(items_.size()) > kDroppedAt && dropped >= 0 &&
      dropped < static_cast<int>(items_.size()))
    items_.erase(items_.begin() + dropped);
  items_.insert(items_.begin(), Item{caption, pageIndex});
}

bool PageNumberBox::Shows(const TYKAset& doc, int index) {
  if (index < 0 || index >= doc.KindCount(testoHtml)) return false;
  const TYKAoggetto* page = doc.ObjectAt(testoHtml, index);
  return page && !page->IsFree();
}

int PageNumberBox::Step(const TYKAset& doc, int current, int step) {
  const int count = doc.KindCount(testoHtml);
  // From -1, a step of +1 lands on 1. The walk stops at count, which is returned as is, or below
  // 0, which gives 0 whether or not page 0 is in use.
  int index = std::max(current, 0) + (step < 0 ? -1 : 1);
  while (index >= 0 && index < count && !Shows(doc, index)) index += step < 0 ? -1 : 1;
  return std::max(index, 0);
}

std::optional<int> PageNumberBox::Typed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow, trailing letters and empty text give nothing: " -5 " gives 0, and "12a" gives
  // nothing.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return std::max(value, 0);
}

}  // namespace tolvane
