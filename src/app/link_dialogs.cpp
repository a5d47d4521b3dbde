// The link commands: links set on the selection or on a picture through the
// link dialog, special and quick special links, self-referring and keyword
// links, anchors, links of click zones and form buttons, and the pages made,
// chosen or pasted through the link dialog.
#include <QApplication>
#include <QImage>

#include <algorithm>
#include <memory>

#include "app/editor.h"
#include "app/page_tree_widget.h"
#include "common/ansi.h"
#include "common/bytes.h"
#include "convert/html_options.h"
#include "frames/forms/link_dialogs.h"
#include "frames/link_choice.h"
#include "model/document.h"
#include "model/kinds.h"
#include "model/links.h"
#include "model/object.h"
#include "model/record_fields.h"
#include "model/short_records.h"
#include "objects/form_button.h"
#include "objects/image.h"
#include "objects/table.h"
#include "objects/visual.h"
#include "objects/visual_factory.h"
#include "objects/zone.h"
#include "page/object_control.h"
#include "page/page.h"
#include "page/selection_stream.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/ui_hooks.h"
#include "richtext/text_box.h"
#include "richtext/text_editing.h"
#include "shell/data_folders.h"
#include "shell/main_shell.h"

namespace tolvane {
namespace {

constexpr const char* kSelectFirst = "Sélectionnez un bloc de texte ou une image d'abord !";
constexpr const char* kHypertextFilter = "Hypertextes Tolvane (*.yka)|*.yka";
constexpr const char* kAnyFileFilter = "Tous fichiers (*.*)|*.*";
// Pages are drawn this wide for the preview: narrow enough that the small
// picture still shows the text's lines.
constexpr int kPreviewWidth = 400;

// What the link commands remember between runs.
struct LinkState {
  int32_t lastAnchor = -1;  // the number of the last anchor inserted
};

// The page a control lies on (the nearest: a frame's page inside another page).
TYKApage* PageOf(Control* control) {
  for (; control; control = control->Parent())
    if (auto* page = dynamic_cast<TYKApage*>(control)) return page;
  return nullptr;
}

TYKAbox* MainBoxOf(TYKApage& page) {
  return page.TextBox() ? dynamic_cast<TYKAbox*>(&page.TextBox()->AsControl()) : nullptr;
}

TYKATextAttributes* EditOf(TYKAbox* box) { return box && box->Editable() ? box->TextAttributes() : nullptr; }

// The current object when it is of class T, or the nearest one around it.
template <class T>
T* Current(Editor& e) {
  for (Control* c = e.Workspace().CurrentObject(); c; c = c->Parent())
    if (auto* found = dynamic_cast<T*>(c)) return found;
  return nullptr;
}

// The click zone being edited: the current object, or the selected zone of the current picture.
TMyyZona* CurrentZone(Editor& e) {
  if (auto* zone = dynamic_cast<TMyyZona*>(e.Workspace().CurrentObject())) return zone;
  TMyyImage* picture = Current<TMyyImage>(e);
  return picture ? picture->SelectedZone() : nullptr;
}

// Where an object stands in the text: the box and the character it takes.
struct TextPlace {
  TYKAbox* box = nullptr;
  TextPoint at;
};

bool FindInBox(TYKAbox& box, const Control& object, TextPlace& place) {
  for (int p = 0; p < box.ParagraphCount(); ++p) {
    const TYKAparag& para = box.Paragraph(p);
    for (const CellMark& m : para.objectMarks.List()) {
      const auto k = static_cast<size_t>(m.at);
      if (k >= para.text.size()) continue;
      if (dynamic_cast<const Control*>(para.ObjectOf(k)) == &object) {
        place.box = &box;
        place.at = {p, static_cast<int>(k)};
        return true;
      }
    }
  }
  return false;
}

// The place of an object in the text around it (a table cell, the page's
// text); nothing for an object placed freely on the page.
TextPlace PlaceInText(Control& object) {
  TextPlace place;
  for (Control* c = object.Parent(); c; c = c->Parent())
    if (auto* box = dynamic_cast<TYKAbox*>(c); box && FindInBox(*box, object, place)) return place;
  if (TYKApage* page = PageOf(&object))
    if (TYKAbox* box = MainBoxOf(*page); box && FindInBox(*box, object, place)) return place;
  return {};
}

// The link object a text's link value names, in the box's page.
TYKAoggetto* LinkObject(Editor& e, TYKAbox& box, int32_t value) {
  if (value < 0) return nullptr;
  TYKApage* page = PageOf(&box);
  return ResolveInPage(page ? page->WorkingCopy() : nullptr, e.Document(), value);
}

// The selected text of one box as the document holds it; paragraphs joined by a blank.
AnsiString SelectedText(TYKAbox& box) {
  const TextPoint start = box.SelectionStart(), end = box.SelectionEnd();
  AnsiString text;
  for (int p = start.paragraph; p <= end.paragraph && p < box.ParagraphCount(); ++p) {
    const AnsiString& t = box.Paragraph(p).text;
    const size_t from = p == start.paragraph ? static_cast<size_t>(start.character) : 0;
    const size_t to = p == end.paragraph ? std::min(t.size(), static_cast<size_t>(end.character)) : t.size();
    if (p != start.paragraph) text += ' ';
    if (from < to) text += t.substr(from, to - from);
  }
  // Objects stand in the text as one character each; they are no part of an address.
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 32; });
  return text;
}

