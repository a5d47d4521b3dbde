// The undo steps a page records for its objects: the stacking order of its
// free objects, and one object's bytes before a change (a picture resized or
// moved, a click zone added, moved, deleted or restacked), each restored
// through the page's place in its frame set.
#pragma once

#include <vector>

#include "common/bytes.h"
#include "model/undo.h"
#include "richtext/text_box.h"

namespace tolvane {

class ObjectControl;
class TYKApage;
class TYKAset;

class PageObjectsBackup : public TYKAbackup {
 public:
  // `path`: the page's index in its frame set, then the frame set's index
  // in the document's list.
  PageObjectsBackup(TYKAset& doc, TYKApage& page, std::vector<int> path, std::string caption);
  std::unique_ptr<TYKAbackup> Restore(RestoreResult& result) override;

 private:
  TYKAset& doc_;
  std::vector<int> order_;  // control indexes, back to front
};

// An edit of a page's text: the paragraphs it touched as they were. A
// deletion's objects are not freed while the page is shown (their controls
// are only hidden), so putting the text back shows them again.
class TextBackup : public TYKAbackup {
 public:
  // `path`: the box's index in its page, then the page's path as above.
  TextBackup(TYKAset& doc, std::vector<int> path, TextSnapshot snapshot, std::string caption);
  std::unique_ptr<TYKAbackup> Restore(RestoreResult& result) override;

 private:
  TYKAset& doc_;
  TextSnapshot snapshot_;
};

class ObjectBackup : public TYKAbackup {
 public:
  // `path`: the control's index in its page, then the page's path as above.
  ObjectBackup(TYKAset& doc, TYKApage& page, ObjectControl& control, std::vector<int> path, std::string caption);
  std::unique_ptr<TYKAbackup> Restore(RestoreResult& result) override;

 private:
  TYKAset& doc_;
  Bytes snapshot_;         // record and both streams, through the transfer stream
  int selectedPart_ = -1;  // a picture's selected click zone
};

}  // namespace tolvane
