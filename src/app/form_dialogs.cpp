// The property dialogs of form objects: a form field, a dynamic field, a
// form button and a form start, opened on the control that shows the object.
#include "app/editor.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/object.h"
#include "objects/form_properties.h"
#include "objects/forms/form_dialogs.h"
#include "objects/object_choices.h"
#include "objects/visual.h"
#include "page/page.h"

namespace tolvane {
namespace {

// The control that shows `object`: the current object (or the object it is
// part of), else the one of the active page.
TMyyVisual* ControlShowing(Editor& e, TYKAoggetto& object) {
  for (Control* c = e.Workspace().CurrentObject(); c; c = c->Parent())
    if (auto* v = dynamic_cast<TMyyVisual*>(c); v && &v->BoundObject() == &object) return v;
  TYKApage* page = e.Workspace().ActivePage();
  return page ? dynamic_cast<TMyyVisual*>(page->ControlOf(object)) : nullptr;
}

std::vector<FormObjectChoice> Choices(const TYKAset& doc, TOggettiHel kind) {
  std::vector<FormObjectChoice> out;
  for (const ObjectChoice& c : ObjectChoices(doc, kind)) out.push_back({c.id, c.name});
  return out;
}

}  // namespace

void ShowFormProperties(Editor& e, TYKAoggetto& object) {
  TMyyVisual* control = ControlShowing(e, object);
  if (!control) return;
  TYKAset& doc = e.Document();
  switch (object.Kind()) {
    case inputStat: {
      if (FormFieldView(object).Type() == FormFieldType::IndependentFrame) return;
      TFmoduli dialog(&e.Form());
      dialog.SetValues(ReadFormFieldProperties(object));
      if (dialog.exec() == QDialog::Accepted) ApplyFormFieldProperties(*control, dialog.Values());
      break;
    }
    case inputDin: {
      TFdin dialog(&e.Form());
      dialog.SetValues(ReadDynamicFieldProperties(object));
      if (dialog.exec() == QDialog::Accepted) ApplyDynamicFieldProperties(*control, dialog.Values());
      break;
    }
    case bottoneCGI: {
      TFbottoni dialog(Choices(doc, immagine), Choices(doc, testoHtml), &e.Form());
      dialog.naturalSize = [&doc](int32_t picture, int& width, int& height) {
        return ButtonPictureSize(doc, picture, width, height);
      };
      dialog.SetValues(ReadButtonProperties(doc, object));
      if (dialog.exec() == QDialog::Accepted) ApplyButtonProperties(*control, dialog.Values());
      break;
    }
    case inizioForm: {
      TFinizioForm dialog(&e.Form());
      dialog.SetValues(ReadFormStartProperties(object));
      if (dialog.exec() == QDialog::Accepted) ApplyFormStartProperties(*control, dialog.Values());
      break;
    }
    default: break;
  }
}

}  // namespace tolvane
