// Which control shows which stored kind, and the factory the page is given.
// Kinds whose controls are not written yet get the page's placeholder, which
// keeps every byte of them.
#pragma once

#include <cstdint>

#include "objects/visual.h"

namespace tolvane {

enum class VisualClass {
  None,
  Table,
  BelPanel,
  Multimedia,
  Image,
  Edit,
  Memo,
  RadioButton,
  CheckBox,
  ListBox,
  ComboBox,
  Floating,
  Button,
  InizioForm,
};

// The class for a stored kind and its sub-kind (the state byte).
VisualClass VisualClassOf(int kind, int subKind);

class VisualFactory : public ControlFactory {
 public:
  explicit VisualFactory(ObjectServices& services) : services_(services) {}
  std::unique_ptr<ObjectControl> CreateVisual(TYKAoggetto& object, TYKApage& page) override;

 private:
  ObjectServices& services_;
};

}  // namespace tolvane
