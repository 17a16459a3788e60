// The room-model preparation of the calculations without the element form:
// each procedure gives, to the byte, the SURFACE.INP and engine marks that
// driving the loaded form gives, with the messages the form shows.
#include "run/calcsupport.h"
#include "recording_seam.h"

#include "foundation/dialogs.h"
#include "foundation/dllinput.h"
#include "foundation/elementfile.h"
#include "foundation/settings.h"
#include "model/surface.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

using Box = testenv::RecordedBox;
using testenv::RecordingSeam;

// The boxes shown, a check's refusal repeated in a row counted once.
std::vector<Box> once(const std::vector<Box>& shown) {
  std::vector<Box> out;
  // A box is dropped only if it carries the check's title and equals the last one kept. A refusal
  // shown as A, A, B, A becomes A, B, A, and boxes with other titles are kept even when repeated.
  for (const Box& box : shown)
    if (out.empty() || !(out.back() == box) || box.title != QString::fromLatin1(Surface::kCheckTitle))
      out.push_back(box);
  return out;
}

// ---- The procedures as they drove the loaded form -----------------------------

void confirm(Surface& surface) {
  // The click has to come before the unload, because it acts on the loaded form. The caller's
  // reference must not be used afterwards.
  surface.Command1_Click();
  Surface::Unload();
}

QString number(float value) { return QString::fromStdString(Shade::FormatDecimal(value, "", "")); }

// Reference path for ApplySurfaceParameters: it visits each element in the list, types the
// parameters of the first matching kind into the form's boxes and confirms. Modes 1 and 2 fill in
// values; another mode only walks through the elements, which still lets the form check them.
void applyThroughTheForm(int mode) {
  struct Side {
    // These are parameter numbers in DLLInput.dat, not values. A reflectance number of 0 means
    // that this side of the element is left as it is.
    int reflectance, emittance;
  };
  struct Kind {
    std::vector<const char*> words;
    Side back, front;
  };
  const std::vector<Kind> kinds = {
      {{"leftw", "rightw", "back"}, {201, 202}, {0, 0}},        {{"owdown", "owleft", "owright", "owup"}, {201, 202}, {209, 210}},
      {{"ceiling"}, {203, 204}, {0, 0}},                       {{"floor"}, {205, 206}, {0, 0}},
      {{"wfdown", "wfup", "wfleft", "wfright"}, {207, 208}, {211, 212}}, {{"revup", "revdown", "revleft", "revright"}, {0, 0}, {213, 214}},
  };
  Surface& surface = Surface::Load();
  for (int row = 0; row < surface.SurfList->count(); ++row) {
    surface.SurfList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    // List rows count from 0 and elements from 1. If selecting the row did not move the form to
    // the element, the click handler is called directly; if the form still stays where it was, the
    // element is skipped, so that nothing is typed into the wrong one.
    if (surface.CurrentElement() != row + 1) surface.SurfList_Click();
    if (surface.CurrentElement() != row + 1) continue;
    if (mode != 1 && mode != 2) continue;
    // The entry is lowered because the words are in lower case and the search is case-sensitive.
    // The first kind with a matching word wins.
    const QString entry = surface.SurfList->item(row)->text().toLower();
    const Kind* kind = nullptr;
    for (const Kind& k : kinds)
      for (const char* word : k.words)
        if (!kind && entry.contains(QLatin1String(word))) kind = &k;
    if (!kind) continue;
    if (kind->back.reflectance) {
      // The file holds a reflectance while the form takes an absorptance, hence the difference
      // from 100. With the test's parameters number 201 is 11, so 89 is typed; the emittance,
      // number 202, goes in unchanged as 12.
      surface.M_AbsB->setText(number(100.0f - Shade::ReadDllInputParameter(kind->back.reflectance)));
      // Key 13 is Enter, which hands the typed text to the form; setting the text alone would not
      // run this handler.
      surface.M_AbsB_KeyPress(13);
      surface.M_EmmB->setText(number(Shade::ReadDllInputParameter(kind->back.emittance)));
      surface.M_EmmB_KeyPress(13);
    }
    if (kind->front.reflectance) {
      surface.M_AbsF->setText(number(100.0f - Shade::ReadDllInputParameter(kind->front.reflectance)));
      surface.M_AbsF_KeyPress(13);
      surface.M_EmmF->setText(number(Shade::ReadDllInputParameter(kind->front.emittance)));
      surface.M_EmmF_KeyPress(13);
    }
  }
  confirm(surface);
}

