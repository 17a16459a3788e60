// The input tests and checks of the PV awning form, with a language table of
// short marker texts so every message is compared whole.
#include "pv_fixture.h"

#include <QPlainTextEdit>

#include <functional>

namespace {

// Opens the form on a known product with valid dimensions, so that a test only has to change the
// boxes it is about. The marker texts replace the real messages, which lets the tests compare a
// whole message instead of searching for parts of it.
class PvChecksTest : public PvAwningTest {
 protected:
  void SetUp() override {
    PvAwningTest::SetUp();
    useTexts({{52, "E"},          {77, "T"},      {496, "A"},        {100, "Name?"},     {108, "Dim"},
              {111, "Check"},     {127, "(>0)"},  {161, "number?"},  {163, "Text?"},     {164, "Type?"},
              {481, "PV"},        {483, "Eff"},   {487, "Eff in"},   {488, "Coef in"},   {503, "Panel e"}});
    form_ = &open();
    choose(*form_, "Varnolt", 2007);  // T 10, back-side absorptance 84, E 88
    setBoxes(*form_, "100", "30", "10", "5");
  }
  Awning_PV& form() { return *form_; }

  // Runs a check that is expected to refuse (with one warning box, answered
  // here, whose title is compared) or to pass (no box at all); returns the
  // message shown, "" when none.
  QString run(const std::function<bool()>& check, const QString& title, bool refuses) {
    // Boxes are counted before and after the check, so an unexpected box on a passing check is
    // noticed through its text as well.
    const std::size_t before = script().shown().size();
    // The answer has to be queued before the check runs, since the box appears inside the call.
    if (refuses) script().answerMessage(Dialogs::vbOK);
    EXPECT_EQ(check(), !refuses);
    // A check that refuses without a box returns "" here, and the caller's comparison with the
    // expected message then fails.
    if (script().shown().size() == before) return QString();
    EXPECT_EQ(script().shown().back().title, title);
    EXPECT_EQ(script().shown().back().style, Dialogs::vbExclamation);
    return script().shown().back().prompt;
  }

