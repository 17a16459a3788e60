// The element form's work without the form: the removal of the shading
// device's elements gives, to the byte, the SURFACE.INP and the engine marks
// that loading the form, removing each element and pressing OK give, and
// refuses what the form refuses with the same message.
#include "model/surface.h"
#include "model/surfaceinput.h"

#include "foundation/dialogs.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;
using Attributes = std::map<int, std::string>;

// Writes one element as SURFACE.INP holds it: a name line, then one tabbed line for each attribute
// number from 1 to kElementAttributes. A number missing from the map still gets its line, with the
// tab alone, because an attribute is known only by its position; kScreen has no 11, so its
// eleventh attribute line is just a tab.
std::string block(const std::string& name, const Attributes& attributes) {
  std::string text = name + "\r\n";
  for (int j = 1; j <= TORVE1::kElementAttributes; ++j) {
    const auto it = attributes.find(j);
    text += "\t" + (it == attributes.end() ? std::string() : it->second) + "\r\n";
  }
  return text;
}

// Takes the base by value, so the shared constants stay unchanged. A change replaces or adds an
// attribute but cannot remove one.
Attributes with(Attributes a, const Attributes& changes) {
  for (const auto& [k, v] : changes) a[k] = v;
  return a;
}

// Base for most rows of the table. Single changes to it bring a refusal there: 2 set to "200", 9
// to "0" or 15 to "77".
const Attributes kWall = {{1, "0"},  {2, "90"}, {3, "180"}, {4, "0"},    {5, "0"},  {6, "0"},  {7, "0"},  {8, "1"},
                          {9, "3"},  {10, "2.5"}, {15, "3"}, {16, "70"}, {17, "70"}, {18, "87"}, {19, "87"}};
const Attributes kWindow = {{1, "0"},   {2, "90"},  {3, "180"}, {4, "1"},  {5, "0"},  {6, "0.8"},
                            {7, "0"},   {8, "1"},   {9, "1.2"}, {10, "1.4"}, {20, "1"}, {21, "2"}};
// What marks an element for removal is the X in its name, not these attributes; the rows use them
// under names such as XFin.
const Attributes kScreen = {{1, "0"},  {2, "90"}, {3, "180"}, {4, "0"},   {5, "-1"},  {6, "2"},  {7, "0"},  {8, "0"},
                            {9, "3"},  {10, "1"}, {15, "0"},  {16, "70"}, {17, "20"}, {18, "87"}, {19, "87"}};

class SurfaceInputTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    // Both variables point into the temporary folder, so a run neither reads nor changes the
    // settings of the user running it.
    env.set("HOME", tmp.path().string()).set("CORVANE_REGISTRY", (tmp / "registry.ini").string());
    // The paths and the decimal flag are program-wide and outlive the test, so they are kept here
    // before being overwritten; index 0 is the project, index 1 the case.
    saved = {TORVE1::ProjectPath, TORVE1::CasePath};
    savedDecimal = TORVE1::DecimalFlag;
    project = tmp / "PROJECT" / "shade";
    caseFolder = project / "base1";
    fs::create_directories(caseFolder);
    TORVE1::ProjectPath = project.string();
    TORVE1::CasePath = caseFolder.string();
    TORVE1::DecimalFlag = 2;
    // The libraries are copied so that the form and the formless call look up constructions in the
    // same project folder, away from the delivered data.
    for (const char* name : {"Walls.Lib", "Wndtp.LIB", "MOVEINS.LIB"})
      fs::copy_file(delivered / name, project / name);
  }
  void TearDown() override {
    // The form goes first, while the paths it works with still name the temporary project.
    unload();
    TORVE1::ProjectPath = saved[0];
    TORVE1::CasePath = saved[1];
    TORVE1::DecimalFlag = savedDecimal;
    ScriptedDialogTest::TearDown();
  }
  static void unload() {
    if (Surface::IsLoaded()) Surface::Unload();
    // No event loop runs between the steps of a test, so objects waiting on deleteLater are
    // destroyed only by this explicit dispatch.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A missing file gives nullopt and an empty one an empty string, so comparing two results also
  // tells whether both runs left the file in place.
  std::optional<std::string> file(const char* name) const {
    if (!fs::exists(caseFolder / name)) return std::nullopt;
    return readRaw(caseFolder / name);
  }

  const fs::path delivered = fs::path(CORVANE_SOURCE_DIR) / "data/install/PROJECT/shade";
  testenv::TempDir tmp;
  testenv::EnvGuard env;
  std::vector<std::string> saved;
  int savedDecimal = 0;
  fs::path project;
  fs::path caseFolder;
};

