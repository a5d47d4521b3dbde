#include "page/selection_stream.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "common/hex_id.h"
#include "model/document.h"
#include "model/links.h"
#include "model/object.h"
#include "model/object_clipboard.h"
#include "model/picture.h"
#include "model/table_records.h"
#include "page/page.h"
#include "richtext/markup_writer.h"
#include "richtext/text_box.h"
#include "richtext/text_box_host.h"
#include "richtext/text_editing.h"

namespace tolvane {
namespace {

constexpr uint32_t kSelectionStreamVersion = 1;
constexpr uint32_t kObjectClipVersion = 3;
// Special links aimed at other links are followed this many steps.
constexpr int kLinkChainDepth = 5;
constexpr std::string_view kStreamError = "Errore leggendo dati da stream!";
constexpr std::string_view kLinkFailure =
    "#12: Erreur interne !\n"
    "Utilisez la commande \"Enregistrer sous...\" pour sauver vos travaux. Vous devrier faire cela puis quitter le "
    "logiciel.\n"
    "Merci de signaler les circonstances de l'erreur \xC3\xA0 support@tolvane.org";

bool IsEmbeddedKind(int k) { return k == 8 || k == 11 || k == 13 || k == 16 || (k >= 20 && k <= 24); }
bool IsWorkingLink(int32_t value) { return static_cast<uint32_t>(value) >> 24 == kWorkingLinkKind; }
bool IsLive(const TYKAoggetto* o) { return o && !o->IsFree(); }

// ---- the tags of a markup text that name ids

struct MarkupTag {
  enum What { Reference, Style } what;
  size_t begin, end;  // the bytes to replace: a whole "<$" tag, or the digits of a style number
  uint32_t value;
};

// Every "<$" tag and the style number of every paragraph tag, table cells
// included, up to the first 0 byte. A tag is read as the markup reader reads
// it: eight characters of value (any other character counting as 0) and the
// rest up to its '>'. Script and HTML blocks are skipped whole.
std::vector<MarkupTag> ScanTags(std::string_view m) {
  std::vector<MarkupTag> tags;
  size_t pos = 0;
  while (pos < m.size() && m[pos] != '\0') {
    if (m[pos] != '<') {
      ++pos;
      continue;
    }
    const char next = pos + 1 < m.size() ? m[pos + 1] : '\0';
    if (next == 'D' || next == 'F' || next == 'R') {
      const char closing[3] = {'<', static_cast<char>(next - 'A' + 'a'), '>'};
      const size_t q = m.find(std::string_view(closing, 3), pos + 2);
      pos = q == std::string_view::npos ? m.size() : q + 3;
      continue;
    }
    const size_t close = m.find('>', pos + 1);
    const size_t end = close == std::string_view::npos ? m.size() : close + 1;
    if (next == '$') {
      uint32_t value = 0;
      for (size_t i = 0; i < 8; ++i) {
        const size_t at = pos + 2 + i;
        const int d = at < m.size() ? HexDigitValue(m[at]) : -1;
        value = value * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
      }
      tags.push_back({MarkupTag::Reference, pos, end, value});
    } else if (next == 'Z' && pos + 3 < m.size() && m[pos + 3] == 'S') {
      // "<Z S12 ...": the digits up to the blank, as the parameter reader takes them.
      const size_t digits = pos + 4;
      size_t blank = digits;
      uint32_t slot = 0;
      while (blank < end && blank - digits < 9 && m[blank] >= '0' && m[blank] <= '9')
        slot = slot * 10 + static_cast<uint32_t>(m[blank++] - '0');
      if (blank > digits && blank < m.size() && m[blank] == ' ' && slot <= 0xFFFFFF)
        tags.push_back({MarkupTag::Style, digits, blank, slot});
    }
    pos = end;
  }
  return tags;
}

// How a pasted text's ids become the receiving page's.
struct Renumbering {
  std::map<int32_t, int32_t> links;      // old link value -> new one, -1: no link
  std::map<int32_t, int32_t> styles;     // old style slot -> new one
  std::map<int32_t, int32_t> pictures;   // old picture slot -> new one
  std::map<uint32_t, uint32_t> objects;  // old object number -> new one
};

// The markup with every id renumbered, in cells too (which a table keeps as
// bytes, out of the reader's reach). A working link the stream did not give
// becomes the end of a link; an object it did not give goes.
std::string Renumber(std::string_view markup, const std::vector<MarkupTag>& tags, const Renumbering& map) {
  std::string out;
  out.reserve(markup.size() + 16);
  size_t at = 0;
  for (const MarkupTag& tag : tags) {
    out.append(markup.substr(at, tag.begin - at));
    at = tag.end;
    const std::string_view original = markup.substr(tag.begin, tag.end - tag.begin);
    if (tag.what == MarkupTag::Style) {
      auto it = map.styles.find(static_cast<int32_t>(tag.value));
      out += it == map.styles.end() ? std::string(original) : std::to_string(it->second);
      continue;
    }
    const auto value = static_cast<int32_t>(tag.value);
    if (tag.value >> 24 == kWorkingObjectKind) {
      auto it = map.objects.find(tag.value & 0xFFFFFF);
      if (it == map.objects.end()) continue;
      out += "<$FF";
      AppendHex(out, it->second & 0xFFFFFF, 6);
      out += '>';
      continue;
    }
    auto it = map.links.find(value);
    if (it == map.links.end()) {
      if (IsWorkingLink(value)) out += "<%>";
      else out += original;
    } else if (it->second == kNoObject) {
      out += "<%>";
    } else {
      out += "<$";
      AppendHex(out, static_cast<uint32_t>(it->second), 8);
      out += '>';
    }
  }
  out.append(markup.substr(std::min(at, markup.size())));
  return out;
}

// ---- the references an embedded object holds

// Link fields (object ids): short objects that open a link, key/value
// objects, placed images' hot spots and extra link, buttons.
std::vector<size_t> LinkFields(const TYKAoggetto& o) {
  std::vector<size_t> fields;
  switch (o.Kind()) {
    case shortObj:
      if (o.State() == 13) fields.push_back(shortobj_rec::kValue);
      break;
    case dbloc: fields.assign(std::begin(dbloc_rec::kLinks), std::end(dbloc_rec::kLinks)); break;
    case immagineNew:
      for (int i = 0; i < placed_rec::kHotSpotCount; ++i)
        fields.push_back(placed_rec::kHotSpots + static_cast<size_t>(i) * placed_rec::kHotSpotSize);
      if (placed_rec::HasExtendedData(o.U8(placed_rec::kMapMode))) fields.push_back(placed_rec::kExtraLink);
      break;
    case bottoneCGI: fields.push_back(button_rec::kLink); break;
    default: break;
  }
  return fields;
}

// How a field names a picture resource.
enum class PictureForm {
  Slot,        // its slot
  Id,          // its id
  IdOrSlot,    // buttons: newer records hold the id, older ones the slot
  Background,  // tables: 0x03000000 + slot
};

int32_t PictureSlotIn(int32_t v, PictureForm form) {
  const bool slot = v >= 0 && v <= 0xFFFFFF;
  switch (form) {
    case PictureForm::Slot: return slot ? v : -1;
    case PictureForm::Id: return KindOfId(v) == immagine ? SlotOfId(v) : -1;
    case PictureForm::IdOrSlot: return KindOfId(v) == immagine ? SlotOfId(v) : slot ? v : -1;
    case PictureForm::Background:
      return (static_cast<uint32_t>(v) & 0xFF000000u) == kPictureBackground ? SlotOfId(v) : -1;
  }
  return -1;
}

int32_t WithPictureSlot(int32_t v, PictureForm form, int32_t slot) {
  switch (form) {
    case PictureForm::Slot: return slot;
    case PictureForm::Id: return MakeObjectId(immagine, slot);
    case PictureForm::IdOrSlot: return KindOfId(v) == immagine ? MakeObjectId(immagine, slot) : slot;
    case PictureForm::Background: return PictureBackground(slot);
  }
  return v;
}

struct PictureField {
  size_t offset;
  PictureForm form;
};

std::vector<PictureField> PictureFields(const TYKAoggetto& o) {
  switch (o.Kind()) {
    case immagineNew:
      return {{placed_rec::kMainPicture, PictureForm::Slot},
              {placed_rec::kSecondPicture, PictureForm::Slot},
              {placed_rec::kThirdPicture, PictureForm::Slot}};
    case dbloc: return {{dbloc_rec::kPicture, PictureForm::Id}};
    case bottoneCGI: return {{button_rec::kPicture, PictureForm::IdOrSlot}};
    case tabellaHtml: return {{table_rec::kBackground, PictureForm::Background}};
    default: return {};
  }
}

// Calls f(slot) for every picture resource the object names, in field order,
// a table's cells after its own background.
template <class F>
void ForEachPicture(const TYKAoggetto& o, F f) {
  for (const PictureField& field : PictureFields(o))
    if (const int32_t slot = PictureSlotIn(o.I32(field.offset), field.form); slot >= 0) f(slot);
  if (o.Kind() == tabellaHtml)
    for (int32_t background : TableView(o).CellBackgrounds())
      if (const int32_t slot = PictureSlotIn(background, PictureForm::Background); slot >= 0) f(slot);
}

void MapPictures(TYKAoggetto& o, const std::map<int32_t, int32_t>& slots) {
  if (slots.empty()) return;
  auto mapped = [&](int32_t v, PictureForm form) {
    const int32_t slot = PictureSlotIn(v, form);
    auto it = slot >= 0 ? slots.find(slot) : slots.end();
    return it == slots.end() ? v : WithPictureSlot(v, form, it->second);
  };
  for (const PictureField& field : PictureFields(o)) o.SetI32(field.offset, mapped(o.I32(field.offset), field.form));
  if (o.Kind() == tabellaHtml) {
    std::vector<int32_t> cells = TableView(o).CellBackgrounds();
    bool changed = false;
    for (int32_t& background : cells) {
      const int32_t now = mapped(background, PictureForm::Background);
      changed = changed || now != background;
      background = now;
    }
    if (changed) TableRecord(o).SetCellBackgrounds(cells);
  }
}

void MapLinks(TYKAoggetto& o, const std::map<int32_t, int32_t>& links) {
  for (size_t field : LinkFields(o)) {
    const int32_t v = o.I32(field);
    if (v == kNoObject) continue;
    if (auto it = links.find(v); it != links.end()) o.SetI32(field, it->second);
  }
}

// ---- writing

class StreamWriter {
 public:
  StreamWriter(TYKApage& page, bool transfer) : page_(page), doc_(page.Document()), transfer_(transfer) {}

