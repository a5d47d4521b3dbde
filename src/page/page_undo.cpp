#include "page/page_undo.h"

#include "model/document.h"
#include "page/page.h"

namespace tolvane {

PageObjectsBackup::PageObjectsBackup(TYKAset& doc, TYKApage& page, std::vector<int> path, std::string caption)
    : TYKAbackup(std::move(caption)), doc_(doc) {
  path_ = std::move(path);
  for (ObjectControl* c : page.EmbeddedObjects()) order_.push_back(c->IndexNumber());
  page.modified = true;
}

std::unique_ptr<TYKAbackup> PageObjectsBackup::Restore(RestoreResult& result) {
  auto* page = dynamic_cast<TYKApage*>(ResolveTarget(doc_.FrameSets(), doc_.messages()));
  if (!page) return nullptr;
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
  auto reverse = std::make_unique<ObjectBackup>(doc_, *page, *control, path_, Caption());
  ByteReader in(snapshot_);
  if (!control->BoundObject().LoadFromTransfer(in)) return nullptr;
  control->StoredObjectRestored(selectedPart_);
  result.applied = true;
  result.focus = control;
  return reverse;
}

}  // namespace tolvane
