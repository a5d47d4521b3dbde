// The site services: the search window (find, find and replace, keyword
// search) and finding again in the page or through the hypertext, the word
// count, the list of links and the check before publishing. The engine in
// site/ does the searching and the counting; this file puts what it finds
// on screen.
#include <QDialog>
#include <QListWidget>
#include <QPointer>

#include <memory>

#include "app/editor.h"
#include "common/ansi.h"
#include "model/document.h"
#include "model/object.h"
#include "objects/table.h"
#include "page/page.h"
#include "richtext/text_box.h"
#include "shell/main_shell.h"
#include "site/box_search.h"
#include "site/forms/search_window.h"
#include "site/forms/site_windows.h"
#include "site/link_list.h"
#include "site/search_request.h"
#include "site/site_check.h"
#include "site/site_report.h"
#include "site/text_search.h"

namespace tolvane {
namespace {

bool CanEdit(Editor& e) { return !e.Shell().ReaderMode() && e.Shell().EditMode(); }

// The text box of the main page, in edit mode and in preview.
TYKAbox* PageBox(Editor& e) {
  TYKApage* page = e.Workspace().MainPage();
  return page && page->TextBox() ? dynamic_cast<TYKAbox*>(&page->TextBox()->AsControl()) : nullptr;
}

int32_t ShownPage(Editor& e) {
  const TYKApage* page = e.Workspace().MainPage();
  return page && page->PageObject() ? page->PageObject()->ObjectId() : kNoObject;
}

std::string PageCaption(const TYKAset& doc, int32_t id) {
  const TYKAtesto* page = KindOfId(id) == testoHtml ? doc.Page(SlotOfId(id)) : nullptr;
  return page ? AnsiToUtf8(page->ObjectCaption()) : std::string();
}

// The box `box` is, or lies in (a cell of a table of the page), when it
// belongs to the page `page`.
bool InPage(const TYKAbox* box, const TYKAbox& page) {
  for (const Control* c = box; c; c = c->Parent())
    if (c == &page) return true;
  return false;
}

// The found text selected where the user sees it.
void SelectFound(Editor& e, const BoxMatch& m) {
  if (!m) return;
  // One selection on the page: a cell found before lets go of its own.
  TYKACustomFrameSet& ws = e.Workspace();
  if (auto* before = dynamic_cast<TYKAbox*>(ws.CurrentObject()); before && before != m.box) before->ClearSelection();
  ws.SetCurrentObject(m.box->IsCellBox() ? m.box : nullptr);
  m.box->SelectRange(m.start, m.end);
  m.box->ShowRect(m.box->CaretRect());
  e.UpdateFormatToolbars();
}

// Before reading pages from the document: the page on screen is written
// into it when it was changed (and shown again from there).
void StoreShownPage(Editor& e) {
  TYKACustomFrameSet& ws = e.Workspace();
  const int32_t id = ShownPage(e);
  if (ws.ReadOnly() || !ws.IsModified() || id < 0) return;
  ws.CommitPage();
  ws.SetMainPageNumber(id, true);
  e.UpdateModifiedMarks();
}

// Shows a page and selects characters of its stored text there.
void ShowPlace(Editor& e, int32_t pageId, int paragraph, int first, int last) {
  if (!e.ShowPageIndex(SlotOfId(pageId))) return;
  TYKAbox* box = PageBox(e);
  const TYKAtesto* page = e.Document().Page(SlotOfId(pageId));
  if (!box || !page || paragraph < 0) return;
  SelectFound(e, BoxPositionOf(*box, ScanStoredPage(e.Document(), *page), paragraph, first, last));
}

class SiteTools {
 public:
  explicit SiteTools(Editor& e) : e_(e) {}
  bool HasLast() const { return hasLast_; }

