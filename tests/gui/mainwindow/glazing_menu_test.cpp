// The main window's entries of the element and glazing forms and of the
// parameter dialogs of the window-property calculation, after start-up on an
// installed tree: enabled because their forms exist, and each opens its form.
#include "startup_fixture.h"

#include <QAction>
#include <QDialog>

namespace {

TEST_F(InstalledTreeTest, ElementAndGlazingEntriesOpenTheirForms) {
  StartForm& form = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  for (const char* member : {"M_Surface", "M_Glass_Types", "M_Gases", "M_Window_types", "WindowDesign",
                             "m_UgTvalues", "M_E_simulation"})
    EXPECT_TRUE(form.IsAvailable(member)) << member;

  const std::pair<const char*, const char*> entries[] = {{"M_Surface", "Surface"},
                                                         {"M_Glass_Types", "Glass_types"},
                                                         {"M_Gases", "Gases"},
                                                         {"m_UgTvalues", "Insident_angle"},
                                                         {"M_E_simulation", "INside_surfaces"}};
  for (const auto& [member, formName] : entries) {
    SCOPED_TRACE(member);
    bool shown = false;
    script().onModal(QString::fromLatin1(formName), [&](QDialog& dialog) {
      shown = true;
      dialog.reject();  // the person closes it unchanged
    });
    form.Action(member)->trigger();
    EXPECT_TRUE(shown);
  }
}

}  // namespace
