// What the publishing window lists besides the publisher's own state: the
// names of the stored server configurations and the files of a local folder
// on the transfer page.
#pragma once

#include <string>
#include <vector>

namespace tolvane {

class SettingsStore;

// One name per stored configuration, in order (at least configuration 0); a
// configuration without a name shows its number.
std::vector<std::string> ConfigurationNames(const SettingsStore& store);

// The files of `folder` (names in UTF-8, sorted), or only the hypertext
// documents (".yka", in any case). Empty when the folder cannot be read.
std::vector<std::string> LocalTransferFiles(const std::string& folder, bool onlyHypertexts);

}  // namespace tolvane
