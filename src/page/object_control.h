// What the page needs of the controls it creates for its objects, and of the
// factory that makes them. The controls live in the objects layer; each is
// bound to the page's working copy of its object and, placed in the text,
// stands for one character of a size it gives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/drag_control.h"
#include "model/undo.h"
#include "richtext/markup_host.h"

namespace tolvane {

class TYKAoggetto;
class TYKApage;
class TYKAset;

class ObjectControl : public TDragCustomControl, public MarkupObject {
 public:
  explicit ObjectControl(TYKAoggetto& object) : object_(&object) {}
  TYKAoggetto& BoundObject() const { return *object_; }
  // Its place in the page's control index, which object tags name.
  int IndexNumber() const override { return index_; }
  void SetIndexNumber(int index) { index_ = index; }
  // The size the text gives its character.
  int Width() const override { return Control::Width(); }
  int Height() const override { return Control::Height(); }
  int VerticalAlignment() const override;
  int ExtraHeight() const override;

  // A freely placed object takes its place on a page area of this client size.
  virtual void PlaceOnPage(int /*clientWidth*/, int /*clientHeight*/) {}
  // The part of the object that is selected (a picture's click zone), which
  // an undo step brings back selected; -1 for none.
  virtual int SelectedPart() const { return -1; }
  // An undo step has just written the object's bytes back: show them again.
  virtual void StoredObjectRestored(int /*selectedPart*/) {}
  // Whether this control still shows its object as its kind is now (a form
  // field whose type changed needs a control of another class).
  virtual bool ShowsKindOf(const TYKAoggetto& /*object*/) const { return true; }
  // An edit field's text as it shows now (what printing the page shows);
  // none for every other object.
  virtual std::optional<std::string> ShownFieldText() const { return std::nullopt; }
  // The undo step of a change to the object, for objects that keep more
  // than their bytes (a table's cells); null: the page records the bytes.
  virtual std::unique_ptr<TYKAbackup> MakeBackup(TYKAset& /*doc*/, TYKApage& /*page*/, std::vector<int> /*path*/,
                                                 const std::string& /*caption*/) {
    return nullptr;
  }

 private:
  TYKAoggetto* object_;
  int index_ = -1;
};

class ControlFactory {
 public:
  virtual ~ControlFactory() = default;
  // A control for `object`, or null for a kind that has none yet.
  virtual std::unique_ptr<ObjectControl> CreateVisual(TYKAoggetto& object, TYKApage& page) = 0;
};

}  // namespace tolvane
