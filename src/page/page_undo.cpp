/*
 * Undo steps for a page's objects and text, each finding its target again through the path stored
 * in `path_`, which is resolved against the document's frame sets. Each constructor records the
 * present state. A page-object or object backup also marks the page modified when it is made.
 * Restore puts the recorded state back, fills `result` with the focus, and returns a new backup of
 * the state it replaced, so the same step can be redone. A target that no longer resolves, or
 * bytes that fail to load, give nullptr and leave `result` untouched.
 */
#include "page/page_undo.h"

#include "model/document.h"
#include "page/page.h"
#include "richtext/text_editing.h"

namespace tolvane {

PageObjectsBackup::PageObjectsBackup(TYKAset& doc, TYKApage& page, std::vector<int> path, std::string caption)
    : TYKAbackup(std::move(caption)), doc_(doc) {
  path_ = std::move(path);
  // Each embedded control's index number, in the order the page lists them; restoring hands this
  // list to SetEmbeddedOrder.
  for (ObjectControl* c : page.EmbeddedObjects()) order_.push_back(c->IndexNumber());
  page.modified = true;
}

TextBackup::TextBackup(TYKAset& doc, std::vector<int> path, TextSnapshot snapshot, std::string caption)
    : TYKAbackup(std::move(caption)), doc_(doc), snapshot_(std::move(snapshot)) {
  path_ = std::move(path);
}

std::unique_ptr<TYKAbackup> TextBackup::Restore(RestoreResult& result) {
  auto* box = dynamic_cast<TYKAbox*>(ResolveTarget(doc_.FrameSets(), doc_.messages()));
  if (!box) return nullptr;
  if (TYKATextAttributes* edit = box->TextAttributes()) edit->EndSequences();
  // RestoreSnapshot gives back the paragraphs it replaced, which become the redo step returned
  // below.
  TextSnapshot forward = box->RestoreSnapshot(snapshot_);
  // The box may sit below other controls, so the first page found walking up the parents is the
  // one marked modified.
  for (Control* c = box->Parent(); c; c = c->Parent())
    if (auto* page = dynamic_cast<TYKApage*>(c)) {
      page->modified = true;
      break;
    }
  result.applied = true;
  result.focus = box;
  return std::make_unique<TextBackup>(doc_, path_, std::move(forward), Caption());
}

std::unique_ptr<TYKAbackup> PageObjectsBackup::Restore(RestoreResult& result) {
  auto* page = dynamic_cast<TYKApage*>(ResolveTarget(doc_.FrameSets(), doc_.messages()));
  if (!page) return nullptr;
  // Built before the order changes, so it records the current order as the redo step; its
  // constructor also marks the page modified.
  auto reverse = std::make_unique<PageObjectsBackup>(doc_, *page, path_, Caption());
  page->SetEmbeddedOrder(order_);
  result.applied = true;
  result.focus = page;
  return reverse;
}

}  // namespace tolvane

namespace tolvane {

ObjectBackup::ObjectBackup(TYKAset& doc, TYKApage& page, ObjectControl& control, std::vector<int> path,
                           std::string caption)
    : TYKAbackup(std::move(caption)), doc_(doc), selectedPart_(control.SelectedPart()) {
  path_ = std::move(path);
  control.BoundObject().SaveToTransfer(snapshot_);
  page.modified = true;
}

std::unique_ptr<TYKAbackup> ObjectBackup::Restore(RestoreResult& result) {
  auto* control = dynamic_cast<ObjectControl*>(ResolveTarget(doc_.FrameSets(), doc_.messages()));
  TYKApage* page = nullptr;  // its parent, or the page above the box that shows it
  for (Control* c = control ? control->Parent() : nullptr; c && !page; c = c->Parent()) page = dynamic_cast<TYKApage*>(c);
  if (!page) return nullptr;
  // Built before the snapshot loads, so the redo step holds the object's present bytes and
  // selected part.
  auto reverse = std::make_unique<ObjectBackup>(doc_, *page, *control, path_, Caption());
  ByteReader in(snapshot_);
  if (!control->BoundObject().LoadFromTransfer(in)) return nullptr;
  // Its kind may have been another (a field's type): then another control shows it.
  if (!control->ShowsKindOf(control->BoundObject())) control = page->RemakeControl(*control);
  else control->StoredObjectRestored(selectedPart_);
  result.applied = true;
  result.focus = control;
  return reverse;
}

}  // namespace tolvane
