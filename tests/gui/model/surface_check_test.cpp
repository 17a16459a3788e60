// The element check of Surface: one table of elements and typed values with
// the exact message each gives.
#include "model/surface.h"

#include "foundation/dialogs.h"
#include "foundation/settings.h"
#include "scripted_fixture.h"
#include "test_env.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using testenv::writeRaw;

using Attributes = std::map<int, std::string>;

// An element is one name line followed by one line per attribute, and the position of a line is
// what gives an attribute its number. A number missing from the map therefore still gets a line,
// holding just a TAB; skipping it would shift every later value to a wrong attribute.
std::string block(const std::string& name, const Attributes& attributes) {
  std::string text = name + "\r\n";
  // Attributes are numbered from 1. A key outside 1 to kElementAttributes is dropped without
  // notice.
  for (int j = 1; j <= TORVE1::kElementAttributes; ++j) {
    const auto it = attributes.find(j);
    text += "\t" + (it == attributes.end() ? std::string() : it->second) + "\r\n";
  }
  return text;
}

// Elements that pass the check as they are loaded.
const Attributes kWall = {{1, "0"},  {2, "90"}, {3, "180"}, {4, "0"},   {5, "0"},   {6, "0"},
                          {7, "0"},  {8, "1"},  {9, "3"},   {10, "2.5"}, {15, "1"}, {16, "70"},
                          {17, "70"}, {18, "87"}, {19, "87"}};
// A shading screen is construction "0" in attribute 15, which differs from an empty attribute,
// meaning no construction. Its second value, 20 in attribute 17, counts as transmittance, so the
// sum tested is 70 + 20 = 90. Attributes 7 and 8 are both 0, outdoor on either side.
const Attributes kScreen = {{1, "0"}, {2, "90"}, {3, "180"}, {4, "0"},   {5, "-1"},  {6, "2"},  {7, "0"},
                            {8, "0"}, {9, "3"},  {10, "1"},  {15, "0"}, {16, "70"}, {17, "20"}, {18, "87"},
                            {19, "87"}};
// A 3 x 3 m rectangle with a 1 x 1 m hole at 1.5, 1.5, both opaque.
const Attributes kHoled = {{1, "2"},   {2, "90"},  {3, "180"}, {4, "0"},   {5, "0"},   {6, "0"},   {7, "0"},
                           {8, "1"},   {9, "3"},   {10, "3"},  {11, "1"},  {12, "1"},  {13, "1.5"}, {14, "1.5"},
                           {15, "1"},  {16, "70"}, {17, "70"}, {18, "87"}, {19, "87"}, {22, "2"},  {23, "60"},
                           {24, "60"}, {25, "80"}, {26, "80"}};

// Takes its own copy, so the shared constants stay as they are. An erased key comes out of block()
// as an empty attribute.
Attributes without(Attributes a, std::initializer_list<int> keys) {
  for (int k : keys) a.erase(k);
  return a;
}

// One row of the table: the element goes to SURFACE.INP and is loaded, edit changes the controls,
// and the check then has to give the message.
struct CheckCase {
  const char* what;
  Attributes element;
  // Edits set the controls directly and store nothing, because the check judges what the form
  // shows.
  std::function<void(Surface&)> edit;
  const char* message;  // the whole box text; empty when the check passes
  // 2 takes the point as decimal separator, 1 the comma. Under 1 a typed point still passes, as
  // the row with B = 1.5 shows.
  int decimalFlag = 2;
};

