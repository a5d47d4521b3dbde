// The character commands of one text box: typing, splitting and joining
// paragraphs, deleting, inserting objects, character formats on the
// selection and links. Every change records one undo step before it (through
// the box's host) and lays out only the paragraphs it touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/formats.h"
#include "richtext/text_box.h"

namespace tolvane {

class TYKAoggetto;

// A format command's value: one of the five character values.
enum class CharValue : uint8_t { Colour, Face, Size, Style, Position };

class TYKATextAttributes {
 public:
  explicit TYKATextAttributes(TYKAbox& box) : box_(box) {}

  // ---- the format in force
  // Before character `character` of paragraph `paragraph`: the nearest cell
  // at or before it with a font change, else the paragraph's own format.
  TMyFont FormatAt(TextPoint at) const;
  int32_t LinkAt(TextPoint at) const;
  // What a character typed at `at` looks like: the format of the character
  // before it, or the paragraph's own format at its start.
  TMyFont FormatBefore(TextPoint at) const;
  // The format at the caret (before it) or at the selection's start, as the
  // toolbars show it; pending values included.
  const TMyFont& CurrentFont();

  // ---- text
  // Typing: one character at the caret (an undo step starts a sequence).
  void InsertCharacter(unsigned char c);
  // Enter: the paragraph is split at the caret.
  void SplitParagraph();
  // The selection deleted; false (and a message) without one.
  bool DeleteSelection();
  // The Delete key: the selection, or the character after the caret (at a
  // paragraph's end: the next paragraph joins it).
  void DeleteForward();
  // Backspace: one character left, then as Delete; at the very start of the
  // own text the character after the caret.
  void DeleteBackward();
  // Paragraph `p` and the one after it become one (the first's format).
  void JoinParagraphs(int p);
  // An object at the caret (a table on a paragraph of its own).
  bool InsertObject(TYKAoggetto& object, bool takeFocus);
  // Paragraphs in markup (tables with their cells inline) pasted at the
  // caret: the selection goes, the caret's paragraph is split, and the first
  // and last pasted paragraphs join its two halves unless a table stands at
  // the seam. `remap` maps the ids of another text; an empty caption records
  // no step. The caret ends after the pasted text.
  bool PasteParagraphs(std::string_view markup, const PasteRemap* remap, const std::string& caption);
  // The selection (within one paragraph) replaced by `text`, which becomes the selection.
  bool ReplaceSelection(std::string_view text);

  // ---- character formats: on the selection, or pending for the next typed character
  void ApplyColour(uint32_t colour);
  void ApplyFace(std::string_view face);
  void ApplySize(int32_t size);
  void ApplyStyle(uint8_t style);
  // Adds the bits `add` and removes `remove`.
  void ChangeStyle(uint8_t add, uint8_t remove);
  void ApplyPosition(uint8_t position);
  // Every character of the selection gets the link (null: no link).
  bool ApplyLink(TYKAoggetto* link);

  // ---- sequences: typed characters and deletions join one undo step until
  // the caret moves, a click or any other command ends them.
  void EndSequences();
  void ClearPending();
  bool Typing() const { return typing_; }
  bool Deleting() const { return deleting_; }
  bool HasPending() const { return pendingFlags_ != 0; }

 private:
  struct Applied;  // one format command
  void ApplyFormat(const Applied& command);
  // A format change for `font` added to the paragraph's list; its index.
  static int32_t AddFont(TYKAparag& p, const TMyFont& font);
  // Paragraphs first..last measured again from their markup and laid out.
  void Remeasure(int first, int last);
  // Whether the typed character at `index` (and the one after it, whose
  // kerning pair changed) takes its width from the looks the paragraph has;
  // false when it is not plain and the paragraph must be read again.
  static bool TypedIsPlain(const TYKAparag& p, size_t index);
  // One undo step for paragraphs first..last; a sequence remembers its range.
  void Record(int first, int last, const std::string& caption, bool deletion = false);
  bool DeleteSelectionNow();
  void DeleteRange(TextPoint start, TextPoint end);
  // Characters [from, to) go with their cells; their objects are collected.
  static void RemoveCells(TYKAparag& p, int from, int to, std::vector<MarkupObject*>& removed);
  // The cell at `at` gets a change to `format` unless it shows it already.
  static void KeepFormat(TYKAparag& p, int at, const TMyFont& format);
  // The paragraph split at `at`, nothing recorded, the caret left alone.
  void SplitAt(TextPoint at);
  unsigned char Typographic(unsigned char c, TextPoint at) const;
  // Both ends in the box's own text (not the shared header or footer).
  bool OwnText(TextPoint start, TextPoint end) const;
  // The host hears of a change once, when the outermost command ends.
  void Changed();
  // Held by every command that changes text: the box's paint lock, so the box
  // neither paints nor takes input half-way, and repaints what changed after.
  class Operation {
   public:
    explicit Operation(TYKATextAttributes& t) : t_(t) {
      ++t_.depth_;
      t_.box_.LockPaint();
    }
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

   private:
    TYKATextAttributes& t_;
  };

  TYKAbox& box_;
  TMyFont current_;
  uint32_t pendingColour_ = 0;
  int32_t pendingSize_ = 10;
  AnsiString pendingFace_;
  uint8_t pendingStyle_ = 0, pendingPosition_ = 0;
  uint8_t pendingFlags_ = 0;
  bool typing_ = false, deleting_ = false;
  int recordedFirst_ = -1, recordedLast_ = -1;  // what the running sequence's step holds
  TextPoint typedAt_;                           // where the last typed character left the caret
  int depth_ = 0;                               // commands running, one inside another
  bool changed_ = false;                        // the text changed while they ran
};

}  // namespace tolvane
