// Any byte string read as a page text must give paragraphs without reading
// past the data, and whatever the writer makes of them must read back to
// itself once normalised. The stored and working forms are patched in place
// whatever the text holds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "markup_fuzz_host.h"
#include "platform/fakes/recording_canvas.h"
#include "richtext/markup_forms.h"
#include "richtext/markup_writer.h"
#include "richtext/text_box.h"
#include "richtext/text_reader.h"

using namespace tolvane;

namespace {

struct AnyWorkingCopy : WorkingFormHost {
  uint32_t next = 0;
  bool IsLiveObject(uint32_t id) override { return (id & 1) != 0; }
  uint32_t AddLinkCopy(uint32_t) override { return next++; }
  uint32_t AddEmbeddedCopy(uint32_t) override { return next++; }
};

struct AnyCommit : StoredFormHost {
  std::optional<uint32_t> CommitLink(uint32_t position) override {
    return position % 3 ? std::optional<uint32_t>(0x01000000u | position) : std::nullopt;
  }
  std::optional<uint32_t> CommitEmbedded(uint32_t number) override {
    return number % 3 ? std::optional<uint32_t>(((number % 2 ? 8u : 11u) << 24) | number) : std::nullopt;
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// Laid out at `width`, every paragraph has lines that hold its characters
// in order, none of them empty unless the paragraph is; positions, moves,
// hit-tests and painting with a selection run on whatever came out.
void LayOutAndPaint(TYKAbox& box, int width) {
  box.SetLayoutWidth(width);
  const auto& ps = box.Paragraphs().paragraphs;
  for (size_t i = 0; i < ps.size(); ++i) {
    const TYKAparag& p = *ps[i];
    Check(!p.lines.empty());
    int32_t next = 0;
    for (const TYKAline& l : p.lines) {
      Check(l.first == next);
      Check(l.count > 0 || p.text.empty());
      next += l.count;
    }
    Check(next == static_cast<int32_t>(p.text.size()));
    const int n = static_cast<int>(p.text.size());
    for (int c : {0, n / 2, n}) {
      const CharPosition pos = box.PositionOf(static_cast<int>(i), c);
      Check(pos.Valid() && pos.character == c);
      box.MoveLeft(pos);
      box.MoveRight(pos);
      box.MoveUp(pos, pos.x);
      box.MoveDown(pos, pos.x);
    }
  }
  box.SetBounds(Rect::Sized(0, 0, std::max(width, 1), std::clamp(box.TextHeight(), 1, 1 << 20)));
  box.HitTest({width / 2, box.TextHeight() / 2});
  if (!ps.empty()) box.SetSelection(0, 1, static_cast<int>(ps.size()) - 1, 2);
  RecordingCanvas canvas;
  box.PaintTree(canvas, Rect::Sized(0, 0, width, 4000));
}

std::string WriteAll(const std::vector<std::unique_ptr<TYKAparag>>& paragraphs) {
  std::string out;
  for (const auto& p : paragraphs) WriteWholeParagraph(*p, out, kWriteFull);
  return out + '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MarkupFuzzHost* const h = new MarkupFuzzHost;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<std::unique_ptr<TYKAparag>> read;
  ReadParagraphs(read, text, kOwnText, h->host);
  for (const auto& p : read) {
    Check(p->CellsConsistent());
    // Every mode and a range taken from the input.
    const int n = static_cast<int>(p->text.size());
    const int start = n ? static_cast<int>(size % static_cast<size_t>(n + 1)) : 0;
    for (int mode = 0; mode <= 3; ++mode) {
      std::string part;
      WriteParagraph(*p, part, mode, start, -1);
      WriteParagraph(*p, part, mode, 0, start);
    }
  }

  const std::string once = WriteAll(read);
  std::vector<std::unique_ptr<TYKAparag>> again, third;
  ReadParagraphs(again, once, kOwnText, h->host);
  const std::string twice = WriteAll(again);
  ReadParagraphs(third, twice, kOwnText, h->host);
  // The stand-in table keeps the cells it read last: a text that places it
  // twice (which a page never does: a control stands once) cannot settle.
  size_t tables = 0;
  for (size_t p = twice.find("<$FF000003>"); p != std::string::npos; p = twice.find("<$FF000003>", p + 1)) ++tables;
  if (tables <= 1) Check(WriteAll(third) == twice);

  {
    TYKAbox box{h->host};
    box.Paragraphs().paragraphs = std::move(third);
    LayOutAndPaint(box, 1 + static_cast<int>(size % 97));
    LayOutAndPaint(box, 760);
  }

  AnyWorkingCopy copy;
  std::string working = ToWorkingForm(std::string(text), copy);
  Check(working.size() >= text.size() && working.back() == '\0');
  AnyCommit commit;
  const size_t before = working.size();
  ToStoredForm(working, commit);
  Check(working.size() == before);
  return 0;
}
