// A document with pages and frame maps, shown in a workspace on the fake
// platform: recorded messages, fixed-metrics measurer, hand-driven timers.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../model/test_support.h"
#include "common/hex_id.h"
#include "frames/frame_set.h"
#include "model/frame_map.h"
#include "model/record_fields.h"
#include "page/page.h"
#include "platform/fakes/fake_text_measurer.h"
#include "platform/timer_service.h"

namespace tolvane::testing {

inline std::string Tag(int32_t id) { return "<$" + IdToHex(id) + ">"; }

// A control for every object; a kind can be made to fail as a broken page would.
class StandInControl : public ObjectControl {
 public:
  using ObjectControl::ObjectControl;
};

struct StandInFactory : ControlFactory {
  int failingKind = -1;
  std::unique_ptr<ObjectControl> CreateVisual(TYKAoggetto& object, TYKApage&) override {
    if (object.Kind() == failingKind) throw std::runtime_error("no control");
    auto c = std::make_unique<StandInControl>(object);
    c->SetBounds(Rect::Sized(0, 0, 30, 20));
    return c;
  }
};

// One frame of a map to build: its record and its sub-frames.
struct MapFrame {
  FrameRecord record;
  std::vector<MapFrame> children;
};

inline MapFrame Leaf(uint8_t kind, int32_t page, uint8_t sizeKind = 0, int16_t size = 100, const char* name = "") {
  MapFrame f;
  f.record.splitKind = kind;
  f.record.page = page;
  f.record.sizeKind = sizeKind;
  if (sizeKind == 1) f.record.pixels = size;
  else f.record.percent = size;
  f.record.name = name;
  return f;
}

inline MapFrame Split(uint8_t kind, std::vector<MapFrame> children, uint8_t sizeKind = 2) {
  MapFrame f;
  f.record.splitKind = kind;
  f.record.sizeKind = sizeKind;
  f.children = std::move(children);
  return f;
}

struct FramesFixture {
  FramesFixture() { ws.SetSize(800, 600); }
  TYKAset& d() { return *doc.doc; }
  ScriptedMessages& messages() { return doc.fake.messages; }

  TYKAtesto* NewPage(const std::string& title, const std::string& text = "texte") {
    TYKAtesto* p = d().CreatePage();
    p->SetCaption(title);
    p->SetContentText("<Z S0 >" + text + std::string(1, '\0'));
    return p;
  }
  // Stores the map as a frame-map object the page refers to; ids are given in pre-order.
  TYKAoggetto* AttachMap(TYKAtesto* page, const MapFrame& root) {
    Bytes records;
    int32_t next = 100;
    std::function<void(const MapFrame&, int32_t)> write = [&](const MapFrame& f, int32_t parent) {
      FrameRecord r = f.record;
      r.id = next++;
      r.parent = parent;
      r.hasChildren = !f.children.empty();
      r.Write(records);
      for (const auto& c : f.children) write(c, r.id);
    };
    write(root, -1);
    TYKAoggetto* map = d().CreateObject(mappaFrame);
    map->SetContent(records);
    map->SetI32(frame_map_rec::kRecordSize, static_cast<int32_t>(FrameRecord::kSize));
    page->SetI32(page_rec::kFrameSet, map->Slot());
    return map;
  }
  std::vector<TYKAFrame*> Leaves() {
    std::vector<TYKAFrame*> out;
    ws.RootFrame()->ForEachLeaf([&](TYKAFrame& f) { out.push_back(&f); });
    return out;
  }

  DocFixture doc;
  FakeTextMeasurer measurer;
  StandInFactory factory;
  ManualTickSource ticks;
  TNy100Timer timers{ticks};
  TYKACustomFrameSet ws{*doc.doc, factory, measurer, doc.fake.messages, &timers};
};

}  // namespace tolvane::testing
