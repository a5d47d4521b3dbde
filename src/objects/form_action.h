// What a click on a form button does: finds the button's form among the
// objects of its page, puts its fields back or clears them, and in preview
// sends their data to where the form start says (an address, a mail, a file).
#pragma once

#include <vector>

#include "objects/form_data.h"

namespace tolvane {

class ObjectControl;
class TMyyVisual;
class TYKApage;
struct ObjectServices;

// The objects of a page in text order: those placed freely on the page
// first (their tags lead its text), then those of its text, as they come.
std::vector<ObjectControl*> ObjectsInTextOrder(TYKApage& page);
// The objects of the form `member` belongs to, in text order, its form
// start first; empty when no form start comes before it.
std::vector<ObjectControl*> FormOf(TYKApage& page, const ObjectControl& member);
// What a form sends when `button` submits it: its fields in order, then the button.
std::vector<FormEntry> FormEntries(const std::vector<ObjectControl*>& form, const ObjectControl& button);

// A click on `button` (a form button's control).
void RunFormAction(TMyyVisual& button, ObjectServices& services);

inline constexpr const char* kCannotSendForm =
    "Impossible de démarrer votre client de courrier électronique ou votre navigateur.";

}  // namespace tolvane
