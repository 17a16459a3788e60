#include "foundation/mainmenus.h"

#include <map>

// ---- Main-window state ------------------------------------------------------

namespace MainMenus {
namespace {

struct State {
  std::map<std::string, bool> entries;
  QString caption;
  std::function<void(const std::string&, bool)> onEntry;
  std::function<void(const QString&)> onCaption;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void SetEnabled(const std::string& entry, bool enabled) {
  state().entries[entry] = enabled;
  if (state().onEntry) state().onEntry(entry, enabled);
}

void SetEnabled(std::initializer_list<const char*> entries, bool enabled) {
  for (const char* e : entries) SetEnabled(e, enabled);
}

std::optional<bool> Enabled(const std::string& entry) {
  const auto it = state().entries.find(entry);
  if (it == state().entries.end()) return std::nullopt;
  return it->second;
}

void SetCaption(const QString& caption) {
  state().caption = caption;
  if (state().onCaption) state().onCaption(caption);
}

QString Caption() { return state().caption; }

void Bind(std::function<void(const std::string&, bool)> onEntry, std::function<void(const QString&)> onCaption) {
  state().onEntry = std::move(onEntry);
  state().onCaption = std::move(onCaption);
}

void Reset() { state() = State{}; }

}  // namespace MainMenus
