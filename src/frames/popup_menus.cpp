// Which of the main window's context menus an object of the workspace wants.
#include "frames/frame_set.h"
#include "model/object.h"
#include "objects/visual_factory.h"
#include "objects/zone.h"
#include "page/page.h"

namespace tolvane {
namespace {

const char* MenuOfClass(VisualClass c, int kind) {
  switch (c) {
    case VisualClass::Image: return "PopupMenuImmagine";
    case VisualClass::Table: return "PopupMenuTabella";
    case VisualClass::Edit:
    case VisualClass::Memo:
    case VisualClass::RadioButton:
    case VisualClass::CheckBox:
    case VisualClass::ListBox:
    case VisualClass::ComboBox: return "PopupMenuInput";
    case VisualClass::Floating: return "PopupMenuFloating";
    case VisualClass::Button: return "PopupMenuButton";
    // Hidden fields and dynamic lists are form fields; the other placeholders
    // (comments, anchors, blocks) take the simple menu.
    case VisualClass::BelPanel: return kind == shortObj ? "PopupMenuSemplice" : "PopupMenuInput";
    case VisualClass::InizioForm: return "PopupMenuInput";
    case VisualClass::Multimedia:
    case VisualClass::None: break;
  }
  return "PopupMenuSemplice";
}

}  // namespace

std::string TYKACustomFrameSet::PopupMenuFor(const Control* target) const {
  if (!target) return {};
  if (!menuForAll.empty()) return menuForAll;
  if (dynamic_cast<const TMyyZona*>(target)) return "PopupMenuZona";
  if (auto* drag = dynamic_cast<const TDragCustomControl*>(target); drag && drag->Inactive() && !drag->Preview())
    return "PopupMenuSemplice";
  // An object, or a part of one (a table's cell): the object's menu.
  for (const Control* c = target; c; c = c->Parent()) {
    if (dynamic_cast<const TYKApage*>(c)) break;
    if (auto* object = dynamic_cast<const ObjectControl*>(c)) {
      const TYKAoggetto& o = object->BoundObject();
      return MenuOfClass(VisualClassOf(o.Kind(), o.State()), o.Kind());
    }
  }
  // The page itself or its text: the frame's menu.
  TYKAFrame* frame = root_ ? root_->FrameHolding(target) : nullptr;
  return frame && !frame->IsRoot() ? "PopupMenuCorniceFiglia" : "PopupMenuCorniceUnica";
}

}  // namespace tolvane
