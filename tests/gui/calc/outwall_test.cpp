// The outer-wall form OutWall on the installed project's libraries and a
// working case made from its base case: what loading shows, the check of the
// U box, the fitting of the insulating layers, the rewrite of WALLS.LIB and
// the constructions given to the room's elements; and the g-value form,
// which drives it hidden when it opens and when it closes.
#include "calc/fgvalue.h"
#include "calc/outwall.h"
#include "calc/outwallinput.h"

#include "startup_fixture.h"
#include "layout_check.h"

#include "foundation/dialoglists.h"
#include "foundation/dialogs.h"
#include "element_lines.h"
#include "foundation/elementfile.h"
#include "foundation/grid.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "language_table.h"
#include "model/surface.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "run/thermload.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <map>
#include <optional>

namespace {

namespace fs = std::filesystem;
using testenv::readRaw;
using testenv::writeRaw;

// Texts of the form, as the language table would hold them (Windows-1252).
const std::map<int, std::string> kTexts = {
    {13, "&Hjälp"},        {22, "Yttervägg"},
    {42, "&Avbryt"},       {111, "Kontroll av indata"},
    {120, "&Yttervägg"},   {121, "Lätt konstruktion"},
    {122, "Tung Konstruktion"},  // capital on purpose: the frames lower-case it
    {123, "U-värde"},      {124, "Innerväggar"},
    {125, "W/m2K"},        {126, "ska vara ett tal"},
    {127, "(> 0)"},        {232, "Skriv talet med"},
    {235, "Decimalkomma"}, {236, "Decimalpunkt"},
    {246, "&OK"},
    {247, "Ordlista"},     {291, "Tillåtet 0 - 10.0 W/m2K"},
    {452, "Golv och tak"}, {453, "Mellantung konstruktion"},
    {454, "U-värdet ska vara W/m2K"},
};

class OutWallForm : public InstalledTreeTest {
 protected:
  void SetUp() override {
    InstalledTreeTest::SetUp();
    const fs::path shade = project();
    fs::copy(shade / "Base1", shade / "temporar", fs::copy_options::recursive);
    TORVE1::ProjectPath = shade.string();
    TORVE1::CasePath = (shade / "temporar").string();
    TORVE1::CaseName = "temporar";
    TORVE1::LanguageIndex = 1;
    TORVE1::DecimalFlag = 2;
    QLocale::setDefault(QLocale::c());
    useTexts();
    wallsBefore = readRaw(walls());
    surfaceBefore = readRaw(caseDir() / "SURFACE.INP");
  }
  void TearDown() override {
    OutWall::Unload();
    Surface::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QLocale::setDefault(QLocale::c());
    TORVE1::DecimalFlag = 0;
    InstalledTreeTest::TearDown();
  }

  void useTexts() {
    std::map<int, std::string> ansi;
    for (const auto& [number, text] : kTexts) ansi[number] = platform::toCp1252(QString::fromUtf8(text.c_str()));
    writeRaw(system() / "Language.dat", testenv::LanguageTableBytes(ansi));
    ASSERT_TRUE(Shade::LoadLanguageFile(TORVE1::LanguageIndex));
  }

  fs::path caseDir() const { return project() / "temporar"; }
  fs::path walls() const { return *platform::resolve(project() / "WALLS.LIB"); }
  std::vector<std::string> wallLines() const { return lines(walls()); }
  // Replaces a whole type of the project's WALLS.LIB (its header and layers).
  void replaceType(int number, const std::vector<std::string>& layers) {
    std::vector<std::string> out;
    bool skipping = false;
    for (const std::string& line : wallLines()) {
      if (!line.empty() && line.front() != '\t') {
        skipping = std::stoi(line) == number;
        out.push_back(line);
        if (skipping)
          for (const std::string& layer : layers) out.push_back(layer);
        continue;
      }
      if (!skipping) out.push_back(line);
    }
    ASSERT_TRUE(platform::writeFileAtomic(walls(), platform::joinLinesCrlf(out)));
    wallsBefore = readRaw(walls());
  }
  // The layer lines of a type in the project's WALLS.LIB.
  std::vector<std::string> layersOf(int number) const {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : wallLines()) {
      if (!line.empty() && line.front() != '\t') {
        in = std::stoi(line) == number;
        continue;
      }
      if (in) out.push_back(line);
    }
    return out;
  }
  // The construction numbers of the case's elements as SURFACE.INP holds them.
  std::map<std::string, std::string> constructions() const {
    TORVE1::ElementTable table;
    int count = 0;
    TORVE1::ReadSurfaceInp(table, count, caseDir());
    std::map<std::string, std::string> out;
    for (int e = 1; e <= count; ++e)
      out[table.names[e]] = table.attributes[e][TORVE1::SurfaceAttr::MainConstruction];
    return out;
  }

  std::string wallsBefore;
  std::string surfaceBefore;
};

// ---- Loading ----------------------------------------------------------------

