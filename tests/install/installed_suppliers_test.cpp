// The delivered suppliers' products in every device form, as a user reaches
// them: the build installed into a temporary system folder, the front end
// started there, each form opened from its entry of the main window's device
// menus, a supplier chosen in the form's supplier list with the keyboard and
// its products listed. A facade venetian blind of the delivered library is
// then applied the same way and the g-value calculation run with the real
// engines. Pictures of every form with its supplier list are written to the
// build folder.
#include "layout_check.h"
#include "window/startform.h"
#include "window/startup.h"

#include "calc/fgvalue.h"
#include "installed_system.h"
#include "shading/awning.h"
#include "shading/fabricform.h"
#include "shading/facadeblind.h"
#include "shading/fixblind.h"
#include "shading/iawning.h"
#include "shading/rollerform.h"
#include "shading/screen.h"
#include "shading/shutter.h"
#include "shading/venetianform.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;

QStringList entries(const QComboBox& combo) {
  QStringList list;
  for (int i = 0; i < combo.count(); ++i) list << combo.itemText(i);
  return list;
}

// Every form, by its objectName and menu entry, with the delivered supplier
// whose library holds products of the form's kind and position, and those
// products as the type list shows them.
struct FormRow {
  const char* form;
  const char* menu;
  const char* supplier;  // its entry of the supplier list
  QStringList types;     // the type list once it is chosen
  // The roller-blind and film forms store a new type in the user's own
  // library whatever supplier is shown, so their type buttons stay enabled.
  bool typeButtonsAlways = false;
};

const std::vector<FormRow>& forms() {
  static const std::vector<FormRow> rows = {
      {"Awning", "mnuAwning", "02| Varnolt Solskydd",
       {"2001| Varnolt Awning White", "2002| Varnolt Awning Beige", "2003| Varnolt Awning Grey",
        "2004| Varnolt Awning Dark"}},
      {"Iawning", "mnuItalianAwning", "02| Varnolt Solskydd",
       {"2005| Varnolt Italian Beige", "2006| Varnolt Italian Grey"}},
      {"Awning_PV", "mnuextPV", "02| Varnolt Solskydd", {"2007| Varnolt PV Awning"}},
      {"Facadeblind", "mnuFacadeVenetBlind", "03| Brisvik Persienner",
       {"3001| Brisvik Facade 80 Alu", "3002| Brisvik Facade 80 Grey", "3003| Brisvik Facade 60 White"}},
      {"Fixblind", "mnuOverhang", "03| Brisvik Persienner", {"3004| Brisvik Louvre 200", "3005| Brisvik Louvre 300 Dark"}},
      {"Screen", "mnuExtScreen", "02| Varnolt Solskydd",
       {"2008| Varnolt Screen 3 Black", "2009| Varnolt Screen 5 Grey", "2010| Varnolt Screen 10 White"}},
      {"Shutter", "mnuextShutter", "06| Ostmark Luckor",
       {"6001| Ostmark Shutter Alu", "6002| Ostmark Shutter Wood", "6003| Ostmark Shutter Perfor."}},
      {"IVblind", "BeVenetianBlind", "03| Brisvik Persienner",
       {"3006| Brisvik Midpane 12 Wh", "3007| Brisvik Midpane 16 Grey"}},
      {"INVBLIND", "mnuInVenetBlind", "03| Brisvik Persienner",
       {"3008| Brisvik Interior 25 Wh", "3009| Brisvik Interior 25 Alu"}},
      {"IScreen", "mnuBeScreen", "04| Kelmora Textil", {"4001| Kelmora Midscreen Grey"}},
      {"IPLISSE", "mnuIPlisseGardin", "04| Kelmora Textil", {"4002| Kelmora Midpleat White"}},
      {"INScreen", "mnuInScreen", "04| Kelmora Textil", {"4004| Kelmora Screen 3 White", "4005| Kelmora Screen 5 Grey"}},
      {"INPlisse", "mnuInPlisseGardin", "04| Kelmora Textil", {"4006| Kelmora Pleat White", "4007| Kelmora Pleat Alu Back"}},
      {"IBlind", "mnuBeBlind", "04| Kelmora Textil", {"4003| Kelmora Midroller White"}, true},
      {"IFilmUnatt", "mnuBeUnattached", "05| Tundral Film", {"5001| Tundral Loose Silver"}, true},
      {"INBlind", "mnuInBlind", "04| Kelmora Textil", {"4008| Kelmora Roller White", "4009| Kelmora Roller Blackout"},
       true},
      {"INFilmUnatt", "mnuInUnattached", "05| Tundral Film", {"5002| Tundral Loose Neutral"}, true},
  };
  return rows;
}