  SelectionStream Write(const TYKAbox& box) {
    const std::string markup = SelectionMarkup(box);
    std::vector<int> numbers;
    for (const MarkupTag& tag : ScanTags(markup)) {
      if (tag.what == MarkupTag::Style) {
        if (transfer_) AddResource(doc_.ObjectAt(stileParagrafo, tag.value));
      } else if (tag.value >> 24 == kWorkingObjectKind) {
        const int n = static_cast<int>(tag.value & 0xFFFFFF);
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
      } else {
        AddLink(static_cast<int32_t>(tag.value), 0);
      }
    }
    for (int n : numbers) {
      auto* control = dynamic_cast<ObjectControl*>(page_.ControlIndex().ControlAt(n));
      if (!control || control->BoundObject().IsFree()) continue;  // the paste drops its tag
      TYKAoggetto& object = control->BoundObject();
      objects_.push_back({n, &object});
      for (size_t field : LinkFields(object)) AddLink(object.I32(field), 0);
      ForEachPicture(object, [&](int32_t slot) {
        TYKAoggetto* picture = doc_.ObjectAt(immagine, slot);
        if (!IsLive(picture)) return;
        if (!result_.picture) result_.picture = picture;
        if (transfer_) AddResource(picture);
      });
    }

    Bytes& out = result_.stream;
    ByteWriter w(out);
    w.U32(kSelectionStreamVersion);
    w.U32(static_cast<uint32_t>(links_.size()));
    for (const Link& link : links_) {
      w.U32(link.object->Kind());
      w.I32(link.value);
      WriteLinkRecord(*link.object, out);
    }
    w.U32(static_cast<uint32_t>(resources_.size()));
    for (const TYKAoggetto* resource : resources_) {
      w.U32(resource->Kind());
      resource->SaveToTransfer(out);
    }
    w.U32(static_cast<uint32_t>(objects_.size()));
    for (const auto& [number, object] : objects_) {
      w.U32(object->Kind());
      w.U32(static_cast<uint32_t>(number));
      WriteObjectRecord(*object, out);
    }
    const int paragraphs = box.ParagraphCount() == 0 ? 0 : box.SelectionEnd().paragraph - box.SelectionStart().paragraph + 1;
    w.U32(static_cast<uint32_t>(paragraphs));
    w.Text(markup);
    w.U8(0);
    return std::move(result_);
  }

