// What an editable text box needs from the page and the workspace around it:
// undo steps, the objects its text holds, the options that shape typing and
// what it tells them. The rich-text engine sits below the page, so it sees
// them only through this. Without a host a box still edits; nothing is
// recorded and nobody is told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "richtext/text_point.h"

namespace tolvane {

class MarkupObject;
class TYKAbox;
class TYKAoggetto;
struct TextSnapshot;

class TextBoxHost {
 public:
  virtual ~TextBoxHost() = default;

  // ---- undo: the box has taken the snapshot of what is about to change;
  // the host files it as one step of the document's undo list.
  virtual void RecordTextUndo(TYKAbox& box, TextSnapshot snapshot, const std::string& caption) = 0;

  // ---- embedded objects
  // Objects whose characters were deleted: their controls go and their
  // stored objects are freed (an undo step brings them back).
  virtual void ObjectsRemoved(TYKAbox& /*box*/, const std::vector<MarkupObject*>& /*objects*/) {}
  // The object as the text should hold it: its control made on the page (a
  // working copy), or null when it cannot be shown.
  virtual MarkupObject* PlaceObject(TYKAbox& /*box*/, TYKAoggetto& /*object*/, bool /*takeFocus*/) { return nullptr; }
  // The link value `link` (a link object) has in the box's page; -1 for none.
  virtual int32_t LinkValueOf(TYKAbox& /*box*/, TYKAoggetto* /*link*/) { return -1; }

  // ---- options
  // Typed quotes become typographic ones.
  virtual bool AutoQuotes() const { return false; }
  // The workspace wraps a foreign editor: only plain text crosses the clipboard.
  virtual bool WrapperMode() const { return false; }

  // ---- what the box tells
  // The text changed (after an operation, once).
  virtual void TextChanged(TYKAbox& /*box*/) {}
  // The format at the caret or of a paragraph changed (toolbars follow).
  virtual void FormatChanged(TYKAbox& /*box*/) {}
  // The caret moved or the selection changed (toolbars and the ruler follow).
  virtual void SelectionChanged(TYKAbox& /*box*/) {}

  // ---- input
  // A link followed (F2, a click in a preview box): its value in the page.
  virtual void FollowLink(TYKAbox& /*box*/, int32_t /*link*/) {}
  // What the pointer resting over link `link` shows: where it leads.
  virtual std::string LinkHint(TYKAbox& /*box*/, int32_t /*link*/) { return {}; }
  // A preview box was clicked (not on a link).
  virtual void Clicked(TYKAbox& /*box*/) {}
  // The menu for the point of the box: the box's own, a link's, or the
  // one for text that cannot be edited here.
  enum class Menu { Text, Link, SpecialLink, Inactive, Spelling };
  virtual void ContextMenu(TYKAbox& /*box*/, Point /*at*/, Menu /*menu*/, int32_t /*link*/) {}
  // The box's selected text dragged to `at` (outside the selection) and
  // dropped: moved there, or copied with `copy`. False when it was not.
  virtual bool DropText(TYKAbox& /*box*/, TextPoint /*at*/, bool /*copy*/) { return false; }
  // The same into another box of the page (a table's cell, the page's text).
  virtual bool DropTextInto(TYKAbox& /*source*/, TYKAbox& /*target*/, TextPoint /*at*/, bool /*copy*/) { return false; }
  // A drop with the right button: the user chooses between moving and copying.
  enum class DropChoice { Move, Copy, Cancel };
  virtual DropChoice AskDropChoice(TYKAbox& /*box*/) { return DropChoice::Move; }
  // A caret tick of a box that lost the focus: true when the host gave the
  // focus back to it (nothing else in the window wanted the keyboard).
  virtual bool RetakeFocus(TYKAbox& /*box*/) { return false; }
};

}  // namespace tolvane