class InstalledSuppliers : public InstalledSystem {
 protected:
  void TearDown() override {
    F_Gvalue::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShadeDefs::MonthlyGTResults.clear();
    InstalledSystem::TearDown();
  }
  // Opens the form from its menu entry and runs `action` on it while it is
  // shown; false when the form did not show.
  bool openFromMenu(StartForm& window, const FormRow& row, const std::function<void(ShadingDeviceForm&)>& action) {
    bool shown = false;
    script().onModal(QString::fromLatin1(row.form), [&](QDialog& dialog) {
      shown = true;
      auto& form = static_cast<ShadingDeviceForm&>(dialog);
      form.show();
      QCoreApplication::processEvents();
      action(form);
    });
    QAction* entry = window.Action(row.menu);
    if (!entry) return false;
    entry->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
  }
  // The supplier chosen as a person does it: the list takes the focus and
  // the arrow key moves it to the supplier's entry.
  static void chooseSupplierByKeyboard(ShadingDeviceForm& form, const QString& supplier) {
    const int target = form.Companies->findText(supplier);
    ASSERT_GE(target, 0) << supplier.toStdString();
    form.Companies->setFocus();
    for (int guard = 0; form.Companies->currentIndex() != target && guard < form.Companies->count(); ++guard)
      QTest::keyClick(form.Companies, form.Companies->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(form.Companies->currentText(), supplier);
  }
};

// Every device form shows its supplier list with its label: the user's own
// library and the delivered supplier of the form's kind and position. The
// opening of a case without a device chooses the first entry, the user's own
// library; choosing the delivered supplier lists its products, and the new
// and delete type buttons serve the user's own library only.
TEST_F(InstalledSuppliers, EveryDeviceFormListsTheSuppliersOfItsKindAndTheirProducts) {
  StartForm& window = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  for (const FormRow& row : forms()) {
    SCOPED_TRACE(row.form);
    const bool opened = openFromMenu(window, row, [&](ShadingDeviceForm& form) {
      EXPECT_TRUE(form.Companies->isVisible());
      EXPECT_TRUE(form.Companylabel->isVisible());
      EXPECT_EQ(form.Companylabel->text(), TORVE1::GetText(TORVE1::LanguageIndex, 531));
      EXPECT_EQ(form.Companies->toolTip(), TORVE1::GetText(TORVE1::LanguageIndex, 537));
      EXPECT_EQ(entries(*form.Companies), QStringList({QStringLiteral("01| !My_sunshades"), row.supplier}));
      EXPECT_EQ(form.Companies->currentIndex(), 0) << "a case without this device opens on the first entry";

      chooseSupplierByKeyboard(form, QString::fromLatin1(row.supplier));
      EXPECT_EQ(entries(*form.cmbType), row.types);
      EXPECT_EQ(form.newTypeButton->isEnabled(), row.typeButtonsAlways);
      EXPECT_EQ(form.deleteTypeButton->isEnabled(), row.typeButtonsAlways);

      // The first product chosen, for the picture.
      form.cmbType->setCurrentIndex(0);
      form.cmbType_Click();
      QCoreApplication::processEvents();
      EXPECT_EQ(form.cmbType->currentText(), row.types.front());
      const QString picture = QString::fromLatin1(row.form).toLower() + QStringLiteral("_suppliers.png");
      EXPECT_TRUE(form.grab().save(QString::fromStdString(buildFile(picture.toStdString().c_str()).string())));
      corvane::test::ExpectSoundLayout(form, picture.toStdString());

      // Back to the own library: the buttons serve it.
      chooseSupplierByKeyboard(form, QStringLiteral("01| !My_sunshades"));
      EXPECT_TRUE(form.newTypeButton->isEnabled());
      EXPECT_TRUE(form.deleteTypeButton->isEnabled());
      form.bCancel->click();
    });
    EXPECT_TRUE(opened);
  }
  EXPECT_TRUE(script().allAnswered());
}

// The facade venetian blind of the delivered library, chosen and applied in
// its form as a person does it, is the case's device in the g-value
// calculation, and the window with it lets in less sun in July than the
// window alone.
TEST_F(InstalledSuppliers, ADeliveredFacadeBlindIsAppliedAndLowersTheSystemsG) {
  StartForm& window = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  const auto row = std::find_if(forms().begin(), forms().end(),
                                [](const FormRow& r) { return std::string(r.form) == "Facadeblind"; });
  ASSERT_NE(row, forms().end());
  const bool opened = openFromMenu(window, *row, [&](ShadingDeviceForm& form) {
    chooseSupplierByKeyboard(form, QStringLiteral("03| Brisvik Persienner"));
    ASSERT_EQ(form.cmbType->itemText(0), QStringLiteral("3001| Brisvik Facade 80 Alu"));
    form.cmbType->setCurrentIndex(0);
    form.cmbType_Click();
    form.box.at(2)->setText(QStringLiteral("45"));  // the slat angle
    form.bOK->click();
  });
  ASSERT_TRUE(opened);
  EXPECT_FALSE(Facadeblind::IsLoaded()) << "the blind was applied";

  const fs::path work = system_ / "PROJECT" / "shade" / "Temporar";
  const auto state = installtest::lines(work / "WSState.dat");
  ASSERT_TRUE(std::any_of(state.begin(), state.end(),
                          [](const std::string& l) { return l.rfind("2, 3 , 1 , 3001 ,", 0) == 0; }))
      << "the blind is the case's exterior device";

  F_Gvalue& form = F_Gvalue::Load();
  form.cbCalculate_Click();
  ASSERT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
  const auto& months = ShadeDefs::MonthlyGTResults;
  ASSERT_EQ(months.size(), 13u);
  std::printf("Brisvik Facade 80 Alu, July: g window %.1f, g system %.1f\n", months[7].GWindowMean,
              months[7].GSystemMean);
  EXPECT_LT(months[7].GSystemMean, months[7].GWindowMean);
  EXPECT_GT(months[7].GSystemMean, 0.0);
}

}  // namespace