// The run of characters around the caret (the one at it and its
// neighbours) that carries the same link value, selected.
bool SelectLinkAtCaret(TYKAbox& box, int32_t value) {
  const TextPoint caret = box.Caret();
  if (caret.paragraph < 0 || caret.paragraph >= box.ParagraphCount()) return false;
  const TYKAparag& p = box.Paragraph(caret.paragraph);
  const int size = static_cast<int>(p.text.size());
  auto carries = [&](int k) { return k >= 0 && k < size && p.LinkAt(static_cast<size_t>(k)) == value; };
  int from = caret.character, to = caret.character;
  if (!carries(from)) return false;
  while (carries(from - 1)) --from;
  while (carries(to)) ++to;
  box.SelectRange({caret.paragraph, from}, {caret.paragraph, to});
  return true;
}

void AfterTextChange(Editor& e) {
  e.Workspace().LayOut();
  e.UpdateFormatToolbars();
}

// A link (null: none) set on the character that holds the picture (or
// another object placed in the text).
bool SetObjectLink(Editor& e, Control& object, TYKAoggetto* link) {
  const TextPlace place = PlaceInText(object);
  TYKATextAttributes* edit = EditOf(place.box);
  if (!edit) {
    e.Messages().ShowInformation("Un objet placé librement sur la page ne peut pas porter de lien : "
                                 "utilisez une zone cliquable d'image.");
    return false;
  }
  place.box->SelectRange(place.at, {place.at.paragraph, place.at.character + 1});
  const bool done = edit->ApplyLink(link);
  AfterTextChange(e);
  return done;
}

// The link object on the character of a picture (or another object); null for none.
TYKAoggetto* ObjectLink(Editor& e, Control& object) {
  const TextPlace place = PlaceInText(object);
  if (!place.box) return nullptr;
  const TYKAparag& p = place.box->Paragraph(place.at.paragraph);
  return LinkObject(e, *place.box, p.LinkAt(static_cast<size_t>(place.at.character)));
}

// The object being edited that a link can be set on: a picture (also when
// one of its zones is current) or another object placed in the text; not a
// table, whose cells hold text of their own.
Control* LinkableObject(Editor& e) {
  if (TMyyImage* picture = Current<TMyyImage>(e)) return picture;
  auto* visual = dynamic_cast<TMyyVisual*>(e.Workspace().CurrentObject());
  return visual && !dynamic_cast<TMyyTable*>(visual) ? visual : nullptr;
}

