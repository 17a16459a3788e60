// The edition batch mode's input files: rows, markers, fields, the choice of
// settings for each pass, list matching and the table of forms.
#include "foundation/tarlo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TARLO::Catalogue;
using TARLO::Change;
using TARLO::Selection;

// The control keys of a pass's selections, in order.
std::vector<std::string> controlsOf(const std::vector<Selection>& selections) {
  std::vector<std::string> out;
  for (const Selection& s : selections) out.push_back(s.controlKey);
  return out;
}

// Runs both readers and the choice for one pass, so that a case can be written as plain rows. Pass
// 1 takes the rows inside the energy block, pass 0 those outside it.
std::vector<Selection> select(const std::vector<std::string>& catalogue, const std::vector<std::string>& changes,
                              int pass) {
  return TARLO::SelectChanges(TARLO::ReadCatalogue(catalogue), TARLO::ReadChanges(changes), pass);
}

TEST(TarloFiles, CatalogueRowsCountEveryLineButCommentsAndKeepTheirFields) {
  const Catalogue c = TARLO::ReadCatalogue({"# comment, not a row", "  g1, geometry ,i1,box_a,d,,bok  ", "",
                                            "Version=3", "g2,awning,i2,box_b,b,x,y,z"});
  // Five lines give four rows: the comment is dropped, while the empty line stays a row with empty
  // fields.
  ASSERT_EQ(c.rows.size(), 4u);
  EXPECT_EQ(c.rows[0].line, 2);
  EXPECT_EQ(c.rows[0].fields[0], "g1");
  // Trimming is done on the line, not on its fields. The blanks around geometry stay here and are
  // left to the code that compares keys.
  EXPECT_EQ(c.rows[0].fields[1], " geometry ");
  EXPECT_EQ(c.rows[0].fields[5], "");
  EXPECT_EQ(c.rows[0].fields[6], "bok") << "the line is trimmed at both ends";
  EXPECT_FALSE(c.rows[1].keyValue);
  EXPECT_EQ(c.rows[1].fields[0], "");
  // The equals sign makes this a key-value row. Its text is kept whole in the first field and is
  // not split at the sign.
  EXPECT_TRUE(c.rows[2].keyValue);
  EXPECT_EQ(c.rows[2].fields[0], "Version=3");
  // Eight parts meet seven fields: index 5 takes x, and index 6 takes the remaining y,z.
  EXPECT_EQ(c.rows[3].fields[6], "y,z") << "the last field holds the commas after it";
  // 0 stands for a marker that was not found, and without both markers there is no block.
  EXPECT_EQ(c.startEnergyRow, 0);
  EXPECT_EQ(c.endEnergyRow, 0);
}

TEST(TarloFiles, AChangeValueKeepsItsCommasAndTheBlankInFrontOfIt) {
  const std::vector<Change> changes = TARLO::ReadChanges({"g1,i1, 3,5 ", "g2", ""});
  ASSERT_EQ(changes.size(), 3u);
  // A change has three fields, so the third takes everything after the second comma, 3,5 included.
  EXPECT_EQ(changes[0].fields[2], " 3,5") << "leading blank kept, the line's trailing blank trimmed";
  EXPECT_EQ(changes[1].fields[0], "g2");
  EXPECT_EQ(changes[1].fields[1], "");
  // The empty line counts as a change of its own, with its line number.
  EXPECT_EQ(changes[2].line, 3);
}

TEST(TarloFiles, TheEnergyBlockDecidesWhichPassTakesARow) {
  struct Case {
    const char* what;
    std::vector<std::string> catalogue;
    std::vector<std::string> pass0, pass1;
  };
  const std::vector<std::string> ordinary = {"g,f,i,c2,d,,", "g,f,i,c3,d,,"};
  const std::vector<Case> cases = {
      {"markers around rows 2 and 3",
       {"a=StartEnergy", "g,f,i,c2,d,,", "g,f,i,c3,d,,", "b=EndEnergy", "g,f,i,c5,d,,"},
       {"c5"},
       {"c2", "c3"}},
      {"an empty line before the markers shifts every row alike",
       {"", "a=StartEnergy", "g,f,i,c2,d,,", "g,f,i,c3,d,,", "b=EndEnergy", "g,f,i,c5,d,,"},
       {"c5"},
       {"c2", "c3"}},
      {"a comment is no row",
       {"a=StartEnergy", "# g,f,i,cx,d,,", "g,f,i,c2,d,,", "b=EndEnergy", "g,f,i,c5,d,,"},
       {"c5"},
       {"c2"}},
      {"no markers: everything in pass 0", ordinary, {"c2", "c3"}, {}},
      {"StartEnergy alone makes no block", {"a=StartEnergy", "g,f,i,c2,d,,", "g,f,i,c3,d,,"}, {"c2", "c3"}, {}},
      {"markers in the wrong order make no block",
       {"g,f,i,c1,d,,", "b=EndEnergy", "g,f,i,c3,d,,", "a=StartEnergy", "g,f,i,c5,d,,"},
       {"c1", "c3", "c5"},
       {}},
      {"a later marker replaces an earlier one",
       {"a=StartEnergy", "g,f,i,c2,d,,", "a=StartEnergy", "g,f,i,c4,d,,", "b=EndEnergy"},
       {"c2"},
       {"c4"}},
  };
  // The one change g,i,1 names the g rows of a case alike, so the control keys that come back
  // depend on the block alone. In the last case StartEnergy stands in rows 1 and 3 and EndEnergy
  // in row 5: c2 in row 2 lies before the later start and goes to pass 0, c4 in row 4 goes to pass
  // 1.
  for (const Case& c : cases) {
    EXPECT_EQ(controlsOf(select(c.catalogue, {"g,i,1"}, 0)), c.pass0) << c.what;
    EXPECT_EQ(controlsOf(select(c.catalogue, {"g,i,1"}, 1)), c.pass1) << c.what;
  }
}