// Reference path for the front absorptance procedures. A name for which no element can be selected
// is passed over and the remaining names are still handled, and the form is confirmed once at the
// end.
void frontThroughTheForm(const std::vector<const char*>& names, int absorptance) {
  Surface& surface = Surface::Load();
  for (const char* name : names) {
    if (!Shade::SelectElementContaining(surface, name)) continue;
    surface.M_AbsF->setText(QString::number(absorptance));
    surface.DoSurfaceInput(surface.M_AbsF, TORVE1::SurfaceAttr::MainAbsFront);
  }
  confirm(surface);
}

// The names are visited in the order given. The first two lists must match what
// SetFacadeAbsorptance uses for false and true, whereas the third is passed to SetFrontAbsorptance
// itself, so both paths share it.
const std::vector<const char*> kFacade = {"OWdown", "OWleft", "OWright", "OWup"};
const std::vector<const char*> kOldFacade = {"OWdown", "OWleft", "OWright", "OWup", "WFdown",  "WFup",
                                             "WFleft", "WFright", "Revup", "Revdown", "Revleft", "Revright"};
const std::vector<const char*> kSunon = {"Revup", "Revdown", "Revleft", "Revright", "WFdown", "WFup", "WFleft", "WFright"};

class CalcSupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seam records into the shown member, so the earlier seam is kept here and put back in
    // TearDown before that vector is destroyed.
    previous = Dialogs::install(std::make_unique<RecordingSeam>(shown));
    env.set("HOME", tmp.path().string()).set("CORVANE_REGISTRY", (tmp / "registry.ini").string());
    saved = {TORVE1::ProjectPath, TORVE1::CasePath};
    savedDecimal = TORVE1::DecimalFlag;
    project = tmp / "PROJECT" / "shade";
    caseFolder = project / "base1";
    fs::create_directories(caseFolder);
    for (const char* name : {"Walls.Lib", "Wndtp.LIB", "MOVEINS.LIB"}) fs::copy_file(delivered / name, project / name);
    TORVE1::ProjectPath = project.string();
    TORVE1::CasePath = caseFolder.string();
  }
  void TearDown() override {
    // The form goes first, while the paths and the recording seam it was loaded with are still in
    // place.
    unload();
    TORVE1::ProjectPath = saved[0];
    TORVE1::CasePath = saved[1];
    TORVE1::DecimalFlag = savedDecimal;
    Dialogs::install(std::move(previous));
  }
  static void unload() {
    if (Surface::IsLoaded()) Surface::Unload();
    // Qt deletes an object released with deleteLater only when its event is delivered. Sending
    // these events now keeps an old form from outliving the test or reaching into the next run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  const fs::path delivered = fs::path(CORVANE_SOURCE_DIR) / "data/install/PROJECT/shade";
  std::vector<Box> shown;
  std::unique_ptr<Dialogs::Seam> previous;
  testenv::TempDir tmp;
  testenv::EnvGuard env;
  std::vector<std::string> saved;
  int savedDecimal = 0;
  fs::path project;
  fs::path caseFolder;
};