// A link set where the link commands set them: on the object being edited,
// else on the text selection; without either, the message.
bool ApplyLinkHere(Editor& e, TYKAoggetto* link) {
  if (Control* object = LinkableObject(e)) return SetObjectLink(e, *object, link);
  TYKAbox* box = e.CurrentTextBox();
  TYKATextAttributes* edit = EditOf(box);
  if (!edit || !box->HasSelection()) {
    e.Messages().ShowInformation(kSelectFirst);
    return false;
  }
  const bool done = edit->ApplyLink(link);
  AfterTextChange(e);
  return done;
}

// A page drawn as the preview shows it, at a fixed width; the top of it.
QImage RenderPage(TYKAset& doc, int32_t id) {
  TYKAoggetto* o = doc.FindObject(id);
  if (!o || o->IsFree() || o->Kind() != testoHtml) return {};
  QtTextMeasurer measurer;
  ObjectServices services;
  VisualFactory factory(services);
  TYKApage page(doc, factory, measurer);
  page.SetBounds(Rect::Sized(0, 0, kPreviewWidth, kPreviewWidth * 3 / 4));
  page.ShowPage(static_cast<TYKAtesto*>(o));
  page.SetPreview(true);
  QImage image = PaintToImage(page);
  page.ClosePage();
  return image;
}

// Reading a document for the dialog runs no pending events: nothing else
// may start while the dialog is being made.
struct QuietDocument {
  explicit QuietDocument(TYKAset& main)
      : p(main.platform()), quiet{p.messages, noEvents, p.system, p.files, p.random, p.settings}, doc(quiet) {}
  Platform& p;
  UiHooks noEvents;
  Platform quiet;
  TYKAset doc;
};

// The page of another document copied into a new page of this one, and shown.
bool CopyPageIn(Editor& e, TYKAset& source, int32_t id) {
  TYKAoggetto* from = source.FindObject(id);
  if (!from || from->IsFree() || from->Kind() != testoHtml) return false;
  TYKAset& doc = e.Document();
  TYKAtesto* page = NewTitledPage(doc, AnsiToUtf8(from->ObjectCaption()));
  if (!page) return false;
  for (size_t field : {page_rec::kTextColour, page_rec::kLinkColour, page_rec::kFollowedColour, page_rec::kBackgroundColour})
    page->SetI32(field, from->I32(field));
  e.Form().PageTree()->Load(doc);
  if (!e.ShowPageIndex(page->Slot())) return false;

  // Its text with everything it uses travels as a copy to another document does.
  QtTextMeasurer measurer;
  ObjectServices services;
  VisualFactory factory(services);
  TYKApage read(source, factory, measurer);
  read.SetBounds(Rect::Sized(0, 0, kPreviewWidth, 400));
  read.ShowPage(static_cast<TYKAtesto*>(from));
  TYKAbox* fromBox = MainBoxOf(read);
  SelectionStream stream;
  if (fromBox && fromBox->ParagraphCount() > 0) {
    const int last = fromBox->EndOwn() - 1;
    if (last >= fromBox->FirstOwn()) {
      fromBox->SelectRange({fromBox->FirstOwn(), 0}, {last, static_cast<int>(fromBox->Paragraph(last).text.size())});
      stream = WriteSelectionStream(read, *fromBox, true);
    }
  }
  read.ClosePage();
  TYKApage* shown = e.Workspace().MainPage();
  TYKAbox* box = shown ? MainBoxOf(*shown) : nullptr;
  if (!box || stream.stream.empty()) return true;
  box->SetCaret({box->FirstOwn(), 0});
  ByteReader in(stream.stream);
  PasteSelectionStream(*shown, *box, in, "Coller la page");
  e.Workspace().CommitPage();
  e.Workspace().LayOut();
  return true;
}

// ---- the dialogs

bool CheckChoice(Editor& e, const TYKAset& doc, const LinkChoice& c) {
  const std::string message = CheckLinkChoice(doc, c);
  if (message.empty()) return true;
  e.Messages().ShowWarning(message);
  return false;
}