 private:
  struct Link {
    int32_t value;
    TYKAoggetto* object;
  };

  // A link value of the source page and the object it names, each value
  // once. Working links always go (their numbers mean nothing elsewhere),
  // and so do address and special links that objects name (a special link
  // belongs to one user: the paste gives it a copy of its own). Pages and
  // embedded files named by their ids go only to another document.
  void AddLink(int32_t value, int depth) {
    if (value == kNoObject || depth > kLinkChainDepth) return;
    for (const Link& l : links_)
      if (l.value == value) return;
    // Objects' fields hold document ids of any kind, the text only those of
    // pages and files (below 0x08000000) and working links.
    TYKAoggetto* o = IsWorkingLink(value) ? ResolveInPage(page_.WorkingCopy(), doc_, value) : doc_.FindObject(value);
    if (!IsLive(o)) return;
    switch (o->Kind()) {
      case internetLink:
      case speclink: break;
      case testoHtml:
      case zipLink:
      case genLink:
        if (!transfer_ && !IsWorkingLink(value)) return;
        break;
      default: return;
    }
    links_.push_back({value, o});
    if (o->Kind() == speclink && o->State() == 1) AddLink(o->I32(speclink_rec::kTarget), depth + 1);
  }

  void AddResource(const TYKAoggetto* o) {
    if (IsLive(o) && std::find(resources_.begin(), resources_.end(), o) == resources_.end()) resources_.push_back(o);
  }

