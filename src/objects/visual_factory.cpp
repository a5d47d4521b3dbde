/*
 * Maps a stored object's kind and its sub-kind to a control class, and builds that control for the
 * page. VisualClassOf makes the choice. CreateVisual builds the matching control with the shared
 * services, gives it the page's preview state and its object, then lays it out. A pair that maps
 * to None yields null. The text kind is refused with an error message before any lookup.
 */
#include "objects/visual_factory.h"

#include "model/document.h"
#include "model/object.h"
#include "objects/bel_panel.h"
#include "objects/checked_control.h"
#include "objects/floating.h"
#include "objects/form_button.h"
#include "objects/form_lists.h"
#include "objects/form_text_fields.h"
#include "objects/image.h"
#include "objects/multimedia.h"
#include "objects/table.h"
#include "page/page.h"
#include "platform/messages.h"

namespace tolvane {

VisualClass VisualClassOf(int kind, int sub) {
  using V = VisualClass;
  // Both ends are inclusive: in(10, 15) holds for 10, 11, and so on through 15.
  auto in = [sub](int from, int to) { return sub >= from && sub <= to; };
  switch (kind) {
    case tabellaHtml: return V::Table;
    // For shortObj, only sub-kinds 5, 10 to 15 and 21 to 28 get a panel; any other sub-kind gets
    // None.
    case shortObj: return sub == 5 || in(10, 15) || in(21, 28) ? V::BelPanel : V::None;
    // dbloc falls through and shares the multimedia control.
    case dbloc:
    case multiMedia: return V::Multimedia;
    case immagineNew: return V::Image;
    case inputStat:
      switch (sub) {
        case 1: case 2: case 3: return V::Edit;
        case 4: return V::Memo;
        case 5: return V::BelPanel;  // a hidden field
        case 6: return V::RadioButton;
        case 7: return V::CheckBox;
        case 8: return V::ListBox;
        case 9: return V::ComboBox;
        case 18: return V::Floating;
        default: return V::None;
      }
    case inputDin:
      switch (sub) {
        case 2: return V::Memo;
        case 6: return V::ListBox;
        case 7: return V::ComboBox;
        case 11: case 12: return V::BelPanel;
        default: return V::None;
      }
    case bottoneCGI: return V::Button;
    case inizioForm: return V::InizioForm;
    default: return V::None;
  }
}

std::unique_ptr<ObjectControl> VisualFactory::CreateVisual(TYKAoggetto& object, TYKApage& page) {
  // The text kind never gets a control: the page's messages show an error and the caller gets
  // null.
  if (object.Kind() == testoHtml) {
    page.Document().messages().ShowError("Non si deve usare questo!");
    return nullptr;
  }
  std::unique_ptr<TMyyVisual> visual;
  // The object's State() serves as the sub-kind, so one kind can give different controls. For
  // example, inputStat with state 4 gives a Memo, and with state 7 a CheckBox.
  switch (VisualClassOf(object.Kind(), object.State())) {
    case VisualClass::Image: visual = std::make_unique<TMyyImage>(object, page, services_); break;
    case VisualClass::Table: visual = std::make_unique<TMyyTable>(object, page, services_); break;
    case VisualClass::Edit: visual = std::make_unique<TMyyEdit>(object, page, services_); break;
    case VisualClass::Memo: visual = std::make_unique<TMyyMemo>(object, page, services_); break;
    case VisualClass::ListBox: visual = std::make_unique<TMyyListBox>(object, page, services_); break;
    case VisualClass::ComboBox: visual = std::make_unique<TMyyComboBox>(object, page, services_); break;
    case VisualClass::CheckBox: visual = std::make_unique<TMyyCheckBox>(object, page, services_); break;
    case VisualClass::RadioButton: visual = std::make_unique<TMyyRadioButton>(object, page, services_); break;
    case VisualClass::Button: visual = std::make_unique<TMyyButton>(object, page, services_); break;
    case VisualClass::BelPanel: visual = std::make_unique<TMyyBelPanel>(object, page, services_); break;
    case VisualClass::InizioForm: visual = std::make_unique<TMyyInizioForm>(object, page, services_); break;
    case VisualClass::Multimedia: visual = std::make_unique<TMyyMultimedia>(object, page, services_); break;
    case VisualClass::Floating: visual = std::make_unique<TMyyFloating>(object, page, services_); break;
    default: break;
  }
  // Every other kind: the page's placeholder until its control is written.
  if (!visual) return nullptr;
  // Preview state and stored object are handed over before the first Layout(0) call, in this
  // order.
  visual->SetPreview(page.Preview());
  visual->SetStoredObject(object);
  visual->Layout(0);
  // Ownership passes to the caller as the base ObjectControl.
  return visual;
}

}  // namespace tolvane