// Gives each test a project folder of its own and puts the global paths and the decimal setting
// back afterwards.
class SurfaceCheckTest : public ScriptedDialogTest {
 protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    // Both variables point into the temporary folder, so a lookup through them does not reach the
    // user's own files.
    env.set("HOME", tmp.path().string()).set("CORVANE_REGISTRY", (tmp / "registry.ini").string());
    // The order matters: TearDown takes the project path from index 0 and the case path from index
    // 1.
    saved = {TORVE1::ProjectPath, TORVE1::CasePath};
    savedDecimal = TORVE1::DecimalFlag;
    fs::create_directories(tmp / "shade" / "base1");
    TORVE1::ProjectPath = (tmp / "shade").string();
    TORVE1::CasePath = (tmp / "shade" / "base1").string();
    // Two constructions, numbered 1 and 2. In the M_Wall list they follow the entry for none at
    // index 0 and the shading screen at index 1, so construction 1 sits at index 2.
    writeRaw(tmp / "shade" / "WALLS.LIB", "1\tBrick\r\n\t3\t100\r\n2\tLight\r\n\t4\t50\r\n");
    writeRaw(tmp / "shade" / "WNDTP.LIB", "1\tDouble\t4\r\n");
  }
  void TearDown() override {
    // The form goes first, while the global paths still name the folder it was loaded from.
    unload();
    TORVE1::ProjectPath = saved[0];
    TORVE1::CasePath = saved[1];
    TORVE1::DecimalFlag = savedDecimal;
    ScriptedDialogTest::TearDown();
  }
  // Can be called with no form loaded, as the first load of a test does.
  static void unload() {
    if (Surface::IsLoaded()) Surface::Unload();
    // Qt destroys an object given to deleteLater only when its DeferredDelete event is delivered,
    // and no event loop runs between the rows. Sending these events here keeps old forms from
    // piling up until the end of the table.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Replaces any loaded form, so a reference from an earlier call must not be used after this one.
  // The file has to be written before Load, which reads it.
  Surface& load(const Attributes& element) {
    unload();
    writeRaw(fs::path(TORVE1::CasePath) / "SURFACE.INP", block("E1", element));
    return Surface::Load();
  }

  testenv::TempDir tmp;
  testenv::EnvGuard env;
  std::vector<std::string> saved;
  int savedDecimal = 0;
};

// Two overloads, because the volume numbers stand in labels while the other values stand in edit
// boxes. The text is given as UTF-8.
void set(QLineEdit* box, const char* text) { box->setText(QString::fromUtf8(text)); }
void set(QLabel* label, const char* text) { label->setText(QString::fromUtf8(text)); }

