// An independent frame (inputStat of type 18): another page of the document
// shown inside this one. Its content is a read-only workspace the host makes
// (ObjectServices::makeNestedWorkspace); without one, the frame is drawn as a
// bordered area with the title of the page it shows.
#pragma once

#include <string>

#include "objects/visual.h"

namespace tolvane {

class TMyyFloating : public TMyyVisual {
 public:
  // The title band of the stand-in.
  static constexpr int kTitleHeight = 18;

  TMyyFloating(TYKAoggetto& object, TYKApage& page, ObjectServices& services);

  // The nested workspace shown inside; null when the frame is drawn as a stand-in.
  Control* NestedWorkspace() const { return nested_; }
  // The title of the page the frame shows; empty when it names none.
  std::string ShownPageTitle() const;

  // Asks the host for the nested workspace again, then refreshes.
  void Build() override;
  void Refresh() override;
  // Pixels, or percent of the available width and of the page area's height.
  void Layout(int availableWidth) override;
  void FitToWidth(int available) override;
  // The nested workspace follows the page into and out of preview.
  void SetPreview(bool preview) override;
  std::string UndoCaption() const override { return "Modifier un cadre indépendante"; }

 protected:
  void Paint(Canvas& canvas) override;
  void BoundsChanged() override;
  std::string ResizeUndoCaption() const override { return "Modifier la taille d'un cadre indépendante"; }
  // Stores the new size, in percent when the frame is kept in percent.
  void EndResize() override;

 private:
  bool InTableCell() const;
  void PlaceNested();

  Control* nested_ = nullptr;  // owned
};

}  // namespace tolvane