// The link dialog in link mode (or its e-mail mode) set up on this document;
// `current`: the link shown at first.
std::optional<LinkChoice> AskLink(Editor& e, LinkDialogMode mode, const TYKAoggetto* current = nullptr) {
  TYKAset& doc = e.Document();
  e.Workspace().CommitPage();  // the previews show the page being edited as it is now
  TFCollega dialog(mode, &e.Form());
  const TYKApage* shown = e.Workspace().MainPage();
  const int32_t here = shown && shown->PageObject() ? shown->PageObject()->ObjectId() : kNoObject;
  dialog.onPreview = [&doc](int32_t id) { return RenderPage(doc, id); };
  dialog.SetPages(PageEntries(doc), here);
  if (current) dialog.SetChoice(ChoiceFromLink(*current));
  dialog.onBrowseFile = [&e] { return e.Files().OpenFile(kAnyFileFilter); };
  dialog.onCheck = [&e, &doc](const LinkChoice& c) { return CheckChoice(e, doc, c); };
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

std::optional<SpecialLinkValues> AskSpecialLink(Editor& e, const SpecialLinkValues& start) {
  TYKAset& doc = e.Document();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFLinkSpec dialog(&e.Form());
  dialog.SetPages(PageEntries(doc));
  dialog.SetValues(start);
  dialog.onCheck = [&e, &doc](const SpecialLinkValues& v) {
    const std::string message = CheckSpecialLink(doc, v);
    if (!message.empty()) e.Messages().ShowWarning(message);
    return message.empty();
  };
  QApplication::restoreOverrideCursor();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Values();
}

SpecialLinkValues DefaultSpecialLink(Editor& e, int subKind) {
  SpecialLinkValues v;
  v.subKind = subKind;
  const TYKApage* shown = e.Workspace().MainPage();
  v.target = shown && shown->PageObject() ? shown->PageObject()->ObjectId() : kNoObject;
  return v;
}

// The properties of the link at the caret of the current text box: the
// special-link dialog for a special link, the link dialog for the others;
// the new link replaces the old one on its characters. False when the caret
// is on no link.
bool LinkPropertiesAtCaret(Editor& e) {
  TYKAbox* box = e.CurrentTextBox();
  TYKATextAttributes* edit = EditOf(box);
  if (!edit) return false;
  const int32_t value = edit->LinkAt(box->Caret());
  TYKAoggetto* link = LinkObject(e, *box, value);
  if (!link) return false;
  if (link->Kind() == speclink) {
    const auto values = AskSpecialLink(e, ReadSpecialLink(*link));
    if (!values || !(edit = EditOf(box)) || !SelectLinkAtCaret(*box, value)) return true;
    auto made = MakeSpecialLink(e.Document(), *values);
    edit->ApplyLink(made.get());
  } else {
    const auto choice = AskLink(e, LinkDialogMode::Link, link);
    if (!choice || !(edit = EditOf(box)) || !SelectLinkAtCaret(*box, value)) return true;
    LinkTarget target = MakeLinkTarget(e.Document(), *choice);
    if (!target) return true;
    edit->ApplyLink(target.object);
    if (choice->kind == LinkTargetKind::NewPage) e.Form().PageTree()->Load(e.Document());
  }
  AfterTextChange(e);
  return true;
}

// A document id for what a click zone leads to: pages and files are
// objects already; an address or special link is registered (an equal
// address link is reused).
int32_t RegisteredTarget(TYKAset& doc, TYKAoggetto* object, std::unique_ptr<TYKAoggetto> owned) {
  if (!object) return kNoObject;
  if (!owned) return object->ObjectId();
  if (owned->Kind() == internetLink)
    if (TYKAoggetto* same = doc.FindEqual(*owned)) return same->ObjectId();
  TYKAoggetto* added = doc.Register(std::move(owned));
  return added ? added->ObjectId() : kNoObject;
}

void SetZoneTarget(TMyyZona& zone, int32_t target) {
  if (target == kNoObject) return;
  TMyyImage& picture = zone.Picture();
  picture.MakeUndoStep();
  PictureZone entry = zone.Entry();
  entry.target = target;
  zone.SetEntry(entry);
  picture.ZoneChanged();
}

// The next anchor number of the page shown in the box's page: above every
// anchor of its text as edited and as stored.
int32_t NextAnchorOnPage(TYKAset& doc, TYKApage& page) {
  int32_t next = page.PageObject() ? NextAnchorNumber(doc, *page.PageObject()) : 0;
  for (int i = 0; i < page.ControlIndex().Count(); ++i) {
    const auto* c = dynamic_cast<const ObjectControl*>(page.ControlIndex().ControlAt(i));
    if (!c || c->BoundObject().Kind() != shortObj) continue;
    const ShortObjectView view(c->BoundObject());
    if (view.SubKind() == ShortObjectKind::Anchor) next = std::max(next, view.AnchorNumber() + 1);
  }
  return next;
}

template <class T>
T* ControlShowing(Editor& e, const TYKAoggetto& object) {
  for (Control* c = e.Workspace().CurrentObject(); c; c = c->Parent())
    if (auto* found = dynamic_cast<T*>(c); found && &found->BoundObject() == &object) return found;
  TYKApage* page = e.Workspace().ActivePage();
  return page ? dynamic_cast<T*>(page->ControlOf(object)) : nullptr;
}

}  // namespace