// The form driven as the calculation drove it: every element whose list
// entry holds an 'X' removed, then OK.
void removeThroughTheForm() {
  Surface& surface = Surface::Load();
  // The element count only bounds the loop. Each pass searches from the top again, since a removal
  // shifts the rows below it, and the loop normally ends when no X is left.
  for (int pass = surface.ElementCount(); pass >= 0; --pass) {
    int row = -1;
    for (int r = 0; r < surface.SurfList->count(); ++r)
      if (surface.SurfList->item(r)->text().contains(QLatin1Char('X'))) {
        row = r;
        break;
      }
    if (row < 0) break;
    // List rows count from 0 and elements from 1, so row 0 is ElementName(1). A failed removal
    // ends the loop, yet OK is still pressed below, as a refusal there is part of the result
    // compared.
    if (!surface.RemoveShade(platform::fromCp1252(surface.ElementName(row + 1)))) break;
  }
  surface.Command1_Click();
  Surface::Unload();
}

// The boxes a run of the form showed, a refusal shown again by OK once.
std::vector<SurfaceInput::Notice> notices(const std::vector<Dialogs::ShownBox>& shown, std::size_t from) {
  std::vector<SurfaceInput::Notice> out;
  for (std::size_t k = from; k < shown.size(); ++k) {
    const SurfaceInput::Notice notice{shown[k].title, shown[k].prompt};
    // Only a direct repeat under the check title is folded: boxes A, A give one notice. Equal
    // boxes under another title are all kept, as a repeated lookup failure is expected to be
    // reported each time.
    if (!out.empty() && out.back() == notice && notice.title == QString::fromLatin1(Surface::kCheckTitle)) continue;
    out.push_back(notice);
  }
  return out;
}

