// The insert-picture dialog: the document's pictures to choose from (one or
// several), picture files added from the disk, and whether the pictures are
// placed freely on the page. The engine adds the files and inserts the
// pictures; the form only shows the choices.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "objects/object_choices.h"

class QCheckBox;
class QListWidget;

namespace tolvane {

class TYKAset;

class TFimmagini : public QDialog {
 public:
  // `doc` supplies the thumbnails of the pictures offered.
  TFimmagini(const TYKAset& doc, const std::vector<ObjectChoice>& pictures, QWidget* parent = nullptr);
  void SetFloating(bool floating);

  // "Ajouter des fichiers...": the pictures made of the files chosen on
  // disk (already in the document), shown and selected; none when cancelled.
  std::function<std::vector<ObjectChoice>()> onAddFiles;

  // The chosen pictures' ids, in list order.
  std::vector<int32_t> Chosen() const;
  bool Floating() const;

 private:
  void AddChoice(const ObjectChoice& c, bool select);
  void AddFiles();

  const TYKAset& doc_;
  QListWidget* pictures_;
  QCheckBox* floating_;
};

}  // namespace tolvane