  // ---- the search window
  void OpenSearch(SearchMode mode) {
    if (!search_) {
      search_ = new TFcerca(&e_.Form());
      search_->onFind = [this] { Find(search_->Request().wholeHypertext); };
      search_->onReplace = [this] { ReplaceOne(); };
      search_->onReplaceAll = [this] { ReplaceAll(); };
      search_->onKeywordSearch = [this] { KeywordSearch(); };
      search_->onOpenPage = [this](int32_t id) { e_.ShowPageIndex(SlotOfId(id)); };
    }
    search_->SetEditable(CanEdit(e_));
    KeepOnTop();
    if (hasLast_) search_->SetRequest(last_);
    // What is selected, when it is a few words, is what to look for.
    if (TYKAbox* box = e_.CurrentTextBox(true); box && box->HasSelection() && mode != SearchMode::Keyword) {
      const TextPoint s = box->SelectionStart(), end = box->SelectionEnd();
      if (s.paragraph == end.paragraph && end.character - s.character <= 80) {
        SearchRequest r = search_->Request();
        r.text = AnsiToUtf8(box->Paragraph(s.paragraph).text.substr(static_cast<size_t>(s.character),
                                                                      static_cast<size_t>(end.character - s.character)));
        search_->SetRequest(r);
      }
    }
    search_->SetMode(mode);
    search_->show();
    search_->raise();
    search_->activateWindow();
  }

  // "CercaTop": an open window changing is hidden first and shown again.
  void KeepOnTop() {
    if (!search_) return;
    const bool onTop = e_.View().searchOnTop;
    if (onTop == search_->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
    const bool shown = search_->isVisible();
    search_->hide();
    search_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) search_->show();
  }

  // The open window follows the editor: replacing only while editing, and
  // no pages of a document closed left in its list.
  void Refresh(bool newDocument) {
    if (!search_) return;
    if (newDocument) search_->Results()->clear();
    search_->SetEditable(CanEdit(e_));
  }

  // Takes the window's request; false (with the reason said) when it cannot run.
  bool TakeRequest(SearchTexts& texts) {
    if (search_) {
      last_ = search_->Request();
      hasLast_ = true;
    }
    const std::string error = CheckSearchRequest(last_, texts);
    if (error.empty()) return true;
    Say(error);
    return false;
  }

  void Say(const std::string& text) {
    if (search_ && search_->isVisible()) search_->SetStatus(text);
    else e_.Messages().ShowInformation(text);
  }

  // Finds the next match after the selection: in the page (wrapping round
  // to its start) or through the pages after it.
  bool Find(bool throughHypertext) {
    SearchTexts t;
    if (!TakeRequest(t)) return false;
    const SearchOptions& o = last_.options;
    TYKAbox* page = PageBox(e_);
    if (page) {
      TYKAbox* from = e_.CurrentTextBox(true);
      if (!InPage(from, *page)) from = page;
      if (BoxMatch m = FindInBoxes(*page, from, from->SelectionEnd(), t.pattern, o)) return Found(m);
    }
    if (throughHypertext) {
      const int32_t shown = ShownPage(e_);
      for (const int32_t id : PagesFrom(e_.Document(), shown)) {
        if (id != shown) {
          const TYKAtesto* stored = e_.Document().Page(SlotOfId(id));
          if (!stored || FindAll(ScanMarkup(StoredMarkup(*stored)), t.pattern, o).empty()) continue;
          if (!e_.ShowPageIndex(SlotOfId(id))) continue;
        }
        page = PageBox(e_);
        if (!page) continue;
        if (BoxMatch m = FindInBoxes(*page, nullptr, {}, t.pattern, o)) return Found(m);
      }
    } else if (page) {
      if (BoxMatch m = FindInBoxes(*page, nullptr, {}, t.pattern, o)) return Found(m);
    }
    Say(NotFoundMessage(last_.text));
    return false;
  }

  // The reader's search box: the text through the page, then the hypertext.
  void FindText(const std::string& text) {
    last_.text = text;
    last_.wholeHypertext = true;
    hasLast_ = true;
    if (search_) search_->SetRequest(last_);
    Find(true);
  }

  bool Found(const BoxMatch& m) {
    SelectFound(e_, m);
    if (search_) search_->SetStatus({});
    return true;
  }

  void ReplaceOne() {
    SearchTexts t;
    if (!CanEdit(e_) || !TakeRequest(t)) return;
    TYKAbox* box = e_.CurrentTextBox();
    TYKAbox* page = PageBox(e_);
    if (box && page && InPage(box, *page) && SelectionMatches(*box, t.pattern, last_.options)) {
      if (ReplaceMatch({box, box->SelectionStart(), box->SelectionEnd()}, t.replacement)) {
        e_.Workspace().LayOut();
        e_.UpdateModifiedMarks();
      }
    }
    Find(last_.wholeHypertext);
  }

