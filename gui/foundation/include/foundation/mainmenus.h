// The main window's menu state as the dialogs set it.
#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

// ---- Main-window state ------------------------------------------------------

// The enabled state of the main window's menu entries (M_OpenProject,
// M_Case, M_OpenCase, M_Library, M_MOdel, ...) and its caption, as the
// project and case dialogs set them. The state is kept here so the dialogs
// work without a main window; the main window binds to it and mirrors every
// change on its actions and title.
namespace MainMenus {

// Caption of the main window without a project: "TORVE-NVX"; with a project
// "TORVE-NVX (shade)", with a case "TORVE-NVX (shade - temporar)".
inline constexpr const char* kCaptionBase = "TORVE-NVX";

void SetEnabled(const std::string& entry, bool enabled);
void SetEnabled(std::initializer_list<const char*> entries, bool enabled);
// The state last set, or nothing when no dialog has set the entry.
std::optional<bool> Enabled(const std::string& entry);
void SetCaption(const QString& caption);
QString Caption();
// Called on every later change (either may be empty). Bind({}, {}) unbinds.
void Bind(std::function<void(const std::string& entry, bool enabled)> onEntry,
          std::function<void(const QString& caption)> onCaption);
// Forgets every state (and every binding).
void Reset();

// ---- Members of the main window ---------------------------------------------
//
// Besides the enabled state, the main window takes from here the check marks
// of its device menu items (mnuAwning, BeVenetianBlind, ...), the captions
// and tool tips of its menus, frames, buttons and labels ("M_File",
// "Frame1(0)", "gvalue(10)", ...) and whether a member is shown. Other
// forms set them while the main window may not exist; the main window
// reads them when it is built and binds to later changes.

void SetChecked(const std::string& item, bool checked);
void SetChecked(std::initializer_list<const char*> items, bool checked);
std::optional<bool> Checked(const std::string& item);
void SetText(const std::string& member, const QString& text);
std::optional<QString> Text(const std::string& member);
void SetToolTip(const std::string& member, const QString& tip);
std::optional<QString> ToolTip(const std::string& member);
void SetVisible(const std::string& member, bool visible);
std::optional<bool> Visible(const std::string& member);

// Called on every later change of a check mark, caption, tool tip or
// visibility (any of them may be empty). BindMembers({}) unbinds.
struct MemberBinding {
  std::function<void(const std::string& item, bool checked)> onChecked;
  std::function<void(const std::string& member, const QString& text)> onText;
  std::function<void(const std::string& member, const QString& tip)> onToolTip;
  std::function<void(const std::string& member, bool visible)> onVisible;
};
void BindMembers(MemberBinding binding);

// Labels the main window from the loaded language table: the captions and
// tool tips of its menus, frames, buttons and device menu items, composed
// from the numbered texts (some cut at fixed character positions, see
// data/language/texts.txt). languageIndex 1 (Swedish) chooses the Swedish
// compositions, any other index the others. TBetaVersion is hidden and given
// its caption. Start-up and the system-data dialog's confirmation call it.
void ApplyCaptionTable(int languageIndex);

}  // namespace MainMenus