  // A page is named, not copied: its record goes without its text, which the
  // receiver never reads (it looks the page up by its title).
  void WriteLinkRecord(const TYKAoggetto& o, Bytes& out) const {
    if (o.Kind() != testoHtml) {
      o.SaveToTransfer(out);
      return;
    }
    auto name = TYKAoggetto::Create(testoHtml, &doc_);
    name->CopyCoreFrom(o);
    name->DropContent();
    name->SetU8(page_rec::kPassword, 0);  // nothing of it to protect
    name->SaveToTransfer(out);
  }

  // Within the document, a placed image that shows a picture of its own
  // names the picture's file, so that the paste can load it again.
  // Edit fields carry the text they show, for printing a previewed page.
  void WriteObjectRecord(TYKAoggetto& o, Bytes& out) const {
    if (!transfer_ && o.Kind() == immagineNew && o.I32(placed_rec::kMainPicture) == kNoObject)
      if (const TYKApicture* own = o.GetPicture(); own && !own->ImageNameL.empty()) {
        auto named = TYKAoggetto::Create(immagineNew, &doc_);
        named->CopyCoreFrom(o);
        named->WriteAttribute("externalfile", own->ImageNameL);
        named->SaveToTransfer(out);
        return;
      }
    if (const ObjectControl* control = transfer_ ? nullptr : page_.ControlOf(o))
      if (const std::optional<std::string> shown = control->ShownFieldText()) {
        auto typed = TYKAoggetto::Create(o.Kind(), &doc_);
        typed->CopyCoreFrom(o);
        typed->WriteAttribute("thevaluetoprint", *shown);
        typed->SaveToTransfer(out);
        return;
      }
    o.SaveToTransfer(out);
  }