  void ReplaceAll() {
    SearchTexts t;
    if (!CanEdit(e_) || !TakeRequest(t)) return;
    int count = 0;
    if (TYKAbox* page = PageBox(e_)) count += ReplaceAllInBoxes(*page, t.pattern, t.replacement, last_.options);
    if (last_.wholeHypertext) {
      // The other pages change in the document, out of reach of undo: asked first.
      TYKAset& doc = e_.Document();
      const int elsewhere = CountInStoredPages(doc, t.pattern, last_.options, ShownPage(e_));
      if (elsewhere > 0 && e_.Messages().AskYesNo(ReplaceEverywhereQuestion(elsewhere)) == Answer::Yes)
        count += ReplaceInStoredPages(doc, t.pattern, t.replacement, last_.options, ShownPage(e_));
    }
    e_.Workspace().LayOut();
    e_.UpdateModifiedMarks();
    e_.UpdateFormatToolbars();
    Say(ReplacedMessage(count));
  }

  void KeywordSearch() {
    if (!search_) return;
    const SearchRequest r = search_->Request();
    const AnsiString query = Utf8ToAnsi(r.text);
    std::vector<std::pair<int32_t, std::string>> rows;
    for (const KeywordHit& h : FindPagesByKeyword(e_.Document(), query, r.options.wholeWord))
      rows.emplace_back(h.page, PageCaption(e_.Document(), h.page) + " \xE2\x80\x94 " + AnsiToUtf8(h.keyword));
    search_->SetKeywordResults(rows);
    search_->SetStatus(rows.empty() ? "Aucune page ne porte ce mot cl\xC3\xA9."
                                    : std::to_string(rows.size()) + " page(s) trouv\xC3\xA9" "e(s).");
  }

  // ---- the word count
  void WordCount() {
    // The page on screen as it is now, without writing it into the document.
    SiteCounts counts = CountSite(e_.Document());
    TYKApage* page = e_.Workspace().MainPage();
    if (TYKAbox* box = PageBox(e_); page && box) ReplacePageCounts(counts, ShownPage(e_), CountPageOnScreen(*page, *box));
    TFwordcount dialog(counts, ShownPage(e_), &e_.Form());
    dialog.exec();
  }

  // ---- the links
  void OpenLinks() {
    StoreShownPage(e_);
    if (!links_) {
      links_ = new TFlinks(&e_.Form());
      links_->onActivate = [this](int row) {
        if (row < 0 || static_cast<size_t>(row) >= linkEntries_.size()) return;
        const LinkEntry& l = linkEntries_[static_cast<size_t>(row)];
        ShowPlace(e_, l.page, l.paragraph, l.first, l.last);
      };
      links_->AddAction("&Supprimer le lien", "BCancella", [this](int row) { DeleteLinkAt(row); });
    }
    FillLinks();
    links_->show();
    links_->raise();
    links_->activateWindow();
  }

  void FillLinks() {
    TYKAset& doc = e_.Document();
    linkEntries_ = ListLinks(doc);
    std::vector<std::vector<std::string>> rows;
    for (const LinkEntry& l : linkEntries_) {
      std::string type = l.place == LinkPlace::Zone ? "Zone d'image" : l.place == LinkPlace::Picture ? "Image" : "Texte";
      if (KindOfId(l.target) == speclink) type += " (lien sp\xC3\xA9" "cial)";
      rows.push_back({PageCaption(doc, l.page), AnsiToUtf8(l.text), type, l.leadsTo});
    }
    links_->SetRows(rows);
    links_->SetSummary(std::to_string(rows.size()) + " lien(s).");
  }

  void DeleteLinkAt(int row) {
    if (!CanEdit(e_) || row < 0 || static_cast<size_t>(row) >= linkEntries_.size()) return;
    MainShell::CommandGuard guard(e_.Shell());
    if (!guard) return;
    const LinkEntry entry = linkEntries_[static_cast<size_t>(row)];
    // The page on screen is written into the document first, and shown
    // again from there afterwards (committed, it does not write over the change).
    const bool shown = entry.page == ShownPage(e_) && !e_.Workspace().ReadOnly();
    if (shown) e_.Workspace().CommitPage();
    if (!DeleteLink(e_.Document(), entry))
      e_.Messages().ShowInformation("Ce lien a chang\xC3\xA9 depuis : la liste est mise \xC3\xA0 jour.");
    if (shown) e_.Workspace().SetMainPageNumber(entry.page, true);
    e_.Workspace().SetModified(e_.Workspace().IsModified() || e_.Document().IsModified());
    e_.UpdateModifiedMarks();
    FillLinks();
  }