// `line` (1..) of the delivered SURFACE.INP replaced.
std::string deliveredWith(const std::string& room, std::size_t line, const std::string& text) {
  auto lines = testenv::splitLines(room);
  // The line number counts from 1, and at() throws for a number outside the file instead of
  // writing past it.
  lines.at(line - 1) = text;
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

TEST_F(CalcSupportTest, ThePreparationWithoutTheFormWritesWhatTheFormWrites) {
  const std::string room = readRaw(delivered / "Base1" / "SURFACE.INP");
  std::string parameters;
  // Parameters 201 to 214 get the values 11 to 24. They all differ, so a value taken from the
  // wrong number changes the written file.
  for (int key = 201; key <= 214; ++key) parameters += std::to_string(key) + "," + std::to_string(key - 190) + "\r\n";
  // An element is 29 lines: the name, then attributes 1..28.
  const auto attributeLine = [](int element, int attribute) { return static_cast<std::size_t>(29 * (element - 1) + 1 + attribute); };
  struct Row {
    const char* what;
    std::string surface;
    std::string dllInput;
    int decimalFlag;
    std::function<void()> throughTheForm;
    std::function<void()> withoutTheForm;
  };
  const auto apply = [](int mode) {
    return Row{"", "", "", 2, [mode] { applyThroughTheForm(mode); }, [mode] { Shade::ApplySurfaceParameters(mode); }};
  };
  const auto front = [](const std::vector<const char*>& names, std::function<void()> call) {
    // The form path types an absorptance of 0, so the call handed in has to use 0 as well for the
    // two files to agree.
    return Row{"", "", "", 2, [names] { frontThroughTheForm(names, 0); }, std::move(call)};
  };
  auto row = [](Row r, const char* what, std::string surface, std::string dll, int decimalFlag = 2) {
    r.what = what;
    r.surface = std::move(surface);
    r.dllInput = std::move(dll);
    r.decimalFlag = decimalFlag;
    return r;
  };
  // A reflectance of 12.5 gives an absorptance of 87.5, which brings the decimal sign into play
  // under the comma setting.
  const std::string halves = deliveredWith(parameters, 1, "201,12.5");
  const Row rows[] = {
      row(apply(1), "parameters, solar transmission", room, parameters),
      row(apply(2), "parameters, energy balance", room, parameters),
      row(apply(0), "another mode only confirms", room, parameters),
      row(apply(1), "parameters with a fraction and the comma setting", room, halves, 1),
      row(apply(1), "no parameter file: the emittance 0 typed is refused when its element is left", room, ""),
      row(apply(2), "the first element refused as read", deliveredWith(room, attributeLine(1, 2), "\t200"), parameters),
      row(apply(2), "a later element refused as read", deliveredWith(room, attributeLine(5, 9), "\t0"), parameters),
      row(front(kFacade, [] { Shade::SetFacadeAbsorptance(0, false); }), "facade", room, ""),
      row(front(kOldFacade, [] { Shade::SetFacadeAbsorptance(0, true); }), "facade, old embrasure model", room, ""),
      row(front(kSunon, [] { Shade::SetFrontAbsorptance(kSunon, 0); }), "reveals and frame", room, ""),
      row(front(kFacade, [] { Shade::SetFacadeAbsorptance(0, false); }), "facade, a refused element on the way",
          deliveredWith(room, attributeLine(6, 2), "\t200"), ""),
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TORVE1::DecimalFlag = r.decimalFlag;
    // Both runs start from the same files. The first run rewrites them, so without this second
    // preparation the other path would begin with the form's result. An empty parameter text means
    // no DLLInput.dat at all, not an empty one.
    const auto prepare = [&] {
      writeRaw(caseFolder / "SURFACE.INP", r.surface);
      writeRaw(caseFolder / "THERMAL.INP", "------\r\n");
      fs::remove(project / "DLLInput.dat");
      if (!r.dllInput.empty()) writeRaw(project / "DLLInput.dat", r.dllInput);
    };
    prepare();
    shown.clear();
    r.throughTheForm();
    // This is a copy, so clearing the record before the second run does not lose the form's boxes.
    const std::vector<Box> formBoxes = once(shown);
    const std::string formSurface = readRaw(caseFolder / "SURFACE.INP");
    const std::string formThermal = readRaw(caseFolder / "THERMAL.INP");
    unload();

    prepare();
    shown.clear();
    r.withoutTheForm();
    // The procedure must do its work without leaving a form loaded.
    EXPECT_FALSE(Surface::IsLoaded());
    EXPECT_EQ(readRaw(caseFolder / "SURFACE.INP"), formSurface);
    EXPECT_EQ(readRaw(caseFolder / "THERMAL.INP"), formThermal);
    // Only the form's boxes went through the filter, so the procedure itself has to show a
    // repeated refusal once. The assertion also protects the indexing below.
    ASSERT_EQ(shown.size(), formBoxes.size());
    for (std::size_t k = 0; k < shown.size(); ++k) {
      EXPECT_EQ(shown[k].title, formBoxes[k].title);
      EXPECT_EQ(shown[k].text, formBoxes[k].text);
    }
  }
}

}  // namespace