TEST_F(SurfaceInputTest, RemovingTheShadingElementsWithoutTheFormWritesWhatTheFormWrites) {
  const std::string room = readRaw(delivered / "Base1" / "SURFACE.INP");
  const Attributes holed = with(kWall, {{1, "2"}, {10, "3"}, {11, "1"}, {12, "1"}, {13, "1.5"}, {14, "1.5"}});
  struct Row {
    const char* what;
    std::optional<std::string> surface;  // nothing: no SURFACE.INP
    // Boxes alone do not mean a refusal: the XBad row shows one and still ends written, because
    // the offending element is itself removed.
    bool refused;
    // Counted before notices() folds repeats, so it can be higher than the number of notices
    // compared.
    int formBoxes;  // message boxes the form shows
  };
  const Row rows[] = {
      {"the delivered room, nothing to remove", room, false, 0},
      {"the delivered room with a device", room + block("XScreen", kScreen) + block("XFin", kScreen), false, 0},
      {"the first element a device", block("XFirst", kScreen) + block("Wall", kWall) + block("XLast", kScreen), false,
       0},
      {"only devices", block("XA", kScreen) + block("XB", kScreen), false, 0},
      // Element 1 is stored under the section rules when it is loaded: the
      // window of a wall and the hole of a rectangle are dropped; a later
      // element keeps what it holds.
      {"rules on the first element", block("Wall", with(kWall, {{20, "2"}, {22, "3"}})) + block("XScreen", kScreen),
       false, 0},
      {"a later element as it is", block("Wall", kWall) + block("Both", with(kWall, {{20, "2"}, {22, "3"}})) +
                                       block("XFin", kScreen),
       false, 0},
      {"the first element refused before a device is removed",
       block("Wall", with(kWall, {{2, "200"}})) + block("XFin", kScreen), true, 3},
      {"a refused first element that is itself a device",
       block("XBad", with(kScreen, {{2, "200"}})) + block("Wall", kWall), false, 1},
      {"the element after a removed device refused",
       block("XFin", kScreen) + block("Wall", with(kWall, {{9, "0"}})) + block("XTop", kScreen), true, 2},
      {"a construction the library lacks", block("Wall", with(kWall, {{15, "77"}})) + block("XFin", kScreen), true, 3},
      {"a hole with neither wall nor window", block("Holed", holed) + block("XFin", kScreen), true, 2},
      {"a hole window the library lacks, kept", block("Holed", with(holed, {{27, "42"}})) + block("XFin", kScreen),
       false, 2},
      {"a lookup failing again after each removal",
       block("Glass", with(kWindow, {{21, "9"}})) + block("XFin", kScreen) + block("XTop", kScreen), false, 3},
      {"a blank name line dropped", block("Wall", kWall) + "\r\n" + block("XFin", kScreen), false, 0},
      {"no file", std::nullopt, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Both runs must start from the same bytes. Removing the file first matters for the row
    // without one, which would otherwise inherit the result of the row before.
    const auto prepare = [&] {
      fs::remove(caseFolder / "SURFACE.INP");
      if (row.surface) writeRaw(caseFolder / "SURFACE.INP", *row.surface);
      writeRaw(caseFolder / "THERMAL.INP", "------\r\n");
    };
    prepare();
    // The answers are queued before the form runs, one for each box, since the form's calls return
    // only after its boxes are answered.
    for (int k = 0; k < row.formBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    const std::size_t before = script().shown().size();
    removeThroughTheForm();
    const auto formNotices = notices(script().shown(), before);
    const auto formSurface = file("SURFACE.INP");
    const auto formThermal = file("THERMAL.INP");
    // Leaves no form loaded when the formless call runs, so that call works from the files just
    // prepared.
    unload();

    prepare();
    const SurfaceInput::Outcome outcome = SurfaceInput::RemoveShadingElements(caseFolder, project);
    EXPECT_EQ(outcome.written, !row.refused);
    EXPECT_EQ(outcome.checkFailed, row.refused);
    std::string shownByTheForm;
    for (const auto& notice : formNotices) shownByTheForm += "[" + notice.title.toStdString() + "] " + notice.text.toStdString() + "\n";
    // An ASSERT, because the loop below indexes both lists by the same k; a difference ends the
    // whole test and prints the form's boxes.
    ASSERT_EQ(outcome.notices.size(), formNotices.size()) << shownByTheForm;
    for (std::size_t k = 0; k < formNotices.size(); ++k) {
      EXPECT_EQ(outcome.notices[k].title, formNotices[k].title);
      EXPECT_EQ(outcome.notices[k].text, formNotices[k].text);
    }
    // Compared for refused rows too: whatever the form leaves on disk after a refusal, the call
    // must leave as well.
    EXPECT_EQ(file("SURFACE.INP"), formSurface);
    EXPECT_EQ(file("THERMAL.INP"), formThermal);
    if (!row.refused) {
      EXPECT_NE(formThermal, std::optional<std::string>("------\r\n")) << "the engines are marked";
      // Attribute lines begin with a tab, so a line break followed by X can only be the name line
      // of a remaining device. The dereference relies on SURFACE.INP existing after every accepted
      // row, even the one that started without it.
      EXPECT_EQ(file("SURFACE.INP")->find("\r\nX"), std::string::npos);
    }
  }
}

}  // namespace