 private:
  Awning_PV* form_ = nullptr;
};

// One change to an otherwise valid form, with the full message and focus code it must produce.
// Each message line ends in a carriage return, so two failures give two such lines in one box.
struct GeometryCase {
  const char* what;
  std::function<void(Awning_PV&)> setUp;
  const char* message;  // "" when the check passes
  int focusCode;
};

TEST_F(PvChecksTest, GeometryCheckRefusesWithOneMessageAndTheFirstFocus) {
  // Builds a step that writes one text box, named by member pointer so that the table can be
  // written before it is applied to a form. The text is kept as a pointer, which holds because the
  // rows pass string literals.
  auto set = [](QLineEdit* Awning_PV::*box, const char* text) {
    return [box, text](Awning_PV& f) { (f.*box)->setText(QString::fromLatin1(text)); };
  };
  auto both = [](std::function<void(Awning_PV&)> a, std::function<void(Awning_PV&)> b) {
    return [a, b](Awning_PV& f) {
      a(f);
      b(f);
    };
  };
  // The rows pin the limits and the order of the phases. Efficiency plus transmittance may reach
  // 90, so 80 + 10 passes and 81 + 10 = 91 fails, but that sum is tested only once the earlier
  // phases are clean. Efficiencies 101 and 1x, each with an empty depth, give the same message and
  // differ in focus: 101 leaves it on the depth (1), while 1x, which is not a number, takes it to
  // the efficiency (18).
  const GeometryCase cases[] = {
      {"valid input", [](Awning_PV&) {}, "", 0},
      {"empty box_e counts 0", set(&Awning_PV::box_e, ""), "", 0},
      {"coefficient 1 passes", set(&Awning_PV::PVTDV, "1"), "", 0},
      {"efficiency 80 with transmittance 10 passes", set(&Awning_PV::PVMEV, "80"), "", 0},
      {"empty depth", set(&Awning_PV::box_a, ""), "Dim a number?(>0)\r", 1},
      {"decimal point in the tilt", set(&Awning_PV::box_b, "3.5"), "Dim b  >= 0 ; <= 90\r", 2},
      {"blank between digits", set(&Awning_PV::box_c, "1 0"), "Dim c number?\r", 3},
      {"sign in the panel height", set(&Awning_PV::box_e, "-5"), "Panel e\r", 5},
      {"no product type", [](Awning_PV& f) { f.cmbType->setEditText("   "); }, "Type?\r", 28},
      {"depth 0", set(&Awning_PV::box_a, "0"), "Dim a (>0)\r", 9},
      {"tilt 91", set(&Awning_PV::box_b, "91"), "Dim b  >= 0 ; <= 90\r", 10},
      {"efficiency with a comma where the locale writes a point", set(&Awning_PV::PVMEV, "12,5"), "Eff in  100\r", 18},
      {"150,5 gives the efficiency line once", set(&Awning_PV::PVMEV, "150,5"), "Eff in  100\r", 18},
      {"efficiency 101 and an empty depth", both(set(&Awning_PV::PVMEV, "101"), set(&Awning_PV::box_a, "")),
       "Dim a number?(>0)\rEff in  100\r", 1},
      {"efficiency 1x and an empty depth", both(set(&Awning_PV::PVMEV, "1x"), set(&Awning_PV::box_a, "")),
       "Dim a number?(>0)\rEff in  100\r", 18},
      {"coefficient 1.01", set(&Awning_PV::PVTDV, "1.01"), "Coef in  1\r", 19},
      {"negative coefficient", set(&Awning_PV::PVTDV, "-0.1"), "Coef in  1\r", 19},
      {"efficiency 81 with transmittance 10", set(&Awning_PV::PVMEV, "81"), "Eff+T >= 0 - <= 90\r", 18},
      {"81 with no product: phase 3 waits for clean phases",
       both(set(&Awning_PV::PVMEV, "81"), [](Awning_PV& f) { f.cmbType->setEditText(""); }), "Type?\r", 28},
      {"back-side emittance 0", set(&Awning_PV::eboxemitt, "0"), "E >= 1 - <= 100\r", 16},
      {"transmittance 60 with absorptance 50",
       both(set(&Awning_PV::eboxTrans, "60"), set(&Awning_PV::eboxabs, "50")), "T+A >= 0 - <= 100\r", 17},
      {"syntax failures hide range failures", both(set(&Awning_PV::box_a, "x"), set(&Awning_PV::box_b, "180")),
       "Dim a number?(>0)\r", 1},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The boxes changed by the rows are put back first, otherwise one row's bad value would add
    // its line to the next row's message.
    setBoxes(form(), "100", "30", "10", "5");
    form().box_e->setText("0");
    form().PVMEV->setText("10");
    form().PVTDV->setText("0.04");
    form().eboxTrans->setText("10");
    form().eboxabs->setText("84");
    form().eboxemitt->setText("88");
    // Some rows blank the product text, so the first list entry is written back as a valid type.
    form().cmbType->setEditText(form().cmbType->itemText(0));
    c.setUp(form());
    const QString expected = QString::fromLatin1(c.message);
    EXPECT_EQ(run([this] { return form().CheckGeometry(); }, "Check", !expected.isEmpty()), expected);
    // A passing row expects 0, which also shows that the code of the previous refusal does not
    // linger.
    EXPECT_EQ(form().LastCheck().focusCode, c.focusCode);
  }
}

// The check records the control it wants to focus separately from actually moving the focus, and
// the two part ways when that control is hidden.
TEST_F(PvChecksTest, FocusGoesToTheControlOfTheCodeWhenItCanTakeIt) {
  form().PVMEV->setText("x");
  run([this] { return form().CheckGeometry(); }, "Check", true);
  EXPECT_EQ(form().LastCheck().focus, form().PVMEV);
  // The panel height box is hidden while the panel is off.
  form().PVMEV->setText("10");
  // With the panel off its height box is still checked. LastCheck must name that box, but the
  // focus cannot go to it.
  setPanel(form(), false);
  form().box_e->setText("x");
  run([this] { return form().CheckGeometry(); }, "Check", true);
  EXPECT_EQ(form().LastCheck().focus, form().box_e);
  EXPECT_FALSE(form().box_e->isVisibleTo(&form()));
  EXPECT_FALSE(form().box_e->hasFocus());
}

// Unlike the geometry check, a syntax failure here does not hold back the range tests: "x" as
// transmittance and 0 as emittance are reported together. A transmittance of 101 breaks its own
// limit and the sum with 0, giving two lines with the focus on the first. Codes 18 and 19 stand
// for the name and the description here, not for the efficiency and the coefficient as in the
// geometry check.
TEST_F(PvChecksTest, FabricCheckRunsItsRangesAlwaysAndAcceptsDecimals) {
  struct Case {
    const char* what;
    const char* t;
    const char* r;
    const char* e;
    const char* name;
    const char* text1;
    const char* message;
    int focus;
  };
  const Case cases[] = {
      {"a valid new type", "40", "25", "90", "My PV", "r1", "", 0},
      {"decimals with the point separator", "12.5", "25", "90", "My PV", "r1", "", 0},
      {"a name of blanks passes (not trimmed)", "40", "25", "90", "  ", "r1", "", 0},
      {"sum above 100", "60", "50", "90", "My PV", "r1", "T+A >= 0 - <= 100\r", 17},
      {"emittance 0", "40", "25", "0", "My PV", "r1", "E >= 1 - <= 100\r", 16},
      {"transmittance above 100", "101", "0", "90", "My PV", "r1", "T  >= 0 - <= 100\rT+A >= 0 - <= 100\r", 14},
      {"no name", "40", "25", "90", "", "r1", "Name?\r", 18},
      {"no description", "40", "25", "90", "My PV", "", "Text?\r", 19},
      {"a syntax failure does not stop the range tests", "x", "25", "0", "My PV", "r1",
       "T number?\rE >= 1 - <= 100\r", 6},
      {"a comma where the locale writes a point", "12,5", "25", "90", "My PV", "r1", "T number?\r", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form().eboxTrans->setText(c.t);
    form().eboxabs->setText(c.r);
    form().eboxemitt->setText(c.e);
    form().cmbType->setEditText(c.name);
    form().Text1->setPlainText(c.text1);
    const QString expected = QString::fromLatin1(c.message);
    // The title differs from the geometry check's, so run also proves which check raised the box.
    EXPECT_EQ(run([this] { return form().CheckFabric(); }, "PV", !expected.isEmpty()), expected);
    EXPECT_EQ(form().LastCheck().focusCode, c.focus);
  }
}

TEST_F(PvChecksTest, DecimalTestFollowsTheDecimalFlag) {
  struct Row {
    int flag;
    const char* text;
    bool ok;
  };
  // Flag 2 takes the point as separator and flag 1 the comma; the other character is refused.
  // Empty text, a lone separator, signs and exponents fail, while a repeated separator passes.
  const Row rows[] = {{2, "", false},   {2, "-", false},    {2, "+", false},   {2, ".", false},
                      {2, "-5", false}, {2, "1e3", false},  {2, "12", true},   {2, "0", true},
                      {2, "12.5", true}, {2, "1.2.3", true}, {2, "12,5", false}, {1, "12,5", true},
                      {1, "12.5", false}, {1, ",", false},   {1, ".", false}};
  // The flag is global and shared with the form's other checks, so it is saved here and restored
  // after the loop. The loop uses EXPECT rather than ASSERT, so a failing row does not return
  // before the restore.
  const int flag = TORVE1::DecimalFlag;
  for (const Row& row : rows) {
    TORVE1::DecimalFlag = row.flag;
    EXPECT_EQ(form().ValueOk(QString::fromLatin1(row.text)), row.ok) << "flag " << row.flag << " \"" << row.text << "\"";
  }
  TORVE1::DecimalFlag = flag;
  // The integer test accepts empty text, which ValueOk refuses, so a caller that needs a value has
  // to test for emptiness itself. Leading zeros pass; a decimal point or a blank does not.
  EXPECT_TRUE(form().ValueOkInteger(""));
  EXPECT_TRUE(form().ValueOkInteger("007"));
  EXPECT_FALSE(form().ValueOkInteger("1.5"));
  EXPECT_FALSE(form().ValueOkInteger(" 1"));
}

}  // namespace
