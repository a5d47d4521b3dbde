/*
 * Holds the one table of option defaults and looks rows up in it. The rows are constant data whose
 * names and default texts are string literals, so the span and the row pointers handed out stay
 * valid for the whole program. Lookup is a linear scan in table order.
 */
#include "platform/option_defaults.h"

#include <array>

#include "common/ansi.h"

namespace tolvane {

namespace {

using K = OptionKind;
// The element type and the row count are deduced from the rows, so adding a row needs no other
// change. Each text is the default as the option would hold it: a Flag row reads on only for "1",
// and a FlagUnlessZero row such as "Bak" with "1" reads on unless the option holds "0".
constexpr std::array kDefaults{
    OptionDefault{"maxCacheImg", K::Number, "20"},
    OptionDefault{"undoDeep", K::Number, "20"},
    OptionDefault{"PromemSave", K::Flag, "0"},
    OptionDefault{"TimeSave", K::Number, "5"},
    OptionDefault{"Virgolette", K::Flag, "0"},
    OptionDefault{"Alt", K::Flag, "0"},
    OptionDefault{"Bak", K::FlagUnlessZero, "1"},
    OptionDefault{"BordoSx", K::Flag, "0"},
    OptionDefault{"CercaTop", K::Flag, "0"},
    OptionDefault{"Cursors", K::Number, "0"},
    OptionDefault{"SpellDisable", K::Flag, "0"},
    OptionDefault{"SpellPath", K::Text, ""},
    OptionDefault{"AtStartBlank", K::Flag, "0"},
    OptionDefault{"LastFile", K::Text, ""},
    OptionDefault{"NuovoDa", K::Flag, "0"},
    OptionDefault{"TipOfTheDay", K::Flag, "0"},
    OptionDefault{"AutoHideTip", K::Flag, "0"},
    OptionDefault{"TipPassed", K::Text, ""},
    OptionDefault{"demoShown", K::Flag, "0"},
    OptionDefault{"TryRun", K::Flag, "0"},
    OptionDefault{"NotSaveTool", K::FlagUnlessZero, "1"},
    OptionDefault{"WRemark", K::Number, "200"},
    OptionDefault{"DefaultLib", K::Text, ""},
    OptionDefault{"skinf", K::Text, ""},
    OptionDefault{"FolderMonitor", K::Flag, "0"},
    OptionDefault{"SuppressDrive", K::FlagUnlessZero, "1"},
    OptionDefault{"wizOk", K::Flag, "0"},
    OptionDefault{"email1", K::Text, ""},
    OptionDefault{"smtp1", K::Text, ""},
    OptionDefault{"ExpDir", K::Text, ""},
    OptionDefault{"HcpPath", K::Text, ""},
    OptionDefault{"impHTML", K::Flag, "0"},
    OptionDefault{"firsttimebutton", K::Text, ""},
    OptionDefault{"LinkFromDisk", K::Text, ""},
    OptionDefault{"LinkFromAI", K::Text, ""},
    OptionDefault{"LinkFromH", K::Text, ""},
    OptionDefault{"previewframes", K::Flag, "0"},
    OptionDefault{"ImageFromDisk", K::Text, ""},
    OptionDefault{"ImageFromAI", K::Text, ""},
    OptionDefault{"lastpathimg", K::Text, ""},
    OptionDefault{"MMAnte", K::Flag, "0"},
    OptionDefault{"propCornH", K::Number, "64"},
    OptionDefault{"WordCountNumbers", K::Flag, "0"},
    OptionDefault{"WordCountSpaces", K::Flag, "0"},
};

}  // namespace

std::span<const OptionDefault> OptionDefaults() { return kDefaults; }

// Names are compared without case, so "bak" and "BAK" both find the "Bak" row. If two rows had the
// same name ignoring case, the earlier one would always win.
const OptionDefault* FindOptionDefault(std::string_view name) {
  for (const auto& row : kDefaults)
    if (AnsiSameText(row.name, name)) return &row;
  return nullptr;
}

}  // namespace tolvane
