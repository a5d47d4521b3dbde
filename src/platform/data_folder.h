// Where the files beside the program are (the page script, the search page,
// examples, models, the prototype library): $TOLVANE_DATA, else "data" beside
// the executable, else "../share/tolvane" from it (an installed program),
// else the folder the build was made with.
#pragma once

#include <string>

namespace tolvane {

std::string ProgramDataFolder(const std::string& builtIn);

}  // namespace tolvane