void ShowShortObjectProperties(Editor& e, TYKAoggetto& object) {
  if (object.Kind() != shortObj) return;
  TMyyVisual* control = ControlShowing<TMyyVisual>(e, object);
  const int sub = object.State();
  if (sub == static_cast<int>(ShortObjectKind::Anchor)) {
    TYKApage* page = control ? PageOf(control) : e.Workspace().ActivePage();
    TFancora dialog(&e.Form());
    dialog.SetNumber(ShortObjectView(object).AnchorNumber());
    dialog.onCheck = [&e, page, &object](int32_t n) {
      if (!page) return true;
      for (int i = 0; i < page->ControlIndex().Count(); ++i) {
        const auto* c = dynamic_cast<const ObjectControl*>(page->ControlIndex().ControlAt(i));
        if (!c || &c->BoundObject() == &object || c->BoundObject().Kind() != shortObj) continue;
        const ShortObjectView view(c->BoundObject());
        if (view.SubKind() == ShortObjectKind::Anchor && view.AnchorNumber() == n) {
          e.Messages().ShowWarning("Une autre ancre de la page porte déjà ce numéro : a" + std::to_string(n));
          return false;
        }
      }
      return true;
    };
    if (dialog.exec() != QDialog::Accepted || dialog.Number() == ShortObjectView(object).AnchorNumber()) return;
    if (control) control->MakeUndoStep();
    ShortObjectRecord(object).SetValue(dialog.Number());
    if (control) control->Refresh();
  } else if (sub >= 10 && sub <= 13) {
    TFcommenti dialog(&e.Form());
    dialog.SetValues(ReadObjectComment(object));
    if (dialog.exec() != QDialog::Accepted || sub == 13) return;
    if (control) control->MakeUndoStep();
    WriteObjectComment(object, dialog.Values());
    if (control) control->Refresh();
  } else {
    return;
  }
  e.Workspace().LayOut();
}