TEST_F(OutWallForm, LoadingShowsTheCaseConstructionsAndTheOuterUValue) {
  OutWall& form = OutWall::Load();
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Yttervägg")) << "the caption \"&Yttervägg\" without its marker";
  EXPECT_EQ(form.Frame1->title(), QString::fromUtf8("Yttervägg - konstruktion"));
  EXPECT_EQ(form.Frame2->title(), QString::fromUtf8("Innerväggar - konstruktion"));
  EXPECT_EQ(form.Frame3->title(), QString::fromUtf8("Golv och tak - konstruktion"));
  EXPECT_EQ(form.Label1->text(), QString::fromUtf8("U-värde W/m2K"));
  EXPECT_EQ(form.rbLight[4]->text(), QString::fromUtf8("Lätt"));
  EXPECT_EQ(form.rbLight[2]->text(), QString::fromUtf8("Mellantung"));
  EXPECT_EQ(form.rbHeavy[1]->text(), QString::fromUtf8("Tung"));
  EXPECT_EQ(form.mebUval->toolTip(), QString::fromUtf8("Tillåtet 0 - 1.5 W/m2K\r"));
  EXPECT_EQ(form.FormulärHjälp->text(), QString::fromUtf8("&Hjälp"));

  // The base case's walls are all of the medium types.
  EXPECT_TRUE(form.rbmean[3]->isChecked());
  EXPECT_TRUE(form.rbLight[3]->isChecked());
  EXPECT_TRUE(form.rbLight[2]->isChecked());
  // "Ytter mellan": 15 mm render (1.0), 100 mm dense wool (0.038), 200 mm
  // aerated concrete (0.14), 10 mm plaster (0.4).
  const double r = 0.17 + 0.015 + 0.1 / 0.038 + 0.2 / 0.14 + 0.01 / 0.4;
  EXPECT_NEAR(1 / r, 0.2342, 1e-4);
  EXPECT_EQ(form.mebUval->text(), "0.234");
  ASSERT_EQ(form.Types().size(), 13u);
  EXPECT_EQ(form.Types()[1].number, 2);
  EXPECT_EQ(form.Types()[1].layerCount, 4);
  EXPECT_DOUBLE_EQ(form.Types()[1].layers[1].conductivity, 0.038);

  // The form keeps the element form's work, "Floor" current; the element
  // form itself is not loaded.
  ASSERT_NE(form.Elements(), nullptr);
  EXPECT_EQ(form.Elements()->Table().names[static_cast<std::size_t>(form.Elements()->Current())], "Floor");
  EXPECT_FALSE(Surface::IsLoaded());
  EXPECT_TRUE(script().shown().empty());

  // A person sees the choices the case's constructions give.
  form.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QString::fromStdString((fs::path(CORVANE_BINARY_DIR) / "outwall_form.png").string())));
  corvane::test::ExpectSoundLayout(form, "outwall_form.png");
  form.hide();
}

TEST_F(OutWallForm, TheUValueOfTheChosenTypeUsesTheSystemSeparator) {
  // Layers adding up to 2.33 m2K/W: 93.2 mm of wool at 0.04.
  replaceType(2, {"\t6\t93.2"});
  for (const auto& [locale, shown] : {std::pair{QLocale::c(), "0.400"}, std::pair{QLocale(QLocale::Swedish), "0,400"}}) {
    QLocale::setDefault(locale);
    OutWall& form = OutWall::Load();
    EXPECT_EQ(form.mebUval->text(), shown);
    form.bCancel_Click();
  }
  EXPECT_EQ(readRaw(walls()), wallsBefore) << "Cancel writes nothing";
  EXPECT_EQ(readRaw(caseDir() / "SURFACE.INP"), surfaceBefore);
  EXPECT_FALSE(Surface::IsLoaded()) << "nor loads the element form";
}

TEST_F(OutWallForm, WithoutTheMaterialsNoWallIsFittedOrShown) {
  fs::remove(project() / "OPAQUE.LIB");
  script().answerMessage(Dialogs::vbOK, "No file : Opaque.lib in projects library");
  OutWall& form = OutWall::Load();
  EXPECT_EQ(script().shown().back().prompt, "No file : Opaque.lib in projects library");
  EXPECT_EQ(form.Types().size(), 13u);
  EXPECT_TRUE(form.Materials().empty());
  EXPECT_TRUE(form.mebUval->text().isEmpty()) << "no conductivities, no U value";
  form.mebUval->setText("0.3");
  form.bOk_Click();
  EXPECT_FALSE(OutWall::IsLoaded());
  EXPECT_EQ(readRaw(walls()), wallsBefore) << "nothing fitted; whole millimetres rewritten as they were";
}

