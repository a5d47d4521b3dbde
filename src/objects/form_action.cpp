/*
 * Turns a click on a form button into its action. The page's objects are listed in text order. The
 * button's form is cut from that list, from the nearest form start before it up to the next form
 * start. Its fields are then refreshed from the document, reset, or turned into a list of entries.
 * In preview, a submit button encodes those entries with FormData, and Send hands them to the
 * host's runner, post, mail or file service, chosen by the form start's method.
 */
#include "objects/form_action.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/ansi.h"
#include "model/document.h"
#include "model/form_records.h"
#include "model/object.h"
#include "objects/visual.h"
#include "page/page.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/messages.h"
#include "platform/process_runner.h"
#include "richtext/paragraph.h"

namespace tolvane {
namespace {

struct Submission {
  FormMethod method;
  std::string action;  // document bytes
  std::string data;    // document bytes
};

// Field types are the enum values from Text through DropDown inclusive, so this test depends on
// the enum's order.
bool IsField(const TYKAoggetto& o) {
  if (o.Kind() != inputStat) return false;
  const int type = o.State();
  return type >= static_cast<int>(FormFieldType::Text) && type <= static_cast<int>(FormFieldType::DropDown);
}

void Send(const Submission& s, ObjectServices& services, TYKAset& doc) {
  MessageBoxes& messages = doc.messages();
  const std::string source = Utf8ToAnsi(doc.YKAFileName());
  bool sent = false;
  switch (s.method) {
    case FormMethod::Get:
      // GET opens the action with the data as its query: action "page.cgi" and data "a=1&" give
      // "page.cgi?a=1&". It is false without a runner.
      sent = services.runner && services.runner->OpenDocument(AnsiToUtf8(s.action + "?" + s.data));
      break;
    case FormMethod::Post:
      if (services.postForm) {
        services.postForm(AnsiToUtf8(s.action), s.data);
        // Counted as sent as soon as the service exists; its own outcome is not checked.
        sent = true;
      }
      break;
    case FormMethod::Mail:
      sent = services.mailForm &&
             services.mailForm(AnsiToUtf8(s.action), AnsiToUtf8("Email from: (" + source + ")"), AnsiToUtf8(s.data));
      break;
    case FormMethod::SaveToFile: {
      if (!services.files) break;
      FileDialogRequest request;
      request.defaultExtension = ".txt";
      request.title = AnsiToUtf8(s.action);
      const std::optional<ChosenFile> chosen = services.files->AskSavePath(request);
      // Cancelling the dialog is no failure, so no error box follows.
      if (!chosen) return;  // the user changed their mind
      const std::string text = "Form from: (" + source + ")\r\n--\xA7\xA7--\r\n" + s.data;
      sent = WriteWholeFile(doc.platform().files, chosen->path, text.data(), text.size());
      break;
    }
    // Any other method sends nothing and shows no error.
    default: return;
  }
  if (!sent) messages.ShowError(kCannotSendForm);
}

}  // namespace

std::vector<ObjectControl*> ObjectsInTextOrder(TYKApage& page) {
  // Free objects come first; text objects already among them are skipped below, so each object
  // appears once.
  std::vector<ObjectControl*> out(page.EmbeddedObjects().begin(), page.EmbeddedObjects().end());
  PageTextBox* box = page.TextBox();
  if (!box) return out;
  for (const auto& p : box->Paragraphs().paragraphs)
    for (const CellMark& m : p->objectMarks.List()) {
      auto* c = dynamic_cast<ObjectControl*>(p->ObjectOf(static_cast<size_t>(m.at)));
      if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
  return out;
}

std::vector<ObjectControl*> FormOf(TYKApage& page, const ObjectControl& member) {
  const std::vector<ObjectControl*> objects = ObjectsInTextOrder(page);
  const auto at = std::find(objects.begin(), objects.end(), &member);
  if (at == objects.end()) return {};
  std::vector<int> kinds;
  kinds.reserve(objects.size());
  for (const ObjectControl* c : objects) kinds.push_back(c->BoundObject().Kind());
  // Only kinds are passed, so FormAround finds the span without knowing controls. For example,
  // kinds [x, start, a, b, start] around index 3 give objects 1 to 3.
  const std::optional<FormSpan> span = FormAround(kinds, static_cast<size_t>(at - objects.begin()));
  if (!span) return {};
  // The span's end is exclusive, so the next form start is left out.
  return {objects.begin() + static_cast<std::ptrdiff_t>(span->start),
          objects.begin() + static_cast<std::ptrdiff_t>(span->end)};
}

std::vector<FormEntry> FormEntries(const std::vector<ObjectControl*>& form, const ObjectControl& button) {
  std::vector<FormEntry> entries;
  for (const ObjectControl* c : form) {
    const TYKAoggetto& o = c->BoundObject();
    if (!IsField(o)) continue;
    const FormFieldView field(o);
    const auto* visual = dynamic_cast<const TMyyVisual*>(c);
    FormEntry e;
    e.name = field.Name();
    switch (field.Type()) {
      case FormFieldType::Hidden:
        e.role = FormEntryRole::Hidden;
        e.value = field.Value();
        break;
      case FormFieldType::Radio:
      case FormFieldType::CheckBox:
        e.role = FormEntryRole::Choice;
        // An unchecked box or button gives an empty value, which FormData later drops.
        e.value = visual ? visual->GetValue() : std::string();
        break;
      default:
        e.role = FormEntryRole::Field;
        // A control that is not a TMyyVisual still gives its name, with an empty value.
        e.value = visual ? visual->GetValue() : std::string();
        break;
    }
    entries.push_back(std::move(e));
  }
  const FormButtonView view(button.BoundObject());
  // The button comes last, with its caption as value; FormData drops it when it has no name.
  entries.push_back({FormEntryRole::Button, view.Name(), view.Caption()});
  return entries;
}

void RunFormAction(TMyyVisual& button, ObjectServices& services) {
  TYKAset& doc = button.Document();
  const FormButtonView view(button.BoundObject());
  // An inactive page counts as reading too, so the page link is followed there even outside
  // preview.
  const bool reading = button.Preview() || button.Inactive();
  const int32_t pageLink = view.PageId();
  const ButtonAction action = view.Action();

  std::optional<Submission> submission;
  const std::vector<ObjectControl*> form = FormOf(button.Page(), button);
  if (!form.empty()) {
    // Restoring and clearing work the same in editing and in preview.
    if (action == ButtonAction::RestoreFields || action == ButtonAction::ClearFields) {
      for (ObjectControl* c : form)
        if (auto* visual = dynamic_cast<TMyyVisual*>(c)) {
          // Refresh reloads each control's stored state, undoing what the reader typed or chose.
          if (action == ButtonAction::RestoreFields) visual->Refresh();
          else visual->ResetValue();
        }
    } else if ((action == ButtonAction::Submit || action == ButtonAction::SubmitPicture) && button.Preview()) {
      // FormOf puts the form start first, so front() is it.
      const FormStartView start(form.front()->BoundObject());
      const FormMethod method = start.Method();
      // An empty address, or a method that calls a page, builds no submission; then only the
      // button's page link acts.
      if (!start.Action().empty() && method != FormMethod::CallPage)
        submission = Submission{method, start.Action(), FormData(method, FormEntries(form, button))};
    }
  }
  // Following the page link may show another page in place of this one, so
  // it comes once nothing of this page is needed any more.
  if (reading && pageLink != kNoObject && services.onFollowLink) services.onFollowLink(pageLink);
  // Runs after the link is followed, using values gathered before it; doc and services were taken
  // at the start, not through the button.
  if (submission) Send(*submission, services, doc);
}

}  // namespace tolvane
