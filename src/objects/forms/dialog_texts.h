// The French texts of the object dialogs. Each dialog is built with its base
// captions (Italian) and names on the form and its parts; its localisation
// text, one per form, puts the French texts in their place when the form is
// made. Texts: CR LF lines in pairs, "*_*<component>_<property>" and a blank
// before the value; list entries as "*_.<component>_items*count", "...*item0".
#pragma once

#include <string_view>

class QWidget;

namespace tolvane {

extern const std::string_view kFmultimediaText;
extern const std::string_view kFFloatText;
extern const std::string_view kFbottoniText;
extern const std::string_view kFmoduliText;
extern const std::string_view kFinizioFormText;
extern const std::string_view kFdinText;
extern const std::string_view kFPropImmText;
extern const std::string_view kFimmaginiText;
extern const std::string_view kFnewTabText;
extern const std::string_view kFtabelleText;
extern const std::string_view kFaggiungiText;

// Applies `text` to `form` as LocaliseForm does, after naming the standard
// OK and Cancel buttons of its button boxes "BOk" and "BCancel", so that the
// text reaches them too.
void LocaliseDialog(QWidget& form, std::string_view text);

}  // namespace tolvane
