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
// Forgets every state (and the binding).
void Reset();

}  // namespace MainMenus
