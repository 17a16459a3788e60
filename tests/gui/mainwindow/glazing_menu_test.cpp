// The main window's entries of the element and glazing forms and of the
// parameter dialogs of the window-property calculation, after start-up on an
// installed tree: enabled because their forms exist, and each opens its form.
#include "startup_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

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

// The system-data dialog, loaded hidden by start-up before the main window
// was shown, opens over the main window, not where that hidden load put it.
TEST_F(InstalledTreeTest, TheSystemDataDialogOpensOverTheMainWindow) {
  StartForm& form = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  form.move(area.left() + 150, area.top() + 120);
  form.show();
  QCoreApplication::processEvents();
  QRect opened;
  script().onModal(QStringLiteral("SysInit"), [&](QDialog& dialog) {
    dialog.show();
    QCoreApplication::processEvents();
    opened = dialog.frameGeometry();
    dialog.hide();
    dialog.reject();
  });
  form.Action("M_EditSystemFile")->trigger();
  ASSERT_FALSE(opened.isNull());
  // Centred over the main window, as far as the screen lets it be.
  const QPoint centre = form.frameGeometry().intersected(area).center();
  EXPECT_LE(std::abs(opened.center().x() - centre.x()), opened.width() / 4)
      << opened.x() << "," << opened.y() << " " << opened.width() << "x" << opened.height() << " over "
      << centre.x() << "," << centre.y();
  EXPECT_LE(std::abs(opened.center().y() - centre.y()), opened.height() / 4);
  EXPECT_TRUE(area.contains(opened));
  form.hide();
}

}  // namespace