  // ---- the check before publishing
  void OpenCheck() {
    if (!check_) {
      check_ = new TFverifica(&e_.Form());
      check_->onActivate = [this](int row) {
        if (row < 0 || static_cast<size_t>(row) >= checkEntries_.size()) return;
        const CheckEntry& c = checkEntries_[static_cast<size_t>(row)];
        ShowPlace(e_, c.page, c.paragraph, c.character, c.character + c.length);
      };
      check_->AddAction("&V\xC3\xA9rifier \xC3\xA0 nouveau", "BVerifica", [this](int) { FillCheck(); });
    }
    FillCheck();
    check_->show();
    check_->raise();
    check_->activateWindow();
  }

  void FillCheck() {
    StoreShownPage(e_);
    TYKAset& doc = e_.Document();
    checkEntries_ = CheckSite(doc);
    std::vector<std::vector<std::string>> rows;
    for (const CheckEntry& c : checkEntries_) rows.push_back({PageCaption(doc, c.page), c.text});
    check_->SetRows(rows);
    check_->SetSummary(rows.empty() ? "Aucun probl\xC3\xA8me trouv\xC3\xA9 : l'hypertexte est pr\xC3\xAAt \xC3\xA0 publier."
                                    : std::to_string(rows.size()) + " probl\xC3\xA8me(s) \xC3\xA0 corriger.");
  }

 private:
  Editor& e_;
  QPointer<TFcerca> search_;
  QPointer<TFlinks> links_;
  QPointer<TFverifica> check_;
  SearchRequest last_;
  bool hasLast_ = false;
  std::vector<LinkEntry> linkEntries_;
  std::vector<CheckEntry> checkEntries_;
};

}  // namespace

void WireSiteCommands(Editor& e) {
  auto tools = std::make_shared<SiteTools>(e);
  TMainForm& form = e.Form();
  // The search window works in preview too; replacing only in edit mode.
  auto search = [&e, tools](SearchMode mode) {
    MainShell::CommandGuard guard(e.Shell());
    if (!guard) return;
    tools->OpenSearch(mode);
  };
  e.View().onSearchOnTopChanged = [tools] { tools->KeepOnTop(); };
  e.View().onReaderSearch = [&e, tools](const std::string& text) {
    MainShell::CommandGuard guard(e.Shell());
    if (guard) tools->FindText(text);
  };
  auto modeChanged = e.onEditModeChanged;
  e.onEditModeChanged = [modeChanged, tools] {
    if (modeChanged) modeChanged();
    tools->Refresh(false);
  };
  auto replaced = e.View().onDocumentReplaced;
  e.View().onDocumentReplaced = [replaced, tools] {
    if (replaced) replaced();
    tools->Refresh(true);
  };
  form.Wire("Cercasostituisci1Click", [search] { search(SearchMode::Find); });
  form.Wire("CercaSostituisci2Click", [&e, search] {
    if (CanEdit(e)) search(SearchMode::Replace);
  });
  form.Wire("CercaKeyButtonClick", [search] { search(SearchMode::Keyword); });
  // Again: the last search, or the window when there was none.
  auto again = [&e, tools](bool throughHypertext) {
    MainShell::CommandGuard guard(e.Shell());
    if (!guard) return;
    if (tools->HasLast()) tools->Find(throughHypertext);
    else tools->OpenSearch(SearchMode::Find);
  };
  form.Wire("Ripetiultimaricerca1Click", [again] { again(false); });
  form.Wire("Ripetinelltolvanetesto1Click", [again] { again(true); });

  form.Wire("Wordcount1Click", [&e, tools] {
    MainShell::CommandGuard guard(e.Shell());
    if (!guard || e.Shell().ReaderMode()) return;
    tools->WordCount();
  });
  form.Wire("Cercalinks1Click", [&e, tools] {
    MainShell::CommandGuard guard(e.Shell());
    if (!guard || e.Shell().ReaderMode()) return;
    tools->OpenLinks();
  });
  form.Wire("Verificapubblicazione1Click", [&e, tools] {
    MainShell::CommandGuard guard(e.Shell());
    if (!guard || e.Shell().ReaderMode()) return;
    tools->OpenCheck();
  });
}

}  // namespace tolvane
