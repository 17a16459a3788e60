// The roller-blind and loose-film forms on the installed system: each
// product of the delivered libraries applied to the base case's window
// through its form, and the form's trial U, g and T compared with a direct
// call of the installed window-properties library on the applied case,
// which reads the product from the rebuilt Corvane.LIB.
#include "window/startform.h"
#include "window/startup.h"

#include "applied_trial.h"
#include "foundation/glazeprops_loader.h"
#include "foundation/shadetypes.h"
#include "installed_system.h"
#include "platform/textfile.h"
#include "run/wndwlib.h"
#include "shading/rollerform.h"

#include <QComboBox>
#include <QLabel>

#include <cstdio>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;

class InstalledRoller : public InstalledSystem {
 protected:
  void TearDown() override {
    IBlind::Unload();
    IFilmUnatt::Unload();
    INBlind::Unload();
    INFilmUnatt::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Shade::CurrentLibrary.clear();
    InstalledSystem::TearDown();
  }

  // Another form made the supplier's library current; the form lists it,
  // chooses the product, keeps its shown properties and applies.
  template <class Form>
  GlazeProps::Properties applyProduct(int id) {
    EXPECT_TRUE(Shade::SelectSupplierLibrary(std::string_view(), id));
    Form& form = Form::Load();
    const int type = form.cmbType->findText(QString::number(id) + "|", Qt::MatchStartsWith);
    EXPECT_GE(type, 0) << id;
    form.cmbType->setCurrentIndex(type);
    form.cmbType_Click();
    return installtest::ApplyAfterTrial(form);
  }
};

TEST_F(InstalledRoller, TrialValuesAreThoseOfTheAppliedCaseThroughCorvaneLib) {
  const GlazeProps::Properties window = installtest::StartWithTheWindowAlone();
  ASSERT_TRUE(window.ok);

  struct Case {
    const char* form;
    int kind;
    int id;
    std::function<GlazeProps::Properties()> apply;
  };
  const std::vector<Case> cases = {
      {"IBlind", 6, 4003, [this] { return applyProduct<IBlind>(4003); }},
      {"IFilmUnatt", 7, 5001, [this] { return applyProduct<IFilmUnatt>(5001); }},
      {"INBlind", 6, 4008, [this] { return applyProduct<INBlind>(4008); }},
      {"INFilmUnatt", 7, 5002, [this] { return applyProduct<INFilmUnatt>(5002); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const GlazeProps::Properties shown = c.apply();
    // The product line is in the project's shading library the library reads.
    const auto library = platform::readTextLines(fs::path(TORVE1::ProjectPath) / "Corvane.LIB");
    ASSERT_EQ(library.lines.size(), 1u);
    // Its line is the product's line of its supplier's library: of the
    // kind, with the product's number.
    const std::string& line = library.lines[0];
    Shade::ShadeType product;
    ASSERT_TRUE(Shade::ParseShadeType(line, product)) << line;
    EXPECT_EQ(product.Kind, c.kind) << line;
    EXPECT_EQ(product.Id, c.id) << line;
    installtest::ExpectTrialOfTheAppliedCase(c.form, c.id, shown.u, shown.g, shown.t, window);
  }
}

}  // namespace
