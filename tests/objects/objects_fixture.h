// A page of a document shown with the visual objects' factory, inside a
// frame set so that undo steps find it again, with pictures whose decoded
// bitmaps are put in the document's picture cache.
#pragma once

#include <memory>
#include <string>

#include "../model/test_support.h"
#include "richtext/markup_writer.h"
#include "model/picture.h"
#include "model/picture_records.h"
#include "objects/image.h"
#include "objects/visual_factory.h"
#include "objects/zone.h"
#include "page/page.h"
#include "platform/clipboard.h"
#include "platform/fakes/fake_text_measurer.h"

namespace tolvane::testing {

inline std::string Tag(int32_t id) {
  std::string out = "<$";
  AppendHex(out, static_cast<uint32_t>(id), 8);
  return out + ">";
}

inline std::string FreeTag(const TYKAoggetto* o) { return "<Z S0 f0 >" + Tag(o->ObjectId()); }

struct ObjectsFixture {
  ObjectsFixture() {
    services.clipboard = &clipboard;
    surface.SetBounds(Rect::Sized(0, 0, 400, 300));
    frames.pages.RegisterControl(&surface);
    d().FrameSets().RegisterControl(&frames);
  }
  TYKAset& d() { return *doc.doc; }

  // A picture resource whose file decodes to a w x h bitmap.
  TYKAoggetto* Resource(const std::string& file, int w, int h, bool transparent = false) {
    TYKAoggetto* r = d().CreateObject(immagine);
    r->SetShortString(picture_rec::kFileName, picture_rec::kFileNameSize, file);
    r->SetContentText("bytes of " + file);
    r->SetI32(picture_rec::kTransparency, transparent ? -1 : -2);
    r->SetI16(picture_rec::kWidth, static_cast<int16_t>(w));
    r->SetI16(picture_rec::kHeight, static_cast<int16_t>(h));
    auto picture = std::make_unique<TYKApicture>();
    picture->width = w;
    picture->height = h;
    picture->bitmap = Bitmap{w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), 0xFF336699u)};
    d().CachePicture(r, std::move(picture));
    return r;
  }
  // A placed picture of `resource`, freely on the page at (left, top) unless inline.
  TYKAoggetto* Placed(TYKAoggetto* resource, bool free = true, int left = 0, int top = 0) {
    TYKAoggetto* p = d().AddImmagineNew(resource);
    PlacedPictureRecord rec(*p);
    if (!resource) rec.SetPictureSlot(-1);
    rec.ClearZones();
    if (free) {
      rec.SetAlignment(kFreePictureAlignment);
      rec.SetPosition(left, false, top, false);
    }
    return p;
  }
  TYKAtesto* Show(const std::string& markup) {
    page = d().CreatePage();
    page->SetCaption("Accueil");  // an untitled page would take its first words
    page->SetContentText(markup + std::string(1, '\0'));
    surface.ShowPage(page);
    return page;
  }
  // The control of the page's n-th free object.
  TMyyImage* Image(size_t n = 0) {
    const auto& free = surface.EmbeddedObjects();
    return n < free.size() ? dynamic_cast<TMyyImage*>(free[n]) : nullptr;
  }
  // The first picture in the page's text.
  TMyyImage* InlineImage() {
    for (int i = 0; i < surface.ControlIndex().Count(); ++i)
      if (auto* c = dynamic_cast<TMyyImage*>(surface.ControlIndex().ControlAt(i)); c && !c->Free()) return c;
    return nullptr;
  }
  // The record of the working copy a control shows.
  static PlacedPictureView View(const TMyyImage& c) { return PlacedPictureView(c.BoundObject()); }
  static Point Root(const Control& c, Point local) { return c.ToRoot(local); }
  // Press, move and release the left button through the page, as the host widget would.
  void Drag(Point from, Point to) {
    surface.SendMouseDown(from);
    surface.SendMouseMove(to);
    surface.SendMouseUp(to);
  }
  void Click(Point at) {
    surface.SendMouseDown(at);
    surface.SendMouseUp(at);
  }
  std::vector<std::string> UndoCaptions() { return d().UndoList().UndoCaptions(); }

  DocFixture doc;
  FakeTextMeasurer measurer;
  MemoryClipboard clipboard;
  ObjectServices services;
  VisualFactory factory{services};
  TYKApage surface{*doc.doc, factory, measurer};
  struct FrameSet : Control, ControlIndexOwner {
    TYKAundoIndiciList pages;
    TYKAundoIndiciList& ControlIndex() override { return pages; }
  } frames;
  TYKAtesto* page = nullptr;
};

}  // namespace tolvane::testing