  TYKApage& page_;
  TYKAset& doc_;
  const bool transfer_;
  std::vector<Link> links_;
  std::vector<const TYKAoggetto*> resources_;
  std::vector<std::pair<int, TYKAoggetto*>> objects_;
  SelectionStream result_;
};

// ---- reading

// What a stream or an object clip brings, read whole before anything of it
// is used, so that a damaged stream changes nothing.
struct Incoming {
  struct Link {
    int32_t value;
    std::unique_ptr<TYKAoggetto> object;
  };
  struct Embedded {
    uint32_t number;
    std::unique_ptr<TYKAoggetto> object;
  };
  std::vector<Link> links;
  std::vector<std::unique_ptr<TYKAoggetto>> resources;
  std::vector<Embedded> objects;
  std::string markup;
};

enum class ReadResult { Read, LinkFailure, Damaged };

std::unique_ptr<TYKAoggetto> ReadObject(ByteReader& in, uint32_t kind, TYKAset& doc) {
  if (kind > multiMedia) return nullptr;
  auto o = TYKAoggetto::Create(static_cast<int>(kind), &doc);
  if (!o->LoadFromTransfer(in) || o->Kind() != kind) return nullptr;
  return o;
}

// After the version value.
ReadResult ReadSelectionStream(ByteReader& in, TYKAset& doc, Incoming& out) {
  uint32_t count = 0, kind = 0, number = 0;
  int32_t value = 0;
  if (!in.U32(count)) return ReadResult::LinkFailure;
  for (uint32_t i = 0; i < count; ++i) {
    if (!in.U32(kind) || !in.I32(value)) return ReadResult::LinkFailure;
    auto o = ReadObject(in, kind, doc);
    if (!o) return ReadResult::LinkFailure;
    out.links.push_back({value, std::move(o)});
  }
  if (!in.U32(count)) return ReadResult::Damaged;
  for (uint32_t i = 0; i < count; ++i) {
    if (!in.U32(kind) || (kind != immagine && kind != mappaClic && kind != stileParagrafo)) return ReadResult::Damaged;
    auto o = ReadObject(in, kind, doc);
    if (!o) return ReadResult::Damaged;
    out.resources.push_back(std::move(o));
  }
  if (!in.U32(count)) return ReadResult::Damaged;
  for (uint32_t i = 0; i < count; ++i) {
    if (!in.U32(kind) || !in.U32(number) || !IsEmbeddedKind(static_cast<int>(kind))) return ReadResult::Damaged;
    auto o = ReadObject(in, kind, doc);
    if (!o) return ReadResult::Damaged;
    out.objects.push_back({number & 0xFFFFFF, std::move(o)});
  }
  if (!in.U32(count)) return ReadResult::Damaged;
  for (uint8_t c = 0;;) {
    if (!in.U8(c)) return ReadResult::Damaged;
    if (c == 0) break;
    out.markup += static_cast<char>(c);
  }
  return ReadResult::Read;
}

// An object clip: its links named by the ids its image's hot spots hold, its
// pictures as resources, its placed images numbered from 1 as its text names them.
bool ReadClip(ByteReader& in, TYKAset& doc, Incoming& out) {
  Bytes clip;
  ByteWriter(clip).U32(kObjectClipVersion);
  Bytes rest;
  if (!in.Take(rest, in.remaining())) return false;
  clip.insert(clip.end(), rest.begin(), rest.end());
  std::optional<ObjectClip> read = ReadObjectClip(clip, &doc);
  if (!read) return false;
  for (auto& linked : read->linked) {
    const int32_t id = linked.object->ObjectId();
    out.links.push_back({id, std::move(linked.object)});
  }
  for (auto& picture : read->pictures) {
    if (picture->Kind() != immagine && picture->Kind() != mappaClic) return false;
    out.resources.push_back(std::move(picture));
  }
  uint32_t number = 0;
  for (auto& placed : read->placed) {
    if (!IsEmbeddedKind(placed->Kind())) return false;
    out.objects.push_back({++number, std::move(placed)});
  }
  out.markup = std::move(read->markup);
  return true;
}

// ---- pasting

class StreamPaster {
 public:
  StreamPaster(TYKApage& page, TYKAbox& box, TextBoxHost& host)
      : page_(page), doc_(page.Document()), box_(box), host_(host) {}

