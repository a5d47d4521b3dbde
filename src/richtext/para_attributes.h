// The paragraph commands of one text box: alignment, list mark, named style,
// display unit, the six measures and the link values. A command acts on every
// paragraph from the selection start's to the selection end's (the caret's
// when nothing is selected): it records one undo step first, keeps the box
// from painting while it runs and lays the paragraphs out once at the end.
// The queries read the caret's paragraph, for the toolbars and the ruler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/ansi.h"
#include "richtext/formats.h"

namespace tolvane {

class TYKAbox;
class TYKAoggetto;
class TYKAparag;
class TYKAset;

class TYKAParaAttributes {
 public:
  explicit TYKAParaAttributes(TYKAbox& box) : box_(box) {}

  // The screen resolution measures are converted with.
  int pixelsPerInch = 96;

  // ---- commands: false (and nothing done) for a value out of range, a
  // style that does not exist or a box without paragraphs.
  // 0 left, 1 right, 2 centre, 3 justified.
  bool SetAlignment(uint8_t alignment);
  // 0 none, 6 numbered, 10 bullet. Turning a mark on moves the first line
  // 10 mm out into a margin 10 mm wider; turning it off (even where there
  // was none) folds the first-line indent into the left margin.
  bool SetListMark(uint8_t mark);
  // The style named `name` (in the document's character set, ignoring
  // case). A paragraph that already has it loses every character change;
  // the others take it as their style. Either way the paragraph keeps no
  // value of its own.
  bool SetStyle(std::string_view name);
  // 0-5 (TUnitOfMeasure); no undo step, nothing moves.
  bool SetUnit(uint8_t unit);
  // In each paragraph's own display unit.
  bool SetMeasure(Measure measure, float value);
  bool SetLineHeight(float value) { return SetMeasure(Measure::LineHeight, value); }
  bool SetSpaceBefore(float value) { return SetMeasure(Measure::Before, value); }
  bool SetSpaceAfter(float value) { return SetMeasure(Measure::After, value); }
  bool SetFirstIndent(float value) { return SetMeasure(Measure::Indent, value); }
  bool SetLeftMargin(float value) { return SetMeasure(Measure::Left, value); }
  bool SetRightMargin(float value) { return SetMeasure(Measure::Right, value); }
  bool SetLinkColour(uint32_t colour);
  // Points; -1: the size of the text.
  bool SetLinkSize(int32_t size);
  bool SetLinkStyle(uint8_t style);

  // ---- the caret paragraph (a new style's defaults in a box without text)
  uint8_t Alignment() const;
  uint8_t ListMark() const;
  uint8_t Unit() const;
  // In the paragraph's display unit.
  float MeasureValue(Measure measure) const;
  float LineHeight() const { return MeasureValue(Measure::LineHeight); }
  float SpaceBefore() const { return MeasureValue(Measure::Before); }
  float SpaceAfter() const { return MeasureValue(Measure::After); }
  float FirstIndent() const { return MeasureValue(Measure::Indent); }
  float LeftMargin() const { return MeasureValue(Measure::Left); }
  float RightMargin() const { return MeasureValue(Measure::Right); }
  uint32_t LinkColour() const;
  int32_t LinkSize() const;
  uint8_t LinkStyle() const;
  // The caption of the paragraph's style; empty without one.
  AnsiString StyleName() const;

  // The other box's caret paragraph applied here command by command
  // (alignment, list mark, unit, line height, first-line indent, left,
  // right, before, after, link colour, size and style), each its own undo step.
  void Assign(const TYKAParaAttributes& other);

  // A new paragraph style in `doc` made from the caret paragraph; the caller
  // names it. Null without a paragraph or when the document has no room.
  TYKAoggetto* CreateStyle(TYKAset& doc) const;

 private:
  // The paragraph format at the caret, or null in an empty box.
  const TYKAParaStyle* CaretFormat() const;
  template <class Change>
  bool Apply(const std::string& caption, Change change);

  TYKAbox& box_;
};

}  // namespace tolvane
