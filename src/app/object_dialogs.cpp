// The property dialog of an object, by its kind: a double click on the
// object or its menu's properties command opens it in edit mode.
#include "app/editor.h"
#include "model/kinds.h"
#include "model/object.h"
#include "page/object_control.h"
#include "shell/main_shell.h"

namespace tolvane {

void ShowObjectProperties(Editor& e, TYKAoggetto& object) {
  if (!e.Shell().EditMode()) return;
  switch (object.Kind()) {
    case tabellaHtml: ShowTableProperties(e, object); break;
    default: break;
  }
}

void WireObjectDialogs(Editor& e) {
  // The properties commands of the object menus and toolbars: the current
  // object's dialog (a part of an object, a picture's click zone, counts as
  // its object).
  auto current = [&e] {
    for (Control* c = e.Workspace().CurrentObject(); c; c = c->Parent())
      if (auto* o = dynamic_cast<ObjectControl*>(c)) {
        ShowObjectProperties(e, o->BoundObject());
        return;
      }
  };
  for (const char* command : {"ProprietaSempliceClick", "ProprietaBottoniClick", "ProprietaFloatingClick", "ProprietImmag1Click"})
    e.Form().Wire(command, current);
}

}  // namespace tolvane