TEST(TarloFiles, KeysMatchTrimmedAndInAnyCase) {
  const std::vector<std::string> catalogue = {"G1,geometry,I1,box_a,d,,bok", "g1,geometry,i2,box_b,d,,bok",
                                              "\xC5SA,frame,\xD6l,box_g,d,,"};
  // Three changes give two selections: g1,i3 names no row, and the row with i2 is named by no
  // change. Group and item must both match.
  const auto s = select(catalogue, {"  g1 ,i1 ,3.5", "\xE5sa,\xF6L,7", "g1,i3,0"}, 0);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].controlKey, "box_a");
  EXPECT_EQ(s[0].value, "3.5");
  EXPECT_EQ(s[0].catalogueLine, 1);
  EXPECT_EQ(s[0].changeLine, 1);
  EXPECT_EQ(s[1].controlKey, "box_g") << "Windows-1252 letters (\u00c5, \u00d6) fold too";
  EXPECT_EQ(s[1].changeLine, 2);
}

TEST(TarloFiles, SelectionsRunChangeByChangeAndOneChangeSetsEveryRowItNames) {
  const std::vector<std::string> catalogue = {"g,awning,type,cmbType,lc,,bok", "g,awning,firm,Companies,lc,,bok",
                                              "g,iawning,type,cmbType,lc,,bok"};
  const auto s = select(catalogue, {"g,firm,Varnolt", "g,type,2001"}, 0);
  ASSERT_EQ(s.size(), 3u);
  // The order of the changes leads: Companies comes first although its row is the second of the
  // catalogue. Within one change the rows follow in catalogue order, awning before iawning.
  EXPECT_EQ(controlsOf(s), (std::vector<std::string>{"Companies", "cmbType", "cmbType"}));
  EXPECT_EQ(s[1].formKey, "awning");
  EXPECT_EQ(s[2].formKey, "iawning");
}

TEST(TarloFiles, FormKeysThatDifferInABlankAreTwoGroups) {
  const auto s = select({"g,geometry,a,box_a,d,,bok", "g, geometry,b,box_b,d,,", "g,geometry,c,box_c,d,,x"},
                        {"g,a,1", "g,b,2", "g,c,3"}, 0);
  // The first and third selections share a key and become one form, although another form's
  // selection stands between them. The button is bok, not the x of the third row.
  const auto forms = TARLO::SelectedForms(s);
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0].formKey, "geometry");
  EXPECT_EQ(forms[0].finalButton, "bok") << "the final button of the form's first selection";
  EXPECT_EQ(forms[1].formKey, " geometry");
  EXPECT_TRUE(TARLO::SelectedForms({}).empty());
}

TEST(TarloFiles, KeyValueRowsSelectNothingAndUnmatchedChangesAreFound) {
  const Catalogue c = TARLO::ReadCatalogue({"g=1,geometry,i,box_a,d,,bok", "g,geometry,i,box_a,d,,bok", "",
                                            "a=StartEnergy", "e,f_detailed,load,mbInLoad,d,,", "b=EndEnergy"});
  const std::vector<Change> changes = TARLO::ReadChanges({"g=1,i,4", "g,i,5", "", "e,load,7", "g,x,1"});
  // The first change has the very keys of the first catalogue row, g=1 and i, yet selects nothing,
  // because that row is a key-value row.
  const auto s = TARLO::SelectChanges(c, changes, 0);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].value, "5");
  EXPECT_EQ(s[1].formKey, "") << "the empty change takes the empty row, which sets nothing";
  EXPECT_EQ(s[1].changeLine, 3);
  // A change to the energy block is no stray change in a g-value run; an
  // empty line is none either.
  const auto unmatched = TARLO::UnmatchedChanges(c, changes);
  ASSERT_EQ(unmatched.size(), 2u);
  EXPECT_EQ(unmatched[0].line, 1);
  EXPECT_EQ(unmatched[1].line, 5);
}