TEST_F(SurfaceCheckTest, EachRuleGivesItsMessage) {
  // Many rows sit on both sides of a limit. The wall is 2.5 m high, so Z = 997.49 puts its top at
  // 999.99 and passes, while 997.5 gives 1000 and fails. For the hole, B = 3 and E = 2.99 leave
  // just the 0.01 needed, and a screen of 70 + 30 reaches 100 without passing it.
  const std::vector<CheckCase> cases = {
      {"loaded wall", kWall, [](Surface&) {}, ""},
      {"empty zenith", kWall, [](Surface& s) { set(s.Zenith, ""); }, "Zenith måste vara ett värde (-180 - 180)\r"},
      {"zenith 180", kWall, [](Surface& s) { set(s.Zenith, "180"); }, ""},
      {"zenith 181", kWall, [](Surface& s) { set(s.Zenith, "181"); }, "Zenith måste vara ett värde (-180 - 180)\r"},
      {"azimuth -360", kWall, [](Surface& s) { set(s.Azimuth, "-360"); }, ""},
      {"azimuth -361", kWall, [](Surface& s) { set(s.Azimuth, "-361"); },
       "Azimuth måste vara ett värde (-360 - 360)\r"},
      {"decimal comma", kWall, [](Surface& s) { set(s.X, "1,5"); }, "X måste vara ett värde(-99.99 - 999.99)\r"},
      {"decimal point", kWall, [](Surface& s) { set(s.X, "1.5"); }, ""},
      {"decimal comma with the comma setting", kWall, [](Surface& s) { set(s.X, "1,5"); }, "", 1},
      {"decimal point with the comma setting", kWall, [](Surface& s) { set(s.B, "1.5"); }, "", 1},
      {"comma value read whole", kWall, [](Surface& s) { set(s.Zenith, "180,5"); },
       "Zenith måste vara ett värde (-180 - 180)\r", 1},
      {"comma in a dimension", kWall, [](Surface& s) { set(s.B, "1,5"); }, "B must be a value (0 - 1099.98)\r"},
      {"exponent 15E1 is 150", kWall, [](Surface& s) { set(s.Zenith, "15E1"); }, ""},
      {"a lower-case exponent is no number of the forms", kWall, [](Surface& s) { set(s.Zenith, "15e1"); },
       "Zenith måste vara ett värde (-180 - 180)\r"},
      {"two numbers joined by a minus", kWall, [](Surface& s) { set(s.Zenith, "1-2"); },
       "Zenith måste vara ett värde (-180 - 180)\r"},
      {"exponent 19E1 is 190", kWall, [](Surface& s) { set(s.Zenith, "19E1"); },
       "Zenith måste vara ett värde (-180 - 180)\r"},
      {"z too far", kWall, [](Surface& s) { set(s.Z, "1000000"); }, "Z måste vara ett värde (-99.99 - 999.99)\r"},
      {"x beyond every number", kWall, [](Surface& s) { set(s.X, "1e400"); },
       "X måste vara ett värde(-99.99 - 999.99)\r"},
      {"x not one number", kWall, [](Surface& s) { set(s.X, "1.5.5"); },
       "X måste vara ett värde(-99.99 - 999.99)\r"},
      {"corner within the field", kWall, [](Surface& s) { set(s.Z, "997.49"); }, ""},
      {"far corner beyond the field", kWall, [](Surface& s) { set(s.Z, "997.5"); },
       "The element E1 reaches outside the room's range: corner 3: Z = 1000 m is not within -99.99 to 999.99 m\r"},
      {"ground in front", kWall, [](Surface& s) { set(s.Label43, "-1"); }, ""},
      {"front volume 9", kWall, [](Surface& s) { set(s.Label43, "9"); }, "Fram måste vara ett värde (-1 - 8)\r"},
      {"no back volume", kWall, [](Surface& s) { set(s.Label44, ""); }, "Bak måste vara ett värde (0 - 8)\r"},
      {"ground at the back", kWall, [](Surface& s) { set(s.Label44, "-1"); }, "Bak måste vara ett värde (0 - 8)\r"},
      {"same volume both sides, no screen", kWall,
       [](Surface& s) {
         set(s.Label43, "1");
         set(s.Label44, "1");
       },
       ""},
      {"screen outdoor both sides", kScreen, [](Surface&) {}, ""},
      {"screen outdoor and volume 1", kScreen, [](Surface& s) { set(s.Label44, "1"); },
       "Skugg skärm är inte tillåten mellan ute och inne \r"},
      {"screen volume 2 both sides", kScreen,
       [](Surface& s) {
         set(s.Label43, "2");
         set(s.Label44, "2");
       },
       "Fram och bak för skugg skärm kan bara vara ute \r"},
      {"screen between two volumes", kScreen,
       [](Surface& s) {
         set(s.Label43, "1");
         set(s.Label44, "2");
       },
       ""},
      {"screen 70 + 40", kScreen, [](Surface& s) { set(s.M_AbsB, "40"); }, "Absorptance + transmittance > 100\r"},
      {"screen 70 + 30", kScreen, [](Surface& s) { set(s.M_AbsB, "30"); }, ""},
      {"absorptance 101", kWall, [](Surface& s) { set(s.M_AbsF, "101"); }, "Absorptance must be a value (0 - 100)\r"},
      {"back emittance 0", kWall, [](Surface& s) { set(s.M_EmmB, "0"); }, "Emittance must be a value (1 - 100)\r"},
      {"front emittance 0", kWall, [](Surface& s) { set(s.M_EmmF, "0"); }, ""},
      {"no construction", kWall, [](Surface& s) { s.M_Wall->setCurrentIndex(0); }, "A wall (main) must be selected\r"},
      {"side A zero", kWall, [](Surface& s) { set(s.A, "0"); }, "A must be a value (0 - 1099.98)\r"},
      {"triangle needs C", kWall, [](Surface& s) { s.Shape->setCurrentIndex(1); }, "C must be a value (0 - 1099.98)\r"},
      {"holed wall", kHoled, [](Surface&) {}, ""},
      {"hole E = B", kHoled, [](Surface& s) { set(s.E, "3"); }, "B - E must be >= 0.01\r"},
      {"hole E = B - 0.01", kHoled, [](Surface& s) { set(s.E, "2.99"); }, ""},
      {"hole C = E", kHoled, [](Surface& s) { set(s.E, "1"); }, "C must be < E \r"},
      {"hole F = A", kHoled, [](Surface& s) { set(s.F, "3"); }, "A - F must be >= 0.01\r"},
      {"hole D = F", kHoled, [](Surface& s) { set(s.D, "1.5"); }, "D must be < F \r"},
      {"hole side C 0", kHoled, [](Surface& s) { set(s.C, "0"); }, "C must be a value (0.01 - 1099.98)\r"},
      {"bounds in the user's separator", kHoled,
       [](Surface& s) {
         set(s.C, "0");
         set(s.E, "3");
       },
       "C must be a value (0,01 - 1099,98)\rB - E must be >= 0,01\r", 1},
      {"hole back emittance 0", kHoled, [](Surface& s) { set(s.H_EmmB, "0"); },
       "Emittance must be a value (1 - 100)\r"},
      {"screen with a hole", kHoled, [](Surface& s) { s.M_Wall->setCurrentIndex(1); },
       "Skugg skärm kan inte vara av typ 3 \r"},
      {"hole with neither construction nor window", without(kHoled, {22}), [](Surface&) {},
       "A wall (hole) must be selected\rA  window (hole) must be selected\r"},
      {"five-sided without E", kWall, [](Surface& s) { s.Shape->setCurrentIndex(4); },
       "E must be a value (0 - 1099.98)\rF - E must be > 0\r"},
      {"five-sided E < F", kWall,
       [](Surface& s) {
         // F - E is 2 - 1 = 1 here, which passes; the row before leaves both boxes empty and gets
         // both messages. C and D stay empty in this row and draw no message for this shape.
         s.Shape->setCurrentIndex(4);
         set(s.E, "1");
         set(s.F, "2");
       },
       ""},
      {"several failures in test order", kWall,
       [](Surface& s) {
         set(s.A, "0");
         set(s.Zenith, "x");
         set(s.M_EmmB, "0");
       },
       "Zenith måste vara ett värde (-180 - 180)\rA must be a value (0 - 1099.98)\r"
       "Emittance must be a value (1 - 100)\r"},
  };
  for (const auto& c : cases) {
    // Names the row in a failure report, since all rows share the same assertions.
    SCOPED_TRACE(c.what);
    // Set for each row, so a comma row does not affect the next one, and before the load, so that
    // filling the boxes and checking them use the same setting.
    TORVE1::DecimalFlag = c.decimalFlag;
    Surface& s = load(c.element);
    c.edit(s);
    // The list of shown boxes grows over the whole test, so each row counts from where it starts.
    const std::size_t before = script().shown().size();
    // Values nobody changed are the element file's: the message says so.
    const QString expected = QString::fromUtf8(c.message) +
                             (c.message[0] != '\0' && !s.Changed() ? QStringLiteral("(element E1 as SURFACE.INP holds it)")
                                                                   : QString());
    // The answer has to be waiting before CheckElement runs, since the box opens inside that call.
    if (!expected.isEmpty()) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(s.CheckElement(), expected.isEmpty());
    if (expected.isEmpty()) {
      EXPECT_EQ(script().shown().size(), before);
    } else if (script().shown().size() == before + 1) {
      // The whole text is compared, so an extra message or a different order of messages fails the
      // row as well.
      EXPECT_EQ(script().shown().back().prompt, expected);
      EXPECT_EQ(script().shown().back().title, Surface::kCheckTitle);
      EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);
    } else {
      // Without exactly one new box, back() could be a box of an earlier row or read an empty
      // list, so the row fails without looking at it.
      ADD_FAILURE() << "expected one box";
    }
  }
}

