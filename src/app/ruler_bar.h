// The ruler above the editing area: a host widget for the engine's ruler,
// kept over the current text box, showing the caret paragraph's indent and
// margins and applying what its markers are dragged to.
#pragma once

#include "controls/ruler.h"
#include "platform/qt/control_host_widget.h"

namespace tolvane {

class Editor;
class TYKAbox;

class RulerBar : public ControlHostWidget {
 public:
  explicit RulerBar(Editor& editor, QWidget* parent = nullptr);
  ~RulerBar() override;

  TNyRuler& Ruler() { return ruler_; }
  // The ruler shows the box's caret paragraph and lies over the box.
  void Follow(TYKAbox* box);

 private:
  // A marker dropped: the selected paragraphs take its value, in the ruler's unit.
  void Apply(void (*change)(TYKAbox& box, const TNyRuler& ruler));

  Editor& editor_;
  TNyRuler ruler_;
};

}  // namespace tolvane