  bool Paste(Incoming& in, const std::string& caption) {
    TYKATextAttributes* edit = box_.TextAttributes();
    if (!edit) return false;
    const std::vector<MarkupTag> tags = ScanTags(in.markup);
    std::set<uint32_t> named;
    for (const MarkupTag& tag : tags)
      if (tag.what == MarkupTag::Reference && tag.value >> 24 == kWorkingObjectKind) named.insert(tag.value & 0xFFFFFF);

    // Links first: the objects' fields and the special links' targets are mapped through them.
    for (Incoming::Link& link : in.links) {
      if (map_.links.count(link.value)) continue;
      const std::optional<int32_t> value = NewLinkValue(link);
      if (!value) {
        doc_.messages().ShowInformation(kLinkFailure);
        return false;
      }
      map_.links[link.value] = *value;
    }
    for (TYKAoggetto* special : specialLinks_) {
      if (special->State() != 1) continue;
      auto it = map_.links.find(special->I32(speclink_rec::kTarget));
      if (it != map_.links.end()) special->SetI32(speclink_rec::kTarget, it->second);
    }

    bool newStyle = false;
    for (auto& resource : in.resources) {
      if (resource->IsFree()) continue;
      const int32_t old = resource->Slot();
      if (resource->Kind() == stileParagrafo) {
        if (TYKAoggetto* same = doc_.FindEqual(*resource)) {
          map_.styles[old] = same->Slot();
          continue;
        }
        resource->SetCaption(doc_.UniqueName(resource->ObjectCaption(), stileParagrafo));
        resource->SetSlot(-1);
        if (TYKAoggetto* added = doc_.Register(std::move(resource))) {
          map_.styles[old] = added->Slot();
          newStyle = true;
        }
      } else {
        // An older clickable map is a picture like any other.
        if (resource->Kind() == mappaClic) (void)resource->SetKind(immagine);
        if (TYKAoggetto* here = doc_.CopyPictureIn(*resource)) map_.pictures[old] = here->Slot();
      }
    }

    std::vector<MarkupObject*> placed;
    for (Incoming::Embedded& e : in.objects) {
      if (!named.count(e.number) || map_.objects.count(e.number) || e.object->IsFree()) continue;
      TYKAoggetto& o = *e.object;
      MapLinks(o, map_.links);
      MapPictures(o, map_.pictures);
      MarkupObject* control = host_.PlaceObject(box_, o, false);
      if (!control || control->IndexNumber() < 0) continue;
      map_.objects[e.number] = static_cast<uint32_t>(control->IndexNumber());
      placed.push_back(control);
    }

    const std::string markup = Renumber(in.markup, tags, map_) + '\0';
    const bool pasted = edit->PasteParagraphs(markup, nullptr, caption);
    // What no paragraph of the box holds (objects inside cells a table keeps
    // as bytes, or a stream's objects its text never names) stays hidden.
    std::set<const MarkupObject*> shown;
    for (int p = 0; p < box_.ParagraphCount(); ++p)
      for (const MarkupObject* o : box_.Paragraph(p).objects) shown.insert(o);
    for (MarkupObject* o : placed)
      if (!shown.count(o))
        if (auto* c = dynamic_cast<Control*>(o)) c->SetVisible(false);
    if (newStyle && page_.onStylesChanged) page_.onStylesChanged();
    return pasted;
  }