// AddShade leaves the zenith attribute empty while the box shows 0, and the check goes by the box.
// A and B are filled in because a new element has no dimensions and would fail on them.
TEST_F(SurfaceCheckTest, NewElementShowsZenithZeroAndPasses) {
  Surface& s = load(kWall);
  // AddShade checks the current element before it adds one, so this works only because the loaded
  // wall passes.
  ASSERT_TRUE(s.AddShade("Fin"));
  set(s.A, "1");
  set(s.B, "1");
  EXPECT_EQ(s.Zenith->text(), "0");
  EXPECT_TRUE(s.CheckElement());
  // The new element is number 2, after the loaded wall.
  EXPECT_EQ(s.Attribute(2, TORVE1::SurfaceAttr::ZenithAngle), "") << "the shown 0 is not stored";
}

// Both A and Zenith fail. A is emptied of its value first, yet Zenith gets the focus, because the
// order of the tests decides and not the order of the edits.
TEST_F(SurfaceCheckTest, FocusGoesToTheFirstFailingControlWhenShown) {
  Surface& s = load(kWall);
  s.show();
  set(s.A, "0");
  set(s.Zenith, "");
  script().answerMessage(Dialogs::vbOK, "Zenith");
  EXPECT_FALSE(s.CheckElement());
  // focusWidget() gives the child that holds the focus within this window, so the result does not
  // depend on the window being the active one on the desktop.
  EXPECT_EQ(s.focusWidget(), s.Zenith);
  s.hide();
}

}  // namespace
