// Commands of features this program does not have yet (printing, importing
// pages, spelling, plug-ins and external editors): they keep their place in
// the menus and toolbars, disabled, and their tooltip says why. A command
// wired by the time this runs is left alone.
#include "app/editor.h"

namespace tolvane {
namespace {

struct Unavailable {
  const char* handlerOrMenu;
  const char* why;
};

constexpr const char* kPrinting = "L'impression n'est pas encore disponible dans cette version de Tolvane.";
constexpr const char* kImport =
    "L'importation de pages HTML et RTF n'est pas encore disponible dans cette version de Tolvane.";
constexpr const char* kSpelling =
    "La vérification orthographique n'est pas encore disponible dans cette version de Tolvane.";
constexpr const char* kPlugins =
    "Les plug-ins et les éditeurs externes ne sont pas encore disponibles dans cette version de Tolvane.";

constexpr Unavailable kUnavailable[] = {
    {"Impostastampante1Click", kPrinting},
    {"Impostamargini1Click", kPrinting},
    {"FilePrint", kPrinting},
    {"Stampatutte1Click", kPrinting},
    {"Importa1Click", kImport},
    {"Controlloortografia1Click", kSpelling},
    {"Controlloortografiatolvanetesto1Click", kSpelling},
    {"IgnoraTuttoClick", kSpelling},
    {"AggiungiParolaClick", kSpelling},
    {"EditaImgClick", kPlugins},
    {"PluginImg1", kPlugins},
    {"PluginText1", kPlugins},
    {"PluginObj1", kPlugins},
    {"Pluginlink1", kPlugins},
};

}  // namespace

void WireUnavailableCommands(Editor& e) {
  TMainForm& form = e.Form();
  for (const Unavailable& u : kUnavailable)
    if (!form.IsWired(u.handlerOrMenu)) form.MarkUnavailable(u.handlerOrMenu, u.why);
}

}  // namespace tolvane
