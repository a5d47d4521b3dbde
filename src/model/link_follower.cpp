/*
 * Carries out the action of a link the user activates. FollowLink dispatches by object kind.
 * FollowObject handles pages, internet addresses and embedded files. FollowSpecLink handles
 * special links by their state: page navigation, window placement, closing windows, keyword
 * search, printing, cart, import and plugins. FollowAddressLink handles tolvane: addresses into
 * this or another document file, and RunProgramLink opens, copies or runs files named by run:,
 * runm:, save:, prog: and dump: addresses. All of them share doc_ for messages, platform and
 * settings, ws_ for display, runner_ for starting programs, and the optional files_ and folders_
 * dialogs; when a dialog is absent, the action that needs it stops.
 */
#include "model/link_follower.h"

#include <filesystem>
#include <sstream>

#include "common/file_names.h"
#include "model/document.h"
#include "model/links.h"
#include "platform/dialogs.h"
#include "platform/process_runner.h"

namespace tolvane {
namespace {

constexpr const char* kMediumKey = "\\SOFTWARE\\Kelmori\\TolvaneRD\\";

// This returns the text after the first colon, or the whole text when there is none: "run:a:b"
// gives "a:b".
std::string AfterPrefix(std::string_view address) {
  size_t colon = address.find(':');
  return std::string(colon == std::string_view::npos ? address : address.substr(colon + 1));
}

// A path counts as absolute when it starts with a slash or backslash, or when its second character
// is a colon, as in a drive letter.
bool IsAbsoluteText(std::string_view p) {
  return !p.empty() && (p[0] == '/' || p[0] == '\\' || (p.size() >= 2 && p[1] == ':'));
}

}  // namespace

// An absolute path is only translated by LocalPath. A relative one is joined to the document's
// folder, so for a document in /d, "img\\a.htm" becomes "/d/img/a.htm".
std::string LinkFollower::DocumentRelative(std::string_view path) const {
  const std::string folder = ExtractFileDir(doc_.YKAFileName());
  if (IsAbsoluteText(path)) return LocalPath(path, folder);
  return JoinPath(folder, LocalPath(path, folder));
}

void LinkFollower::FollowLink(LinkSource source, TYKAoggetto* target) {
  // Nothing happens while the workspace is closing, when no page is shown, for a null target, or
  // for a link from another source.
  if (ws_.Closing() || !ws_.HasPage() || !target || source == LinkSource::Other) return;
  // The workspace stays disabled while the link runs. No case returns early, so it is always
  // re-enabled and AfterLink always runs.
  ws_.SetEnabled(false);
  switch (target->Kind()) {
    case testoHtml:
    case internetLink:
    case zipLink:
    // An anchor of -1 means no anchor to jump to.
    case genLink: FollowObject(*target, -1); break;
    case speclink: FollowSpecLink(*target); break;
    case shortObj: {
      // A numbered link of the published page: its number picks the link in the page's working copy.
      const TYKAtesto* page = ws_.ActivatingPage();
      // Numbered links only act in a read-only workspace and only when they come from a page.
      if (!ws_.ReadOnly() || source != LinkSource::Page || !page) break;
      // A negative value becomes a huge index and fails the bounds check below.
      const auto index = static_cast<size_t>(target->I32(shortobj_rec::kValue));
      if (index < page->workingLinks.size() && page->workingLinks[index] &&
          page->workingLinks[index]->Kind() == speclink)
        FollowSpecLink(*page->workingLinks[index]);
      break;
    }
    default: doc_.messages().ShowInformation("Indéfini ou non supporté."); break;
  }
  ws_.SetEnabled(true);
  ws_.AfterLink();
}

// Pages of this document are shown by slot. A missing anchor is warned about only while editing.
void LinkFollower::FollowObject(TYKAoggetto& object, int32_t anchor) {
  switch (object.Kind()) {
    case testoHtml:
      if (object.Document() != &doc_) return;  // a page of another document: nothing to show here
      ws_.ShowPage(object.Slot());
      if (anchor != -1 && !ws_.GoToAnchor(anchor) && !ws_.ReadOnly())
        doc_.messages().ShowWarning("Ancre introuvable: a" + std::to_string(anchor));
      return;
    case internetLink: {
      const std::string address = AnsiToUtf8(object.ObjectCaption());
      // Addresses are dispatched by prefix, and any other address goes to the runner to be opened
      // as a document.
      if (AnsiStartsWithText(address, "tolvane:")) FollowAddressLink(address);
      else if (AnsiStartsWithText(address, "run:") || AnsiStartsWithText(address, "runm:") ||
               AnsiStartsWithText(address, "prog:") || AnsiStartsWithText(address, "dump:") ||
               AnsiStartsWithText(address, "save:"))
        RunProgramLink(address, &object);
      else runner_.OpenDocument(address);
      return;
    }
    case genLink: ws_.ShowEmbeddedFile(object); return;
    default: return;
  }
}

void LinkFollower::FollowSpecLink(TYKAoggetto& link) {
  MessageBoxes& m = doc_.messages();
  // The frame name takes the rest of the record, from its offset to the record size.
  const std::string name = AnsiToUtf8(
      link.ShortString(speclink_rec::kFrameName, static_cast<size_t>(RecordSize(speclink)) - speclink_rec::kFrameName));
  const int32_t anchor = link.I32(speclink_rec::kAnchor);
  // The state selects the sub-kind of the special link: 1 is a link to a target, and the others
  // are fixed actions.
  switch (link.State()) {
    case 1: {
      // The target is resolved in the activating page, so working-link ids index that page's
      // working links.
      TYKAoggetto* target = ResolveInPage(ws_.ActivatingPage(), doc_, link.I32(speclink_rec::kTarget));
      const uint8_t mode = link.U8(speclink_rec::kWindowMode);
      auto goToAnchor = [&] {
        if (!ws_.GoToAnchor(anchor) && !ws_.ReadOnly())
          m.ShowWarning("Ancre introuvable: a" + std::to_string(anchor));
      };
      // While editing there is no save prompt and no window placement: mode 6 jumps to the anchor
      // in the current page, and any other mode follows the target.
      if (!ws_.ReadOnly()) {
        if (mode == 6) goToAnchor();
        else if (target) FollowObject(*target, anchor);
        return;
      }
      // If the page is modified and the user answers yes, the page is committed and the link is
      // not followed. Answering no follows it without saving.
      if (ws_.PageModified() && m.AskYesNo("Sauvegarder les modifications de la page courante ?") == Answer::Yes) {
        ws_.CommitPage();
        return;
      }
      if (mode == 6) {
        goToAnchor();
        return;
      }
      if (!target) return;
      // Targets that are not pages, and mode 5, are followed as plain links with the anchor.
      // Window placement below only applies to pages.
      if (target->Kind() != testoHtml || mode == 5) {
        FollowObject(*target, anchor);
        return;
      }
      const int32_t slot = target->Slot();
      // Mode 0 replaces the page only from the main workspace, 1 uses the named frame, 2 a named
      // window, 3 an unnamed window, and 4 and 7 a popup, with true for 7. The anchor is not
      // applied in these modes.
      switch (mode) {
        case 0:
          if (ws_.ActivatedInMainWorkspace()) ws_.ReplaceActivatingPage(slot);
          break;
        case 1: ws_.ShowInNamedFrame(name, slot); break;
        case 2: ws_.ShowInSeparateWindow(name, slot); break;
        case 3: ws_.ShowInSeparateWindow("", slot); break;
        case 4:
        case 7: ws_.ShowInPopup(slot, mode == 7); break;
        default: break;
      }
      return;
    }
    case 2:
      // The name "_root" or an anchor of -2 only shows a message; any other name closes that
      // window.
      if (AnsiSameText(name, "_root") || anchor == -2) m.ShowInformation("fenêtre de fermeture : Programme lecteur");
      else ws_.CloseSeparateWindow(name);
      return;
    case 3: ws_.ShowKeywordSearch(); return;
    case 4:
    case 5: {
      const TYKAtesto* page = ws_.ActivatingPage();
      if (!page || page->Document() != &doc_) return;
      // Neighbour returns the same slot when there is no previous or next page, so the current
      // page is shown again.
      ws_.ShowPage(link.State() == 4 ? PreviousPage(doc_, page->Slot()) : NextPage(doc_, page->Slot()));
      return;
    }
    case 6: {
      // Automatic import acts only while editing. If the link's content names a page of this
      // document, that page is shown. Otherwise the content is taken as a file path relative to
      // the document.
      if (ws_.ReadOnly()) return;
      const int32_t resolved = ResolveSpecLink(doc_, link.ObjectId());
      if (resolved != link.ObjectId()) {
        if (TYKAoggetto* page = doc_.FindObject(resolved)) FollowObject(*page, -1);
        return;
      }
      std::string path = DocumentRelative(AnsiToUtf8(ContentText(link)));
      if (!doc_.platform().files.Exists(path)) {
        if (m.AskYesNo("Le lien renvoie au fichier \"" + path +
                       "\", introuvable. Désirez-vous placer un autre nom de fichier ?") != Answer::Yes)
          return;
        // Without a file dialog, or when it is cancelled, the import stops.
        auto chosen = files_ ? files_->OpenFile("Fichiers Html (*.htm;*.html)|*.htm;|All files (*.*)|*.*;")
                             : std::nullopt;
        if (!chosen) return;
        path = *chosen;
      }
      ws_.ImportPageFile(path);
      return;
    }
    case 7: ws_.ShowCart(AnsiToUtf8(ContentText(link)), true); return;
    case 11: ws_.ShowCart("", false); return;
    case 8: ws_.PrintActivatingFrameSet(); return;
    case 9:
      // "_showprint" runs the print command. Any other name prints that frame, and an error is
      // shown when printing fails.
      if (AnsiSameText(name, "_showprint")) ws_.RunPrintCommand();
      else if (!ws_.PrintNamed(name)) m.ShowError("Error: " + name);
      return;
    case 10: ws_.RunPlugin(AnsiToUtf8(ContentText(link))); return;
    default: return;
  }
}

void LinkFollower::FollowAddressLink(std::string_view address) {
  SettingsBackend& settings = doc_.platform().settings;
  FileSystem& fs = doc_.platform().files;
  MessageBoxes& m = doc_.messages();
  // A remembered medium folder that is gone is forgotten, so that it is asked for again.
  if (AnsiFindText(address, "cddrive:") != std::string_view::npos) {
    std::string folder = settings.ReadValue(kMediumKey, "cddrive").value_or("");
    if (!folder.empty() && !fs.IsDirectory(LocalPath(folder, ""))) settings.DeleteValue(kMediumKey, "cddrive");
  }
  // The address is parsed with page -2, which lets ParseTolvaneAddress ask for a medium folder
  // when none is remembered.
  TolvaneAddress a = ParseTolvaneAddress(doc_, address, -2, folders_);
  if (!a.isTolvane) return;
  // An empty path means the address stays in the current document.
  std::string path = a.path.empty() ? std::string() : LocalPath(a.path, ExtractFileDir(doc_.YKAFileName()));
  if (!path.empty() && !fs.Exists(path)) {
    const std::string name = ChangeFileExt(ExtractFileName(path), "");
    // The user is asked for a folder until the file is found there or the dialog is cancelled.
    // Without a folder chooser there is no loop and the warning follows.
    while (folders_) {
      auto folder = folders_->ChooseFolder("Insérez d'abord CD/DVD: " + name);
      if (!folder) break;
      std::string candidate = JoinPath(*folder, ExtractFileName(path));
      if (fs.Exists(candidate)) {
        path = candidate;
        break;
      }
    }
    if (!fs.Exists(path)) {
      m.ShowWarning("Fichier introuvable : " + path);
      return;
    }
  }
  // This branch only runs when another file is named. A file whose base name is "SansTitre" is
  // silently not opened.
  if (!path.empty() && !a.sameDocument && !AnsiSameText(path, doc_.YKAFileName())) {
    if (AnsiSameText(ChangeFileExt(ExtractFileName(path), ""), "SansTitre")) return;
    if (doc_.IsModified()) {
      Answer answer = m.AskYesNoCancel(
          "Je vais charger un nouveau fichier.\rDésirez vous que je sauvegarde celui actuellement ouvert ?");
      // Cancel, or a failed save, keeps the current document open and drops the link.
      if (answer == Answer::Cancel) return;
      // A document that could not be saved is not left for another.
      if (answer == Answer::Yes && !ws_.SaveDocument()) return;
    }
    if (!ws_.OpenDocument(path)) return;
    // Without a page number the address means the cover page of the document just opened.
    if (address.find('|') == std::string_view::npos) a.page = doc_.CoverPage();
  }
  // A page of -2 comes from an address ending in a bare '|': it shows the cover page unless the
  // cover page is already shown.
  if (a.page >= 0) ws_.ShowPage(a.page);
  else if (a.page == -2 && ws_.ShownPage() != doc_.CoverPage()) ws_.ShowPage(doc_.CoverPage());
}

// Text starting with a backslash is a settings path, anything else a file relative to the
// document. For example, "\\A\\B\\exe" reads value "exe" of key "\\A\\B", and a missing value
// gives an empty string.
std::string LinkFollower::ProgramPath(std::string_view text) {
  if (!text.empty() && text[0] == '\\') {
    // A settings path: the key, then the value name after the last backslash.
    const size_t last = text.find_last_of('\\');
    const std::string key(text.substr(0, last)), value(text.substr(last + 1));
    return doc_.platform().settings.ReadValue(key, value).value_or("");
  }
  return DocumentRelative(text);
}

void LinkFollower::RunProgramLink(std::string_view address, const TYKAoggetto* object) {
  MessageBoxes& m = doc_.messages();
  FileSystem& fs = doc_.platform().files;
  SettingsBackend& settings = doc_.platform().settings;
  const bool run = AnsiStartsWithText(address, "run:"), runm = AnsiStartsWithText(address, "runm:"),
             save = AnsiStartsWithText(address, "save:"), prog = AnsiStartsWithText(address, "prog:"),
             dump = AnsiStartsWithText(address, "dump:");
  // The run:, runm: and save: prefixes all name a file. Any cddrive: part is resolved first, after
  // a remembered folder that no longer exists has been forgotten.
  if (run || runm || save) {
    std::string text = AfterPrefix(address);
    if (AnsiFindText(text, "cddrive:") != std::string::npos) {
      std::string folder = settings.ReadValue(kMediumKey, "cddrive").value_or("");
      if (!folder.empty() && !fs.IsDirectory(LocalPath(folder, ""))) settings.DeleteValue(kMediumKey, "cddrive");
      text = ResolveCdDrive(doc_, text, folders_);
    }
    const std::string path = DocumentRelative(text);
    if (save) {
      auto target = files_ ? files_->SaveFile("(*.*)|*.*;", ExtractFileExt(path), ExtractFileName(path)) : std::nullopt;
      if (!target) return;
      std::error_code ec;
      // For a target that does not exist yet, equivalent reports false with an error code, so the
      // copy goes ahead.
      if (std::filesystem::equivalent(*target, path, ec)) return;  // already there
      WaitCursor wait(doc_.platform().ui);
      // An existing target is removed before the copy.
      if (fs.Exists(*target)) fs.Remove(*target);
      if (!CopyFileContents(fs, path, *target)) m.ShowError("Erreur lors de l'ouverture du fichier : " + path);
      return;
    }
    if (!fs.Exists(path)) {
      m.ShowError("Erreur lors de l'ouverture du fichier : " + path);
      return;
    }
    // runm: differs from run: only by the message shown after opening.
    runner_.OpenDocument(path);
    if (runm) m.ShowInformation("Chargement en cours");
    return;
  }
  // The parameter file sits in the working folder and is overwritten on each use.
  const std::string params = JoinPath(doc_.WorkingFolder(), "params.txt");
  // Only a text naming a program by a path (or a settings key) runs one;
  // "prog:.csv" and the like open the link's content as a file of that type.
  const bool namesProgram = address.find_first_of("/\\") != std::string_view::npos;
  if ((prog || dump) && namesProgram) {
    const std::string text = AfterPrefix(address);
    const size_t question = text.find('?');
    // The text before '?' names the program, and the words after it, split on whitespace, become
    // arguments, with the parameter file last. "prog:\\K\\V?-a -b" gives {value of V, "-a", "-b",
    // params file}.
    std::string program = ProgramPath(text.substr(0, question));
    std::vector<std::string> argv;
    // When the key has no value, a message is shown and a fixed opener program receives the
    // parameter file instead.
    if (program.empty()) {
      m.ShowInformation("Clé indéfinie (" + text + ")");
      program = "xdg-open";  // the desktop's text editor for the parameter file
    }
    argv.push_back(program);
    if (question != std::string::npos) {
      std::istringstream words(text.substr(question + 1));
      for (std::string w; words >> w;) argv.push_back(w);
    }
    // dump: writes the shown page's markup, and prog: writes the link's own content, or nothing
    // when there is no object.
    const std::string content =
        dump ? ws_.ShownPageMarkup() : (object ? ContentText(*object) : std::string());
    WriteWholeFile(fs, params, content.data(), content.size());
    argv.push_back(params);
    if (!runner_.Start(argv)) m.ShowError("Erreur lors de l'ouverture du fichier : " + program);
    return;
  }
  // Without a program path, the extension after the prefix names the file: "prog:.csv" writes
  // params.csv in the working folder and opens it.
  const std::string file = JoinPath(doc_.WorkingFolder(), "params" + ExtractFileExt(AfterPrefix(address)));
  const std::string content = object ? ContentText(*object) : std::string();
  WriteWholeFile(fs, file, content.data(), content.size());
  runner_.OpenDocument(file);
}

}  // namespace tolvane
