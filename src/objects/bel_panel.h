// Placeholders for objects that have no visible form on the page (notes,
// HTML and binary blocks, launch points, anchors, hidden fields, dynamic
// lists, the placeholders inside prototypes) and the form start: an icon
// chosen by the kind, with the object's caption as hint.
#pragma once

#include <string>
#include <string_view>

#include "objects/visual.h"

namespace tolvane {

class TMyyBelPanel : public TMyyVisual {
 public:
  // In preview a placeholder shrinks to this, unless it is an anchor kept visible.
  static constexpr int kCollapsedWidth = 1, kCollapsedHeight = 12;
  // Wider than this, the panel writes its hint beside the icon.
  static constexpr int kTextFromWidth = 36;

  TMyyBelPanel(TYKAoggetto& object, TYKApage& page, ObjectServices& services);

  // The icon of a stored kind and sub-kind; empty for kinds shown without one.
  static std::string_view IconName(int kind, int subKind);
  // The width in editing: anchors as wide as their icon, the prototype's
  // size and reference placeholders 36, its parameters and files 90.
  static int PanelWidth(int kind, int subKind);

  bool IsAnchor() const;
  // Shrunk to a sliver while the page is in preview.
  bool Collapsed() const;
  // What is written beside the icon: the hint after its first ": "; empty
  // when the panel is too narrow to write it.
  std::string SideText() const;

  void Refresh() override;
  void Layout(int availableWidth) override;
  void SetPreview(bool preview) override;
  // An anchor clicked in a read-only page is followed.
  void FollowLink() override;
  CursorShape CursorAt(Point local) const override;
  bool IsOpaque() const override { return false; }

 protected:
  void Paint(Canvas& canvas) override;
  void MouseUp(const MouseEvent& e) override;

 private:
  bool AnchorShownInPreview() const;
};

// The start of a form: a placeholder with the form's icon.
class TMyyInizioForm : public TMyyBelPanel {
 public:
  using TMyyBelPanel::TMyyBelPanel;
};

}  // namespace tolvane