void WireLinkDialogs(Editor& e) {
  TMainForm& form = e.Form();
  auto state = std::make_shared<LinkState>();
  // Most link commands: the latch and idle permission held, nothing in reader mode.
  auto command = [&e](auto body) {
    return [&e, body](const std::string& component) {
      MainShell::CommandGuard guard(e.Shell());
      if (!guard || e.Shell().ReaderMode()) return;
      body(component);
    };
  };

  // ---- links on the selection
  auto link = [&e, &form](LinkDialogMode mode) {
    // A picture (or another object) being edited takes the link itself.
    if (Control* object = LinkableObject(e)) {
      if (const auto choice = AskLink(e, mode, ObjectLink(e, *object)))
        if (LinkTarget target = MakeLinkTarget(e.Document(), *choice); target && (object = LinkableObject(e))) {
          SetObjectLink(e, *object, target.object);
          if (choice->kind == LinkTargetKind::NewPage) form.PageTree()->Load(e.Document());
        }
      return;
    }
    TYKAbox* box = e.CurrentTextBox();
    TYKATextAttributes* edit = EditOf(box);
    if (!edit) return;
    if (!box->HasSelection()) {
      const TYKAoggetto* at = LinkObject(e, *box, edit->LinkAt(box->Caret()));
      if (at && at->Kind() == speclink) LinkPropertiesAtCaret(e);
      else e.Messages().ShowInformation(kSelectFirst);
      return;
    }
    // The link button is down on a linked selection (the toolbars show it
    // so): there the command takes the link under it off.
    if (mode == LinkDialogMode::Link && edit->LinkAt(box->SelectionStart()) >= 0) {
      edit->ApplyLink(nullptr);
      AfterTextChange(e);
      return;
    }
    const auto choice = AskLink(e, mode);
    if (!choice || !(edit = EditOf(box)) || !box->HasSelection()) return;
    LinkTarget target = MakeLinkTarget(e.Document(), *choice);
    if (!target) return;
    edit->ApplyLink(target.object);
    if (choice->kind == LinkTargetKind::NewPage) form.PageTree()->Load(e.Document());
    AfterTextChange(e);
  };
  form.Wire("LinkButtonClick", command([link](const std::string&) { link(LinkDialogMode::Link); }));
  form.Wire("Emaillink1Click", command([link](const std::string&) { link(LinkDialogMode::Email); }));

  // ---- special links
  form.Wire("Collegamentospeciale1Click", command([&e](const std::string& component) {
    const int kind = component == "Linktoshoppingcart1" ? kShoppingCartLink : 1;
    TYKAbox* box = e.CurrentTextBox();
    TYKATextAttributes* edit = EditOf(box);
    const bool picture = LinkableObject(e) != nullptr;
    if (!picture && edit && !box->HasSelection()) {
      if (!LinkPropertiesAtCaret(e)) e.Messages().ShowInformation(kSelectFirst);
      return;
    }
    if (!picture && !edit) {
      e.Messages().ShowInformation(kSelectFirst);
      return;
    }
    const auto values = AskSpecialLink(e, DefaultSpecialLink(e, kind));
    if (!values) return;
    auto made = MakeSpecialLink(e.Document(), *values);
    ApplyLinkHere(e, made.get());
  }));
  form.Wire("DefCollSpecImageClick", command([&e](const std::string&) {
    TMyyImage* picture = Current<TMyyImage>(e);
    if (!picture) return;
    const TYKAoggetto* now = ObjectLink(e, *picture);
    const auto values =
        AskSpecialLink(e, now && now->Kind() == speclink ? ReadSpecialLink(*now) : DefaultSpecialLink(e, 1));
    if (!values || !(picture = Current<TMyyImage>(e))) return;
    auto made = MakeSpecialLink(e.Document(), *values);
    SetObjectLink(e, *picture, made.get());
  }));
  form.Wire("Proprietcollegamento2Click", command([&e](const std::string&) { LinkPropertiesAtCaret(e); }));
  // Without a selection the link under the caret goes (the link menu put the
  // caret on the link that was clicked): the whole run that carries it.
  form.Wire("Removelink4Click", [&e] {
    TYKAbox* box = e.CurrentTextBox();
    TYKATextAttributes* edit = EditOf(box);
    if (!edit) return;
    if (const int32_t value = edit->LinkAt(box->Caret()); !box->HasSelection() && value >= 0)
      SelectLinkAtCaret(*box, value);
    edit->ApplyLink(nullptr);
    e.UpdateFormatToolbars();
  });

  // ---- quick special links to a page
  auto quick = [&e](int32_t pageId) {
    MainShell::CommandGuard guard(e.Shell());
    if (!guard || e.Shell().ReaderMode()) return;
    const TYKAoggetto* page = e.Document().FindObject(pageId);
    if (!page || page->IsFree() || page->Kind() != testoHtml) return;
    auto made = QuickPageLink(e.Document(), pageId);
    ApplyLinkHere(e, made.get());
  };
  form.Wire("Copertina2Click", [&e, quick] { quick(e.Document().CoverPage()); });
  e.quickLink = [quick](int index) { quick(MakeObjectId(testoHtml, index)); };

  // ---- links made from the selected text
  form.Wire("Collegamentoautoreferente1Click", command([&e](const std::string& component) {
    TYKAbox* box = e.CurrentTextBox();
    TYKATextAttributes* edit = EditOf(box);
    if (!edit || !box->HasSelection()) {
      e.Messages().ShowInformation(kSelectFirst);
      return;
    }
    AnsiString address = SelectedText(*box);
    if (component == "Collegamentoautokey1") {
      const HtmlExportOptions& options = e.ExportOptions();
      address = KeywordLinkAddress(options.keywordFolder, address, options.PageExtension());
    }
    auto made = e.Document().AddAddressLink(address);
    edit->ApplyLink(made.get());
    AfterTextChange(e);
  }));

  // ---- anchors
  form.Wire("Ancora1Click", command([&e, state](const std::string&) {
    TYKAbox* box = e.CurrentTextBox();
    TYKATextAttributes* edit = EditOf(box);
    TYKApage* page = box ? PageOf(box) : nullptr;
    if (!edit || !page) return;
    const int32_t number = NextAnchorOnPage(e.Document(), *page);
    // The page places its own copy, which it registers when it commits.
    const auto anchor = NewAnchor(e.Document(), number);
    if (!edit->InsertObject(*anchor, false)) return;
    state->lastAnchor = number;
    AfterTextChange(e);
  }));

  // ---- pictures, zones and buttons
  form.Wire("LinkImmagineClick", command([&e](const std::string&) {
    TMyyImage* picture = Current<TMyyImage>(e);
    if (!picture) return;
    const auto choice = AskLink(e, LinkDialogMode::Link, ObjectLink(e, *picture));
    if (!choice || !(picture = Current<TMyyImage>(e))) return;
    LinkTarget target = MakeLinkTarget(e.Document(), *choice);
    if (target) SetObjectLink(e, *picture, target.object);
    if (choice->kind == LinkTargetKind::NewPage) e.Form().PageTree()->Load(e.Document());
  }));
  form.Wire("Removelink1Click", command([&e](const std::string&) {
    if (TMyyImage* picture = Current<TMyyImage>(e)) SetObjectLink(e, *picture, nullptr);
  }));
  form.Wire("Segui1Click", [&e] {
    TMyyImage* picture = Current<TMyyImage>(e);
    if (!picture) return;
    const TextPlace place = PlaceInText(*picture);
    if (TYKAoggetto* target = ObjectLink(e, *picture)) e.Workspace().FollowLink(place.box, target);
  });
  form.Wire("LinkZoneClick", command([&e](const std::string&) {
    TMyyZona* zone = CurrentZone(e);
    if (!zone) return;
    const TYKAoggetto* now = zone->Target() >= 0 ? e.Document().FindObject(zone->Target()) : nullptr;
    const auto choice = AskLink(e, LinkDialogMode::Link, now);
    if (!choice || !(zone = CurrentZone(e))) return;
    LinkTarget target = MakeLinkTarget(e.Document(), *choice);
    SetZoneTarget(*zone, RegisteredTarget(e.Document(), target.object, std::move(target.owned)));
    if (choice->kind == LinkTargetKind::NewPage) e.Form().PageTree()->Load(e.Document());
  }));
  form.Wire("LinkUltimaAncoraClick", command([&e, state](const std::string&) {
    TMyyZona* zone = CurrentZone(e);
    if (!zone) return;
    if (state->lastAnchor < 0) {
      e.Messages().ShowInformation("Aucune ancre n'a encore été insérée.");
      return;
    }
    // A special link that moves to that anchor of the current page.
    SpecialLinkValues v;
    v.windowMode = 6;
    v.anchor = state->lastAnchor;
    TYKAoggetto* made = e.Document().Register(MakeSpecialLink(e.Document(), v));
    if (made) SetZoneTarget(*zone, made->ObjectId());
  }));
  form.Wire("SeguicollegamentoBtnClick", [&e] {
    TMyyButton* button = Current<TMyyButton>(e);
    if (!button) return;
    TYKApage* page = PageOf(button);
    const int32_t id = button->BoundObject().I32(button_rec::kLink);
    if (TYKAoggetto* target = ResolveInPage(page ? page->WorkingCopy() : nullptr, e.Document(), id))
      e.Workspace().FollowLink(button, target);
  });

  // ---- pages made, chosen and pasted through the link dialog
  form.Wire("NuovaPaginaClick", command([&e](const std::string&) {
    e.Workspace().CommitPage();
    TYKAset& doc = e.Document();
    TFCollega dialog(LinkDialogMode::NewPage, &e.Form());
    dialog.onCheck = [&e, &doc](const LinkChoice& c) { return CheckChoice(e, doc, c); };
    if (dialog.exec() != QDialog::Accepted) return;
    TYKAtesto* page = NewTitledPage(doc, dialog.Choice().title);
    if (!page) return;
    e.Form().PageTree()->Load(doc);
    e.ShowPageIndex(page->Slot());
    e.UpdateModifiedMarks();
  }));
  form.Wire("ScegliDaAnteprima1Click", command([&e](const std::string&) {
    TYKAset& doc = e.Document();
    e.Workspace().CommitPage();  // the previews show the page being edited as it is now
    TFCollega dialog(LinkDialogMode::ChoosePage, &e.Form());
    const TYKApage* shown = e.Workspace().MainPage();
    dialog.onPreview = [&doc](int32_t id) { return RenderPage(doc, id); };
    dialog.SetPages(PageEntries(doc), shown && shown->PageObject() ? shown->PageObject()->ObjectId() : kNoObject);
    dialog.onCheck = [&e, &doc](const LinkChoice& c) { return CheckChoice(e, doc, c); };
    if (dialog.exec() == QDialog::Accepted) e.ShowPageIndex(SlotOfId(dialog.Choice().page));
  }));
  form.Wire("Incollapaginada1Click", command([&e](const std::string& component) {
    const bool model = component == "Pastefromtemplate1";
    e.Workspace().CommitPage();
    // The file first; the dialog then offers its pages and another file.
    FileDialogRequest request;
    request.filter = kHypertextFilter;
    // A model from the models folder; a page of another hypertext from beside this one.
    const std::string& own = e.Document().YKAFileName();
    const size_t slash = own.rfind('/');
    request.folder = model ? e.Shell().Folders().Templates() : slash == std::string::npos ? std::string() : own.substr(0, slash);
    std::vector<std::unique_ptr<QuietDocument>> sources;  // each kept while the dialog may show it
    auto open = [&]() -> std::optional<std::vector<PageEntry>> {
      const auto chosen = e.Files().AskOpenPath(request);
      if (!chosen) return std::nullopt;
      auto source = std::make_unique<QuietDocument>(e.Document());
      if (!source->doc.Open(chosen->path)) return std::nullopt;  // opening said why
      sources.push_back(std::move(source));
      return PageEntries(sources.back()->doc);
    };
    std::optional<std::vector<PageEntry>> pages = open();
    if (!pages) return;
    TFCollega dialog(model ? LinkDialogMode::PasteFromModel : LinkDialogMode::PastePage, &e.Form());
    dialog.onPreview = [&sources](int32_t id) { return RenderPage(sources.back()->doc, id); };
    dialog.SetPages(*pages);
    dialog.SetSourceName(sources.back()->doc.YKAFileName());
    dialog.onChooseSource = [&]() -> std::optional<std::vector<PageEntry>> {
      auto more = open();
      if (more) dialog.SetSourceName(sources.back()->doc.YKAFileName());
      return more;
    };
    dialog.onCheck = [&e, &sources](const LinkChoice& c) { return CheckChoice(e, sources.back()->doc, c); };
    if (dialog.exec() != QDialog::Accepted) return;
    CopyPageIn(e, sources.back()->doc, dialog.Choice().page);
    e.UpdateModifiedMarks();
  }));
}

}  // namespace tolvane