TEST_F(OutWallForm, AMaterialMissingFromTheMaterialsIsNamedAndItsTypeNotFitted) {
  replaceType(3, {"\t1\t70", "\t99\t150"});  // material 99 is not in OPAQUE.LIB
  script().answerMessage(Dialogs::vbOK, "material 99");
  OutWall& form = OutWall::Load();
  form.mebUval->setText("0.3");
  form.bOk_Click();
  EXPECT_FALSE(OutWall::IsLoaded());
  EXPECT_EQ(layersOf(3), (std::vector<std::string>{"\t1\t70", "\t99\t150"})) << "kept as it was";
}

TEST_F(OutWallForm, ALibraryThatCouldNotBeReadWholeIsNotRewritten) {
  // A 21st layer cannot be held; rewriting would lose it.
  std::vector<std::string> many(21, "\t1\t10");
  replaceType(12, many);
  script().answerMessage(Dialogs::vbOK, "more than 20 layers");
  OutWall& form = OutWall::Load();
  script().answerMessage(Dialogs::vbOK, "could not be read whole");
  form.bOk_Click();
  EXPECT_EQ(readRaw(walls()), wallsBefore);
  EXPECT_EQ(readRaw(caseDir() / "SURFACE.INP"), surfaceBefore);
  EXPECT_TRUE(OutWall::IsLoaded());
}

// OPAQUE.LIB holds conductivities with a point: one written with a comma is
// named as it is read and gives its material no conductivity.
TEST_F(OutWallForm, AConductivityWithADecimalCommaIsNotRead) {
  std::string materials = readRaw(project() / "OPAQUE.LIB");
  const std::size_t at = materials.find("\t0.038\t");
  ASSERT_NE(at, std::string::npos);
  materials.replace(at, 7, "\t0,038\t");
  writeRaw(project() / "OPAQUE.LIB", materials);
  script().answerMessage(Dialogs::vbOK, "conductivity \"0,038\"");
  script().answerMessage(Dialogs::vbOK, "material 20 has no conductivity");
  OutWall& form = OutWall::Load();
  ASSERT_EQ(script().shown().size(), 2u);
  EXPECT_NE(script().shown()[0].prompt.indexOf(QStringLiteral("OPAQUE.LIB line 20")), -1)
      << script().shown()[0].prompt.toStdString();
  ASSERT_GE(form.Types().size(), 3u);
  EXPECT_EQ(form.Types()[2].layers[1].material, 20);
  EXPECT_EQ(form.Types()[2].layers[1].conductivity, 0);
}

// The types the form rewrites are written whole; lines that are no type of
// its own (an empty line, a type without a name) stay as they were.
TEST_F(OutWallForm, LinesThatAreNoTypeStayAsTheyWere) {
  const std::string notTypes = "\r\n14\t \r\n\t1\t7.5\r\n";
  writeRaw(walls(), readRaw(walls()) + notTypes);
  wallsBefore = readRaw(walls());
  OutWall& form = OutWall::Load();
  form.mebUval->setText("0.25");
  form.bOk_Click();
  EXPECT_FALSE(OutWall::IsLoaded());
  const std::string after = readRaw(walls());
  ASSERT_GT(after.size(), notTypes.size());
  EXPECT_EQ(after.substr(after.size() - notTypes.size()), notTypes);
  EXPECT_TRUE(script().shown().empty()) << "an empty line loses nothing";
  EXPECT_NE(after, wallsBefore) << "the outer types were fitted";
}

// ---- The check of the U box ---------------------------------------------------