TEST(TarloFiles, KindsAndFinalButtons) {
  EXPECT_EQ(TARLO::KindOf(" H "), TARLO::Kind::Number);
  EXPECT_EQ(TARLO::KindOf("d"), TARLO::Kind::Number);
  EXPECT_EQ(TARLO::KindOf("LC"), TARLO::Kind::ListText);
  EXPECT_EQ(TARLO::KindOf("li"), TARLO::Kind::ListIndex);
  EXPECT_EQ(TARLO::KindOf("b"), TARLO::Kind::Text);
  // The whole key must match. A doubled d is not taken for d.
  EXPECT_EQ(TARLO::KindOf("dd"), TARLO::Kind::Unknown);
  // The answer is the control's own spelling, whatever the case of the key, and a null pointer for
  // a key that is no final button.
  EXPECT_STREQ(TARLO::FinalButtonName(" BOK"), "bOK");
  EXPECT_STREQ(TARLO::FinalButtonName("command1"), "Command1");
  // Command10 must not be taken for Command1, with which it begins.
  EXPECT_STREQ(TARLO::FinalButtonName("Command10"), "Command10");
  EXPECT_EQ(TARLO::FinalButtonName("bdetailed"), nullptr);
  EXPECT_EQ(TARLO::FinalButtonName(""), nullptr);
}

TEST(TarloFiles, FindListItemMatchesPartsAndTheFieldsAroundBars) {
  const std::vector<std::string> types = {"2001 Varnolt Awning White", "2002 Varnolt Awning Beige"};
  const std::vector<std::string> barred = {"01| Kiruna", "02| Lund", "03| Stockholm", "Lund | 0.3"};
  struct Case {
    const std::vector<std::string>* entries;
    const char* text;
    int index;
  };
  const std::vector<Case> cases = {
      {&types, "2002", 1},         {&types, " Beige ", 1},     {&types, "beige", -1},  // case counts
      {&types, "", 0},             {&barred, "Lund", 1},       {&barred, "02", 1},     // "02|"
      {&barred, "2", 1},           {&barred, "und", -1},       {&barred, "0.3", 3},    // "| 0.3"
      {&barred, "Stockholm ", 2},  {&barred, "Lund |", -1},
  };
  // In a list with bars the text must stand right before a bar, or after a bar and a blank. So 2
  // finds the tail of 02| at index 1, while und fails: in the last entry a blank comes between it
  // and the bar. Lund gives 1 and not 3, since the first entry that fits wins. A text that brings
  // its own bar finds nothing, although the last entry begins with it.
  for (const Case& c : cases) EXPECT_EQ(TARLO::FindListItem(*c.entries, c.text), c.index) << c.text;
  // An empty text takes entry 0, but an empty list has none to give.
  EXPECT_EQ(TARLO::FindListItem({}, ""), -1);
}

TEST(TarloForms, TheTableNamesTheFormsAndControlsInAnyCase) {
  // The next test adds a row that stays in the table for the rest of the process, so this count
  // needs the present order of the tests.
  EXPECT_EQ(TARLO::EditionForms().size(), 15u);
  const TARLO::EditionForm* invblind = TARLO::FindEditionForm(" invblind ");
  ASSERT_NE(invblind, nullptr);
  EXPECT_EQ(invblind->formName, "INVBLIND");
  EXPECT_EQ(TARLO::ControlName(*invblind, "lamellaangle"), "LAmellaangle");
  const TARLO::EditionForm* outwall = TARLO::FindEditionForm("OUTWALL");
  ASSERT_NE(outwall, nullptr);
  EXPECT_EQ(TARLO::ControlName(*outwall, "RBLIGHT(4)"), "rbLight(4)");
  // An index outside the form's table gives an empty name, which is how an unknown control is told
  // from a known one.
  EXPECT_EQ(TARLO::ControlName(*outwall, "rblight(5)"), "");
  EXPECT_EQ(TARLO::FindEditionForm("ivblind"), nullptr) << "the between-pane blind is not one of the mode's forms";
  EXPECT_EQ(TARLO::FindEditionForm(""), nullptr);
}

TEST(TarloForms, ALaterFormAddsOrReplacesItsRow) {
  // Taken from the table as it stands, so this test does not depend on the number of forms in it.
  const std::size_t before = TARLO::EditionForms().size();
  TARLO::AddEditionForm({"TarloTestForm", {"Text1"}});
  TARLO::AddEditionForm({"tarlotestform", {"Text1", "List2"}});
  // Two calls add one row, because the second name differs from the first in case alone and
  // replaces it.
  EXPECT_EQ(TARLO::EditionForms().size(), before + 1);
  const TARLO::EditionForm* row = TARLO::FindEditionForm("TARLOTESTFORM");
  ASSERT_NE(row, nullptr);
  // List2 came with the second call, so finding it shows that the controls were replaced together
  // with the name.
  EXPECT_EQ(TARLO::ControlName(*row, "list2"), "List2");
}

}  // namespace
