/*
 * Keeps a shadow copy of the main window's menu and control state, so that code with no access to
 * the window can set and query it. A setter first stores the value in one shared State object and
 * then passes it to the matching callback, if one is bound; the getters read the stored value
 * only. ApplyCaptionTable feeds numbered texts from Shade::LookupText through the same setters.
 * Values set before Bind or BindMembers are stored but not replayed, so binding has to come first
 * for the window to receive them.
 */
#include "foundation/mainmenus.h"

#include "foundation/helpers.h"
#include "foundation/language.h"

#include <map>

// ---- Main-window state ------------------------------------------------------

namespace MainMenus {
namespace {

// A key is present in a map only after its setter has run, which is how the getters tell "not set"
// from false or an empty text. The callbacks start out empty, so the setters also work with no
// window bound.
struct State {
  std::map<std::string, bool> entries;
  QString caption;
  std::function<void(const std::string&, bool)> onEntry;
  std::function<void(const QString&)> onCaption;
  std::map<std::string, bool> checked;
  std::map<std::string, QString> texts;
  std::map<std::string, QString> tips;
  std::map<std::string, bool> visible;
  MemberBinding members;
};

// Returns a copy of the value, or nullopt for an unknown key. Using find() rather than operator[]
// matters: a query must not create an entry that would then look as if it had been set.
template <class Value>
std::optional<Value> find(const std::map<std::string, Value>& values, const std::string& key) {
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// The static is built on first use, so other static initialisers may call the setters without
// depending on initialisation order.
State& state() {
  static State s;
  return s;
}

}  // namespace

void SetEnabled(const std::string& entry, bool enabled) {
  // Stored before the callback runs, so a listener that asks Enabled() for the same entry already
  // sees the new value. The other setters keep this order too.
  state().entries[entry] = enabled;
  if (state().onEntry) state().onEntry(entry, enabled);
}

void SetEnabled(std::initializer_list<const char*> entries, bool enabled) {
  // Goes through the single-entry overload, so the listener is called once per name, in list
  // order.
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
  // Replaces earlier callbacks; an empty function switches that notification off. Values already
  // stored are not sent to the new listeners.
  state().onEntry = std::move(onEntry);
  state().onCaption = std::move(onCaption);
}

// Drops the callbacks along with the values, so Bind and BindMembers must be called again
// afterwards.
void Reset() { state() = State{}; }

void SetChecked(const std::string& item, bool checked) {
  state().checked[item] = checked;
  if (state().members.onChecked) state().members.onChecked(item, checked);
}

void SetChecked(std::initializer_list<const char*> items, bool checked) {
  for (const char* item : items) SetChecked(item, checked);
}

std::optional<bool> Checked(const std::string& item) { return find(state().checked, item); }

void SetText(const std::string& member, const QString& text) {
  state().texts[member] = text;
  if (state().members.onText) state().members.onText(member, text);
}

std::optional<QString> Text(const std::string& member) { return find(state().texts, member); }

void SetToolTip(const std::string& member, const QString& tip) {
  state().tips[member] = tip;
  if (state().members.onToolTip) state().members.onToolTip(member, tip);
}

std::optional<QString> ToolTip(const std::string& member) { return find(state().tips, member); }

void SetVisible(const std::string& member, bool visible) {
  state().visible[member] = visible;
  if (state().members.onVisible) state().members.onVisible(member, visible);
}

std::optional<bool> Visible(const std::string& member) { return find(state().visible, member); }

void BindMembers(MemberBinding binding) { state().members = std::move(binding); }

// ---- Caption table ----------------------------------------------------------

namespace {

// The old Mid(t, start, count): from the 1-based character `start`, `count`
// characters (to the end when count is negative).
QString mid(const QString& t, int start, int count = -1) {
  // A start outside the text gives an empty string, so a text shorter than expected yields empty
  // pieces. Start 1 is Qt's index 0.
  if (start < 1 || start > t.size()) return {};
  return t.mid(start - 1, count);
}

// The tool tip of a shading button: verb, position word, device word.
QString shadeTip(int positionStart, int positionLength) {
  // Text 242 is cut by fixed columns: the verb from 1-6, the device word from 43-50, and the
  // position word from the caller's columns. Trailing blanks of each piece are trimmed before
  // single spaces join them.
  const QString t = Shade::LookupText(242);
  return TORVE1::TrimBlanksRight(mid(t, 1, 6)) + QLatin1Char(' ') + TORVE1::TrimBlanksRight(mid(t, positionStart, positionLength)) + QLatin1Char(' ') +
         TORVE1::TrimBlanksRight(mid(t, 43, 8));
}

}  // namespace

// The index only chooses how composed captions are cut and joined. It is not handed to LookupText,
// so the texts must already be in the matching language or the columns will cut in the wrong
// places.
void ApplyCaptionTable(int languageIndex) {
  const bool swedish = languageIndex == 1;
  struct Plain {
    const char* member;
    int number;
  };
  // Controls may share a number: 27 serves three blind menus and 13 both help captions.
  static constexpr Plain kPlain[] = {
      {"M_File", 1},         {"M_System", 2},        {"M_EditSystemFile", 3},   {"M_Modell", 4},
      {"M_SparaSystemFile", 5}, {"M_HamtaSystemFile", 6}, {"M_TaBortSystemFile", 7}, {"Backup", 400},
      {"Skapa", 394},        {"M_ClimF", 465},       {"M_DownLoadClimatic", 466}, {"M_MoveClimaticF", 468},
      {"M_DownLoad", 324},   {"M_CloseTorve", 8},    {"M_Library", 9},          {"M_Windows_9701", 10},
      {"M_Glass_Types", 11}, {"M_Gases", 12},        {"M_Tools", 630},          {"M_BoundaryC", 623},
      {"M_E_simulation", 646}, {"m_UgTvalues", 631}, {"M_Help", 356},           {"H_File", 13},
      {"M_Tips", 14},        {"M_HelpInfo", 15},     {"M_Finans", 17},          {"M_Leverant", 367},
      {"M_Kontaktpersoner", 18}, {"Frame1(0)", 32},  {"Frame1(1)", 34},         {"Frame1(3)", 33},
      {"bGeometry", 19},     {"cmdNisch", 20},       {"bSite", 21},             {"bWalls", 120},
      {"WindowDesign", 23},  {"gvalue(10)", 30},     {"Detalied(9)", 31},       {"FormulärHjälp", 13},
      {"mnuAwning", 25},     {"mnuItalianAwning", 26}, {"mnuFacadeVenetBlind", 27}, {"mnuOverhang", 28},
      {"mnuExtScreen", 29},  {"mnuextPV", 481},      {"mnuextShutter", 511},    {"BeVenetianBlind", 27},
      {"mnuInVenetBlind", 27}, {"mnuBeBlind", 334},  {"mnuInBlind", 334},       {"mnuBeUnattached", 335},
      {"mnuInUnattached", 335},
  };
  for (const auto& [member, number] : kPlain) SetText(member, Shade::LookupText(number));

  static constexpr Plain kTips[] = {{"bGeometry", 237}, {"cmdNisch", 238},   {"bSite", 239},      {"bWalls", 240},
                                    {"WindowDesign", 241}, {"gvalue(10)", 243}, {"Detalied(9)", 244}};
  for (const auto& [member, number] : kTips) SetToolTip(member, Shade::LookupText(number));

  // Takes only the leading part of text 6, which also captions M_HamtaSystemFile in full.
  SetText("Hämta", mid(Shade::LookupText(6), 1, swedish ? 6 : 4));
  SetText("Frame1(2)", Shade::LookupText(35).toUpper());

  // Text 24 holds three names in columns 1-9, 11-24 and 26-34. The tip text has the same words in
  // columns 8-16, 18-31 and 33-41, hence the different starts below.
  const QString positions = Shade::LookupText(24);
  SetText("ShadeExterior", TORVE1::TrimBlanksRight(mid(positions, 1, 9)));
  SetText("ShadeBetween", TORVE1::TrimBlanksRight(mid(positions, 11, 14)));
  SetText("ShadeInside", TORVE1::TrimBlanksRight(mid(positions, 26, 9)));
  SetToolTip("ShadeExterior", shadeTip(8, 9));
  SetToolTip("ShadeBetween", shadeTip(18, 14));
  SetToolTip("ShadeInside", shadeTip(33, 9));

  // Text 333 is cut twice: its beginning goes into the flat caption here, a later part into the
  // pleated caption below. Changing that text shifts both.
  const QString blinds = Shade::LookupText(333);
  const QString flat = swedish ? mid(blinds, 1, 4) + QStringLiteral("a ") + Shade::LookupText(34).toLower()
                               : mid(blinds, 1, 5) + QLatin1Char(' ') + Shade::LookupText(34).toLower() + QLatin1Char('s');
  for (const char* member : {"mnuextBlind", "mnuBePlanaGardiner", "mnuInPlanaGardiner"}) SetText(member, flat);

  const QString screen = Shade::LookupText(29) + QLatin1Char('/') + Shade::LookupText(334);
  SetText("mnuBeScreen", screen);
  SetText("mnuInScreen", screen);

  // The Swedish form joins columns 6-11 directly onto text 336; the other form puts a blank before
  // columns 7-13.
  const QString pleated = swedish ? Shade::LookupText(336) + mid(blinds, 6, 6) : Shade::LookupText(336) + QLatin1Char(' ') + mid(blinds, 7, 7);
  SetText("mnuIPlisseGardin", pleated);
  SetText("mnuInPlisseGardin", pleated);

  const QString beta = Shade::LookupText(668);
  SetVisible("TBetaVersion", false);
  // Leaves out the middle of text 668: columns 12-22 in Swedish, columns 8-24 otherwise, where "
  // for " fills the gap. The text is set although the label was just hidden.
  SetText("TBetaVersion", swedish ? mid(beta, 1, 11) + mid(beta, 23) : mid(beta, 1, 7) + QStringLiteral(" for ") + mid(beta, 25));
}

}  // namespace MainMenus