 private:
  // The value a link takes in this page; nothing when it cannot be given one.
  std::optional<int32_t> NewLinkValue(Incoming::Link& link) {
    TYKAoggetto& o = *link.object;
    if (o.IsFree()) return kNoObject;
    switch (o.Kind()) {
      case internetLink:
      case speclink: {
        if (IsWorkingLink(link.value)) {
          // Named by the text: a working copy of the page, as a link applied here would be.
          const int32_t value = host_.LinkValueOf(box_, &o);
          if (value == kNoObject) return std::nullopt;
          if (o.Kind() == speclink)
            if (TYKAoggetto* copy = ResolveInPage(page_.WorkingCopy(), doc_, value)) specialLinks_.push_back(copy);
          return value;
        }
        // Named by an object's field, which holds document ids.
        if (o.Kind() == internetLink)
          if (TYKAoggetto* same = doc_.FindEqual(o)) return same->ObjectId();
        o.SetSlot(-1);
        TYKAoggetto* added = doc_.Register(std::move(link.object));
        if (!added) return std::nullopt;
        if (added->Kind() == speclink) specialLinks_.push_back(added);
        return added->ObjectId();
      }
      case testoHtml:
      case zipLink:
      case genLink: return DocumentLink(link);
      default: return kNoObject;
    }
  }

  // A page or an embedded file: the same one here when the id names it,
  // else the page of the same title, or the file copied in.
  int32_t DocumentLink(Incoming::Link& link) {
    TYKAoggetto& o = *link.object;
    const int32_t id = MakeObjectId(o.Kind(), o.Slot());
    const TYKAoggetto* here = doc_.FindObject(id);
    if (IsLive(here) && here->Kind() == o.Kind() && here->ObjectCaption() == o.ObjectCaption()) return id;
    if (o.Kind() == testoHtml) {
      const TYKAoggetto* titled = doc_.FindByCaption(o);
      return titled ? titled->ObjectId() : kNoObject;
    }
    if (o.Kind() != genLink) return kNoObject;
    o.SetSlot(-1);
    o.SetCaption(doc_.UniqueFileName(o.ObjectCaption(), &o));
    o.SetGeneration(doc_.SaveCounter());
    const TYKAoggetto* added = doc_.Register(std::move(link.object));
    return added ? added->ObjectId() : kNoObject;
  }

  TYKApage& page_;
  TYKAset& doc_;
  TYKAbox& box_;
  TextBoxHost& host_;
  Renumbering map_;
  std::vector<TYKAoggetto*> specialLinks_;  // pasted, their targets still to map
};

}  // namespace

std::string SelectionMarkup(const TYKAbox& box) {
  std::string out;
  const int count = box.ParagraphCount();
  if (count == 0) return out;
  const TextPoint start = box.SelectionStart(), end = box.SelectionEnd();
  for (int p = std::max(start.paragraph, 0); p <= end.paragraph && p < count; ++p)
    WriteParagraph(box.Paragraph(p), out, kWriteFull, p == start.paragraph ? start.character : 0,
                   p == end.paragraph ? end.character : -1);
  return out;
}

SelectionStream WriteSelectionStream(TYKApage& page, TYKAbox& box, bool transfer) {
  return StreamWriter(page, transfer).Write(box);
}

bool PasteSelectionStream(TYKApage& page, TYKAbox& box, ByteReader& in, const std::string& caption) {
  uint32_t version = 0;
  if (!in.U32(version) || (version != kSelectionStreamVersion && version != kObjectClipVersion)) return false;
  // Pasted objects and links become the shown page's working copies.
  TextBoxHost* host = box.TextHost();
  if (!host || !page.WorkingCopy() || !box.Editable()) return false;
  TYKAset& doc = page.Document();
  Incoming incoming;
  if (version == kObjectClipVersion) {
    if (!ReadClip(in, doc, incoming)) {
      doc.messages().ShowError(kStreamError);
      return false;
    }
  } else {
    switch (ReadSelectionStream(in, doc, incoming)) {
      case ReadResult::Read: break;
      case ReadResult::LinkFailure: doc.messages().ShowInformation(kLinkFailure); return false;
      case ReadResult::Damaged: doc.messages().ShowError(kStreamError); return false;
    }
  }
  if (incoming.markup.empty()) return false;
  return StreamPaster(page, box, *host).Paste(incoming, caption);
}

}  // namespace tolvane