TEST_F(OutWallForm, TheCheckOfTheUBox) {
  struct Case {
    int decimalFlag;
    const char* typed;
    const char* message;  // nullptr: the check passes
  };
  const Case cases[] = {
      {1, "1,5", nullptr},
      {2, "1.5", nullptr},
      {2, "0.25", nullptr},
      {2, "1.51", "U-värdet ska vara  <= 1.5 W/m2K\r"},
      {1, "1,51", "U-värdet ska vara  <= 1.5 W/m2K\r"},
      {2, "0", "U-värde (> 0)\r"},
      {2, "0.0.", "U-värde (> 0)\r"},  // several separators pass the syntax test
      // Below the least U-value the wall engine computes every wall of.
      {2, "0.05", nullptr},
      {2, "0.049", "U-värdet ska vara  >= 0.05 W/m2K\r"},
      {1, "0,001", "U-värdet ska vara  >= 0,05 W/m2K\r"},
      {2, "", "U-värde ska vara ett tal\r"},
      {2, "-1", "U-värde ska vara ett tal\r"},
      {2, ".", "U-värde ska vara ett tal\r"},
      // The other separator: the second line names the one the box takes.
      {1, "1.5", "U-värde ska vara ett tal\rSkriv talet med decimalkomma (,)\r"},
      {2, "1,5", "U-värde ska vara ett tal\rSkriv talet med decimalpunkt (.)\r"},
      {2, "0,18", "U-värde ska vara ett tal\rSkriv talet med decimalpunkt (.)\r"},
      {2, "1e0", "U-värde ska vara ett tal\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " with setting " + std::to_string(c.decimalFlag));
    TORVE1::DecimalFlag = c.decimalFlag;
    OutWall& form = OutWall::Load();
    form.rbHeavy[0]->setChecked(true);
    form.mebUval->setText(QString::fromLatin1(c.typed));
    const std::size_t before = script().shown().size();
    if (c.message) script().answerMessage(Dialogs::vbOK, QString::fromUtf8(c.message));
    form.bOk_Click();
    if (c.message) {
      ASSERT_EQ(script().shown().size(), before + 1);
      const Dialogs::ShownBox& box = script().shown().back();
      EXPECT_EQ(box.prompt, QString::fromUtf8(c.message));
      EXPECT_EQ(box.title, QString::fromUtf8("Kontroll av indata"));
      EXPECT_EQ(box.style, Dialogs::vbExclamation);
      ASSERT_TRUE(OutWall::IsLoaded()) << "the form stays open";
      EXPECT_EQ(form.mebUval->text(), QString::fromLatin1(c.typed)) << "the typed text is kept";
      EXPECT_TRUE(form.rbHeavy[0]->isChecked());
      EXPECT_EQ(readRaw(walls()), wallsBefore);
      EXPECT_EQ(readRaw(caseDir() / "SURFACE.INP"), surfaceBefore);
      OutWall::Unload();
    } else {
      EXPECT_EQ(script().shown().size(), before);
      EXPECT_FALSE(OutWall::IsLoaded());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Back to the installed state for the next row.
    writeRaw(walls(), wallsBefore);
    writeRaw(caseDir() / "SURFACE.INP", surfaceBefore);
  }
}

// ---- Fitting, rewriting, assigning ----------------------------------------

TEST_F(OutWallForm, OkFitsAllThreeOuterTypesRewritesTheLibraryAndSetsTheElements) {
  // A layer of 12.4 mm in a type that is not fitted is kept as it stands,
  // and so is a layer of a fitted type that is not the insulating one.
  replaceType(6, {"\t1\t12.4"});
  replaceType(3, {"\t1\t70.4", "\t20\t50", "\t1\t150"});
  OutWall& form = OutWall::Load();
  form.mebUval->setText("0.25");
  form.rbHeavy[0]->setChecked(true);   // outer wall heavy
  form.rbLight[1]->setChecked(true);   // inner walls light
  form.rbHeavy[2]->setChecked(true);   // floor and ceiling heavy
  form.bOk_Click();
  EXPECT_FALSE(OutWall::IsLoaded());
  EXPECT_FALSE(Surface::IsLoaded()) << "the element form was confirmed";
  EXPECT_TRUE(script().shown().empty());

  // Insulation fitted to 1/0.25 = 4 m2K/W, by hand:
  //   Ytter tung:   R = 0.17 + 0.070/2.3 + 0.150/2.3 = 0.26565; (4 - R) x 38 = 141.9 -> 142
  //   Ytter mellan: R = 0.17 + 0.015 + 0.2/0.14 + 0.01/0.4 = 1.63857; (4 - R) x 38 = 89.7 -> 90
  //   Ytter lett:   R = 0.17 + 0.022/0.13 + 0.028/0.15 + 0.009/0.21 + 0.013/0.21 = 0.63066;
  //                 (4 - R) x 46 = 154.99 -> 155
  EXPECT_EQ(layersOf(3), (std::vector<std::string>{"\t1\t70.4", "\t20\t142", "\t1\t150"}));
  EXPECT_EQ(layersOf(2), (std::vector<std::string>{"\t21\t15", "\t20\t90", "\t2\t200", "\t22\t10"}));
  EXPECT_EQ(layersOf(1), (std::vector<std::string>{"\t8\t22", "\t7\t28", "\t5\t9", "\t46\t155", "\t5\t13"}));
  EXPECT_EQ(layersOf(6), (std::vector<std::string>{"\t1\t12.4"}));
  // Everything else as it was, in the same order.
  const auto after = wallLines();
  const auto before = platform::splitLines(wallsBefore);
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
  EXPECT_EQ(changed, 3);
  EXPECT_NE(readRaw(walls()).find("\r\n"), std::string::npos);

  // The case's copy of the library.
  EXPECT_EQ(readRaw(*platform::resolve(caseDir() / "walls.lib")), readRaw(walls()));

  const auto c = constructions();
  for (const char* e : {"OWleft", "OWright", "OWdown", "OWup"}) EXPECT_EQ(c.at(e), "3") << e;
  for (const char* e : {"LeftW", "RightW", "Back"}) EXPECT_EQ(c.at(e), "4") << e;
  for (const char* e : {"Floor", "Ceiling"}) EXPECT_EQ(c.at(e), "9") << e;
  EXPECT_EQ(c.at("WFdown"), "10") << "other elements keep theirs";
  EXPECT_EQ(lines(caseDir() / "Thermal.Inp"), std::vector<std::string>{"XXXXXX"});
}

// The element form's OK fails (a full disk: SURFACE.INP is bigger than the
// limit, WALLS.LIB is not): the library and the case's copy of it are not
// written either, and the form stays open.
TEST_F(OutWallForm, NothingIsWrittenWhenTheElementFormCannotBeConfirmed) {
  const fs::path caseWalls = caseDir() / "walls.lib";
  writeRaw(caseWalls, "the case's own copy\r\n");
  ASSERT_GT(surfaceBefore.size(), 2048u);
  ASSERT_LT(wallsBefore.size(), 1536u);
  OutWall& form = OutWall::Load();
  form.mebUval->setText("0.25");
  script().answerMessage(Dialogs::vbOK, "SURFACE.INP was not written");
  {
    testenv::FileSizeLimit fullDisk(1536);
    form.bOk_Click();
  }
  EXPECT_TRUE(OutWall::IsLoaded());
  EXPECT_EQ(readRaw(walls()), wallsBefore);
  EXPECT_EQ(readRaw(caseWalls), "the case's own copy\r\n");
  EXPECT_EQ(readRaw(caseDir() / "SURFACE.INP"), surfaceBefore);

  // With room on the disk the same OK writes all three.
  form.bOk_Click();
  EXPECT_FALSE(OutWall::IsLoaded());
  EXPECT_NE(readRaw(walls()), wallsBefore);
  EXPECT_EQ(readRaw(*platform::resolve(caseWalls)), readRaw(walls()));
}

TEST_F(OutWallForm, FittingTheInsulatingLayer) {
  using Type = OutWallInput::WallType;
  auto type = [](std::vector<OutWallInput::WallLayer> layers) {
    Type t;
    t.layerCount = static_cast<int>(layers.size());
    t.layers = std::move(layers);
    return t;
  };
  struct Case {
    const char* what;
    Type type;
    double u;
    int fitted;                      // layer index returned
    std::vector<double> thicknesses;  // afterwards
  };
  const Case cases[] = {
      {"exactly 0.048 counts as insulating", type({{1, 50, 0.048}}), 0.5, 1, {88}},  // (2 - 0.17) x 48 = 87.84
      {"a half goes to the even number (2.5 -> 2)", type({{1, 141, 0.2}, {6, 10, 0.02}}), 1.0, 2, {141, 2}},
      {"a half goes to the even number (3.5 -> 4)", type({{1, 1289, 0.8}, {6, 10, 0.016}}), 0.5, 2, {1289, 4}},
      {"the rest already too warm: 1 mm", type({{1, 2300, 2.3}, {6, 50, 0.04}}), 1.5, 2, {2300, 1}},
      // (1/1.5 - 0.17) x 35 = 17.38 -> 17 gives 1.525 > 1.5; grown to 18.
      {"grown while the type exceeds 1.5", type({{6, 50, 0.035}}), 1.5, 1, {18}},
      // The bound is the fixed 1.5, not the U asked for: with U = 3 (beyond
      // the check) 1 mm gives 1/(0.37 + 1/40) = 2.53; grown to 12 mm (1.49).
      {"1 mm grown up to the fixed bound", type({{1, 4000, 20.0}, {6, 50, 0.04}}), 3.0, 2, {4000, 12}},
      {"only the last insulating layer is fitted and none counts",
       type({{6, 100, 0.04}, {1, 230, 2.3}, {15, 80, 0.036}}), 0.5, 3, {100, 230, 62}},  // (2 - 0.27) x 36 = 62.28
      {"no insulating layer: nothing fitted", type({{1, 200, 2.3}}), 0.3, 0, {200}},
      {"unknown material: nothing fitted", type({{1, 200, 2.3}, {99, 80, 0.0}}), 0.3, 0, {200, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Type t = c.type;
    EXPECT_EQ(OutWallInput::FitInsulation(t, c.u), c.fitted);
    ASSERT_EQ(t.layers.size(), c.thicknesses.size());
    for (std::size_t k = 0; k < t.layers.size(); ++k) EXPECT_DOUBLE_EQ(t.layers[k].thickness, c.thicknesses[k]) << k;
    if (c.fitted) {
      EXPECT_LE(OutWallInput::TypeUValue(t), 1.5);
    }
  }
  // The load step's U formula: 2.33 m2K/W of layers gives 0.4; an unknown
  // material gives no value instead of a division by zero.
  EXPECT_DOUBLE_EQ(OutWallInput::TypeUValue(type({{6, 93.2, 0.04}})), 1 / 2.5);
  EXPECT_EQ(OutWallInput::TypeUValue(type({{6, 93.2, 0.0}})), 0);
}

TEST_F(OutWallForm, TheCommaSettingReadsAndWritesTheSameWall) {
  QLocale::setDefault(QLocale(QLocale::Swedish));
  TORVE1::DecimalFlag = 1;
  OutWall& form = OutWall::Load();
  EXPECT_EQ(form.mebUval->text(), "0,234");
  form.mebUval->setText("0,25");
  form.bOk_Click();
  EXPECT_FALSE(OutWall::IsLoaded());
  EXPECT_EQ(layersOf(2), (std::vector<std::string>{"\t21\t15", "\t20\t90", "\t2\t200", "\t22\t10"}));
  const auto c = constructions();
  EXPECT_EQ(c.at("OWleft"), "2");
  EXPECT_EQ(c.at("Back"), "5");
  EXPECT_EQ(c.at("Ceiling"), "8");
}

TEST_F(OutWallForm, SetWallNamesWhatItCannotFind) {
  OutWall& form = OutWall::Load();
  EXPECT_TRUE(form.SetWall("OWup", "Ytter tung"));
  EXPECT_EQ(form.Elements()->Table().names[static_cast<std::size_t>(form.Elements()->Current())], "OWup");
  EXPECT_FALSE(form.SetWall("NoSuchWall", "Ytter tung"));
  EXPECT_FALSE(form.SetWall("OWup", "No such type"));

  // Without the medium outer type the elements keep theirs and OK says so.
  replaceType(2, {"\t21\t15"});
  std::vector<std::string> renamed;
  for (std::string line : wallLines()) {
    if (line.rfind("2\t", 0) == 0) line = "2\tYtter gammal";
    renamed.push_back(line);
  }
  ASSERT_TRUE(platform::writeFileAtomic(walls(), platform::joinLinesCrlf(renamed)));
  OutWall::Unload();
  Surface::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  OutWall& again = OutWall::Load();
  again.mebUval->setText("0.3");
  again.rbmean[3]->setChecked(true);
  script().answerMessage(Dialogs::vbOK, "OWleft - Ytter mellan");
  again.bOk_Click();
  EXPECT_FALSE(OutWall::IsLoaded());
  EXPECT_EQ(constructions().at("OWleft"), "2");
}

// ---- Opened from the main window and driven by the g-value form --------------

class OutWallDriven : public InstalledTreeTest {
 protected:
  void SetUp() override {
    InstalledTreeTest::SetUp();
    // The g-value form describes the window type through glazeprops.
    std::filesystem::create_symlink(std::filesystem::path(CORVANE_BINARY_DIR) / "glazeprops" / "libglazeprops.so",
                                    system() / "libglazeprops.so");
  }
  void TearDown() override {
    F_Gvalue::Unload();
    OutWall::Unload();
    ThermLoad::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TORVE1::CalculationMode = 0;
    InstalledTreeTest::TearDown();
  }
  std::map<std::string, std::string> constructions() const {
    TORVE1::ElementTable table;
    int count = 0;
    TORVE1::ReadSurfaceInp(table, count, *platform::resolve(project() / "temporar"));
    std::map<std::string, std::string> out;
    for (int e = 1; e <= count; ++e)
      out[table.names[e]] = table.attributes[e][TORVE1::SurfaceAttr::MainConstruction];
    return out;
  }
  std::vector<std::string> outerLayers(const std::string& name) const {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : lines(*platform::resolve(project() / "WALLS.LIB"))) {
      if (!line.empty() && line.front() != '\t') {
        in = line.find(name) != std::string::npos;
        continue;
      }
      if (in) out.push_back(line);
    }
    return out;
  }
};

TEST_F(OutWallDriven, TheWallsButtonShowsTheForm) {
  QLocale::setDefault(QLocale::c());
  StartForm& window = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  bool shown = false;
  script().onModal("OutWall", [&](QDialog& form) {
    shown = true;
    EXPECT_FALSE(static_cast<OutWall&>(form).mebUval->text().isEmpty());
    static_cast<OutWall&>(form).bCancel_Click();
  });
  window.bWalls_Click();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(OutWall::IsLoaded());
}

TEST_F(OutWallDriven, TheGValueFormHoldsTheWallFixedAndPutsItBack) {
  QLocale::setDefault(QLocale::c());
  StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  const auto original = constructions();
  ASSERT_EQ(original.at("OWleft"), "2");

  F_Gvalue& form = F_Gvalue::Load();
  EXPECT_FALSE(OutWall::IsLoaded());
  EXPECT_EQ(form.SavedUValue, "0.234");
  EXPECT_EQ(form.SavedConstruction, (std::array<bool, 9>{false, true, false, false, true, false, false, true, false}));
  // Light constructions everywhere, the light outer wall fitted to 0.150:
  // (1/0.15 - 0.63066) x 46 = 277.7 -> 278 mm.
  auto c = constructions();
  for (const char* e : {"OWleft", "OWright", "OWdown", "OWup"}) EXPECT_EQ(c.at(e), "1") << e;
  for (const char* e : {"LeftW", "RightW", "Back"}) EXPECT_EQ(c.at(e), "4") << e;
  for (const char* e : {"Floor", "Ceiling"}) EXPECT_EQ(c.at(e), "7") << e;
  EXPECT_EQ(outerLayers("Ytter lett").at(3), "\t46\t278");

  form.bOK_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(F_Gvalue::IsLoaded());
  EXPECT_FALSE(OutWall::IsLoaded());
  EXPECT_EQ(constructions(), original);
  // 0.234 again: (1/0.234 - 1.63857) x 38 = 100.1 -> 100, the installed wall.
  EXPECT_EQ(outerLayers("Ytter mellan").at(1), "\t20\t100");
  EXPECT_EQ(OutWall::Load().mebUval->text(), "0.234");
  EXPECT_TRUE(script().shown().empty()) << script().shown().front().prompt.toStdString();
}

}  // namespace

// ---- The form's work without the form ------------------------------------------------

namespace {

using OutWallInput::Weight;

// The element form's part as the form did it: the element's list entry
// clicked (again, when it is selected already), then the type chosen in
// the construction combo.
bool setWallThroughTheForm(const QString& element, const QString& typeName) {
  Surface& surface = Surface::Load();
  const int row = Shade::FindListIndex(*surface.SurfList, element);
  if (row < 0) return false;
  const bool alreadySelected = DialogLists::FirstSelectedRow(*surface.SurfList) == row;
  surface.SurfList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  if (alreadySelected) surface.SurfList_Click();
  if (surface.CurrentElement() != row + 1) return false;
  if (typeName.isEmpty()) return true;
  const int entry = Shade::FindListIndex(*surface.M_Wall, typeName);
  if (entry < 0) return false;
  surface.M_Wall->setCurrentIndex(entry);
  return true;
}

struct FormRun {
  QString shownUValue;
  OutWallInput::Choices shownChoices{};
  OutWallInput::Outcome outcome;
};

// The outer-wall form's Load and OK as they drove the hidden element form:
// the same library work, the elements through the form's list and combo,
// then its OK.
FormRun throughTheForm(const QString& uValue, const OutWallInput::Choices& choices) {
  FormRun run;
  Surface::Load();
  OutWallInput::Walls walls;
  const char* const read[3] = {"OWleft", "LeftW", "Floor"};
  for (std::size_t g = 0; g < 3; ++g)
    run.shownChoices[g] = OutWallInput::WeightOf(
        setWallThroughTheForm(QString::fromLatin1(read[g]), QString())
            ? platform::toCp1252(Surface::Loaded()->M_Wall->currentText())
            : std::string());
  OutWallInput::ReadLibrary(walls, TORVE1::ProjectPath, OutWallInput::Show);
  run.shownUValue = OutWallInput::ShownUValue(walls.types, run.shownChoices[0]);

  const std::optional<OutWallInput::Fitting> fitting =
      OutWallInput::Fit(walls, uValue, choices, OutWallInput::Show, &run.outcome);
  if (!fitting) {
    Surface::Unload();
    return run;
  }
  const char* const names[3][3] = {{"Ytter lett", "Ytter mellan", "Ytter tung"},
                                   {"Insida lett", "Insida mellan", "Insida tung"},
                                   {"Golv lett", "Golv mellan", "Golv tung"}};
  const std::vector<std::vector<const char*>> groups = {
      {"OWleft", "OWright", "OWdown", "OWup"}, {"LeftW", "RightW", "Back"}, {"Floor", "Ceiling"}};
  QStringList notFound;
  for (std::size_t g = 0; g < 3; ++g) {
    const QString type = QString::fromLatin1(names[g][static_cast<int>(choices[g])]);
    for (const char* element : groups[g])
      if (!setWallThroughTheForm(QString::fromLatin1(element), type))
        notFound << QString::fromLatin1(element) + QStringLiteral(" - ") + type;
  }
  if (!notFound.isEmpty()) OutWallInput::Show(OutWallInput::NotFoundNotice(notFound));
  if (!Surface::Load().Command1_Click()) {
    Surface::Unload();
    return run;
  }
  run.outcome.done = OutWallInput::WriteLibrary(walls, *fitting, TORVE1::CasePath, TORVE1::ProjectPath,
                                                OutWallInput::Show);
  return run;
}

}  // namespace

TEST_F(OutWallForm, TheWorkWithoutTheFormWritesWhatTheFormWrote) {
  const fs::path surfaceFile = caseDir() / "SURFACE.INP";
  const std::vector<std::string> delivered = lines(surfaceFile);
  using testenv::withElementAttributes;
  std::vector<std::string> noBack = delivered;
  *std::find(noBack.begin(), noBack.end(), "Back") = "Rear";
  // A shading screen in front of the window, as the device forms add it.
  std::vector<std::string> withDevice = delivered;
  for (const char* line : {"XScreen", "\t0", "\t90", "\t0", "\t0.1", "\t0.6", "\t0.7", "\t0", "\t0", "\t1.4",
                           "\t1.6", "\t", "\t", "\t", "\t", "\t0", "\t70", "\t20", "\t87", "\t87", "\t", "\t", "\t",
                           "\t", "\t", "\t", "\t", "\t", "\t"})
    withDevice.emplace_back(line);
  const OutWallInput::Choices medium = {Weight::Medium, Weight::Medium, Weight::Medium};
  const OutWallInput::Choices mixed = {Weight::Heavy, Weight::Light, Weight::Heavy};
  struct Row {
    const char* what;
    std::vector<std::string> surface;
    const char* uValue;
    OutWallInput::Choices choices;
    int formBoxes;  // message boxes the form shows
  };
  const Row rows[] = {
      {"the delivered room, heavy outer and light inner walls", delivered, "0.25", mixed, 0},
      {"the delivered room as it stands", delivered, "0.234", medium, 0},
      {"a U value the check refuses", delivered, "1.51", mixed, 1},
      {"the least U value", delivered, "0.05", mixed, 0},
      {"an element without its construction in the library", withElementAttributes(delivered, {{"OWleft", 15, "77"}}),
       "0.25", mixed, 4},
      {"the first element refused as read", withElementAttributes(delivered, {{"Floor", 2, "200"}}), "0.25", mixed, 15},
      {"an outer wall refused when it is left", withElementAttributes(delivered, {{"OWup", 2, "200"}}), "0.25",
       mixed, 8},
      {"the ceiling refused by the element form's OK", withElementAttributes(delivered, {{"Ceiling", 9, "0"}}),
       "0.25", mixed, 1},
      {"an inner wall missing", noBack, "0.25", mixed, 1},
      {"a case with a shading device", withDevice, "0.2", mixed, 0},
  };
  const auto files = [&] {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(caseDir()))
      if (entry.is_regular_file()) all[entry.path().filename().string()] = readRaw(entry.path());
    all["project WALLS.LIB"] = readRaw(walls());
    return all;
  };
  const auto restore = [&](const std::map<std::string, std::string>& all) {
    for (const auto& entry : fs::directory_iterator(caseDir()))
      if (entry.is_regular_file() && !all.count(entry.path().filename().string())) fs::remove(entry.path());
    for (const auto& [name, bytes] : all)
      writeRaw(name == "project WALLS.LIB" ? walls() : caseDir() / name, bytes);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    writeRaw(walls(), wallsBefore);
    ASSERT_TRUE(platform::writeFileAtomic(surfaceFile, platform::joinLinesCrlf(row.surface)));
    const auto before = files();
    for (int k = 0; k < row.formBoxes; ++k) script().answerMessage(Dialogs::vbOK);
    std::size_t from = script().shown().size();
    const FormRun form = throughTheForm(QString::fromLatin1(row.uValue), row.choices);
    Surface::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The form shows a refusal again at each later step; the editor once.
    std::vector<OutWallInput::Notice> formNotices;
    std::optional<OutWallInput::Notice> refusal;
    for (std::size_t k = from; k < script().shown().size(); ++k) {
      const Dialogs::ShownBox& box = script().shown()[k];
      const OutWallInput::Notice notice{box.title, box.prompt, box.style};
      if (box.title == QString::fromLatin1(Surface::kCheckTitle)) {
        if (refusal == notice) continue;
        refusal = notice;
      }
      formNotices.push_back(notice);
    }
    EXPECT_EQ(static_cast<int>(script().shown().size() - from), row.formBoxes);
    const auto formFiles = files();

    restore(before);
    std::vector<OutWallInput::Notice> notices;
    const OutWallInput::Tell collect = [&notices](const OutWallInput::Notice& n) { notices.push_back(n); };
    OutWallInput::Walls walls = OutWallInput::Read(caseDir(), project(), collect);
    EXPECT_EQ(walls.uValue, form.shownUValue);
    EXPECT_EQ(walls.choices, form.shownChoices);
    const OutWallInput::Outcome outcome =
        OutWallInput::Apply(walls, QString::fromLatin1(row.uValue), row.choices, caseDir(), project(), collect);
    EXPECT_EQ(outcome.done, form.outcome.done);
    EXPECT_EQ(outcome.focusUValue, form.outcome.focusUValue);
    std::string shownByTheForm;
    for (const auto& n : formNotices) shownByTheForm += "[" + n.title.toStdString() + "] " + n.text.toStdString() + "\n";
    ASSERT_EQ(notices.size(), formNotices.size()) << shownByTheForm;
    for (std::size_t k = 0; k < notices.size(); ++k) {
      EXPECT_EQ(notices[k].title, formNotices[k].title) << k;
      EXPECT_EQ(notices[k].text, formNotices[k].text) << k;
      EXPECT_EQ(notices[k].style, formNotices[k].style) << k;
    }
    const auto after = files();
    EXPECT_EQ(after, formFiles);
    EXPECT_EQ(after != before, outcome.done) << "written only when done";
    restore(before);
  }
}
