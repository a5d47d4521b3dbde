// The folders and files the main window finds beside the program, under the
// data folder it was started with.
#pragma once

#include <string>

namespace tolvane {

class SettingsStore;

class DataFolders {
 public:
  // `userFolder` holds what the program writes itself (saved frame layouts,
  // the prototype library); the data folder beside an installed program is
  // not the user's to write. Empty: the data folder.
  explicit DataFolders(std::string dataFolder, std::string userFolder = {})
      : root_(std::move(dataFolder)), user_(userFolder.empty() ? root_ : std::move(userFolder)) {}
  const std::string& Root() const { return root_; }
  const std::string& UserRoot() const { return user_; }
  // "es_yka": the examples and the help hypertext.
  std::string Examples() const;
  // "Templates" and "HypTemplates": where models are kept; when missing beside
  // the program, the one of the folder three levels up.
  std::string Templates() const { return ModelsFolder("Templates"); }
  std::string HypTemplates() const { return ModelsFolder("HypTemplates"); }
  // "FrameModele": saved frame layouts, in the user's folder.
  std::string FrameModels() const;
  // The prototype library: the option "DefaultLib" when it names a ".cus"
  // file, else "default.cus" in "Custom" of the user's folder.
  std::string PrototypeLibrary(const SettingsStore& settings) const;

 private:
  std::string ModelsFolder(const std::string& name) const;
  std::string root_;
  std::string user_;
};

// True when `path` lies in `folder` or below it, comparing without case.
bool InFolderIgnoringCase(const std::string& path, const std::string& folder);

}  // namespace tolvane
