// What the window awning form shows a user is what the engines compute: the
// white and the dark awning of the delivered library (Varnolt 2001 and
// 2004), and the same two fabrics typed into the user's own library through
// New type, each value into the box whose label names it, as a person reads
// the form. Each is applied through the main window's menu entry on the
// installed system and run through the g-value and the detailed calculation
// of the real engines: the typed fabric gives the results of the delivered
// one, month by month and kWh by kWh, and reads back in the form as typed.
#include "window/startform.h"
#include "window/startup.h"

#include "calc/detaildintload.h"
#include "calc/fdetailed.h"
#include "calc/fgvalue.h"
#include "foundation/elementfile.h"
#include "foundation/language.h"
#include "foundation/shadedefs.h"
#include "installed_system.h"
#include "shading/awning.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using installtest::InstalledSystem;

class InstalledAwningOptics : public InstalledSystem {
 protected:
  void TearDown() override {
    F_Gvalue::Unload();
    F_Detailed::Unload();
    DetaildIntLoad::Unload();
    Awning::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShadeDefs::MonthlyGTResults.clear();
    ShadeDefs::EnergyResults = {};
    InstalledSystem::TearDown();
  }

  // An awning fabric: what the delivered library holds for it.
  struct Fabric {
    const char* name;
    int deliveredId;
    int transmittance, absorptance, reflectance, emittance;  // percent
  };
  struct Results {
    std::array<double, 13> gSystem{};  // the g-value run's monthly g of window and awning, %
    double coolingWithDevice = 0;      // the detailed run's yearly cooling with the awning, Wh
    double heatingWithDevice = 0;
  };

  // The awning's geometry: 50 cm arms at 70 degrees, 10 cm beyond the
  // window on each side, 5 cm above it, no valance.
  static void typeGeometry(Awning& form) {
    const char* boxes[] = {"50", "70", "10", "5", "0"};
    for (std::size_t i = 0; i < 5; ++i) form.box.at(i)->setText(QString::fromLatin1(boxes[i]));
  }

  // Applies the awning through the menu entry; `fill` chooses or makes the
  // product in the opened form.
  void applyThroughMenu(StartForm& window, const std::function<void(Awning&)>& fill) {
    bool shown = false;
    script().onModal(QStringLiteral("Awning"), [&](QDialog& dialog) {
      shown = true;
      auto& form = static_cast<Awning&>(dialog);
      fill(form);
      typeGeometry(form);
      form.bOK->click();
    });
    window.Action("mnuAwning")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown);
    ASSERT_FALSE(Awning::IsLoaded()) << "the awning was applied";
  }

  // New type in the user's own library: the fabric's name, its
  // transmittance and emittance, and into the box of the product's slot 3
  // the quantity its label names.
  static void makeOwnType(Awning& form, const Fabric& fabric) {
    form.Companies->setCurrentIndex(form.Companies->findText(QStringLiteral("!My_sunshades"), Qt::MatchContains));
    form.Companies_Click();
    form.NewType_Click();
    form.cmbType->setEditText(QString::fromLatin1(fabric.name));
    form.eboxTrans->setText(QString::number(fabric.transmittance));
    const QString label = form.findChild<QLabel*>("Label3")->text();
    if (label == TORVE1::GetText(TORVE1::LanguageIndex, 157))
      form.eboxAbs->setText(QString::number(fabric.absorptance));
    else if (label == TORVE1::GetText(TORVE1::LanguageIndex, 78))
      form.eboxAbs->setText(QString::number(fabric.reflectance));
    else
      ADD_FAILURE() << "the box is labelled neither absorptance nor reflectance: " << label.toStdString();
    form.eboxEmitt->setText(QString::number(fabric.emittance));
    form.NewType_Click();
    ASSERT_TRUE(form.cmbType->currentText().endsWith(QString::fromLatin1(fabric.name)));
  }

  // Reopened as a person would look again: the applied type and its values
  // as typed.
  void expectReadBack(StartForm& window, const Fabric& fabric) {
    bool shown = false;
    script().onModal(QStringLiteral("Awning"), [&](QDialog& dialog) {
      shown = true;
      auto& form = static_cast<Awning&>(dialog);
      EXPECT_TRUE(form.cmbType->currentText().endsWith(QString::fromLatin1(fabric.name)));
      EXPECT_EQ(form.eboxTrans->text(), QString::number(fabric.transmittance));
      EXPECT_EQ(form.eboxAbs->text(), QString::number(fabric.absorptance));
      EXPECT_EQ(form.eboxEmitt->text(), QString::number(fabric.emittance));
      form.bCancel_Click();
    });
    window.Action("mnuAwning")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown);
  }

  // The fabric element of the applied awning: its absorptance, its
  // transmittance (the screen's back attribute) and emittance.
  void expectElementOptics(const Fabric& fabric) {
    TORVE1::ElementTable table;
    int count = 0;
    TORVE1::ReadSurfaceInp(table, count, system_ / "PROJECT" / "shade" / "Temporar");
    bool found = false;
    for (int i = 1; i <= count; ++i) {
      if (table.names[static_cast<std::size_t>(i)] != "XAwnup") continue;
      found = true;
      const auto& a = table.attributes[static_cast<std::size_t>(i)];
      using namespace TORVE1::SurfaceAttr;
      EXPECT_EQ(a[MainAbsFront], std::to_string(fabric.absorptance));
      EXPECT_EQ(a[MainAbsBack], std::to_string(fabric.transmittance));
      EXPECT_EQ(a[MainEmmFront], std::to_string(fabric.emittance));
    }
    EXPECT_TRUE(found);
  }

  Results runBoth() {
    Results r;
    {
      F_Gvalue& form = F_Gvalue::Load();
      form.cbCalculate_Click();
      EXPECT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
      const auto& months = ShadeDefs::MonthlyGTResults;
      EXPECT_EQ(months.size(), 13u);
      for (std::size_t m = 1; m < months.size() && m <= 12; ++m) r.gSystem[m] = months[m].GSystemMean;
      F_Gvalue::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
      F_Detailed& form = F_Detailed::Load();
      form.mbVVX->setText("0");  // no heat recovery: the loads as the engine wrote them
      form.bDetailed_Click();
      EXPECT_TRUE(form.LastRunCompleted()) << form.LastRunProblem();
      r.coolingWithDevice = form.LastPeriod().CoolEnergyWithShade;
      r.heatingWithDevice = form.LastPeriod().HeatEnergyWithShade;
      F_Detailed::Unload();
      DetaildIntLoad::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return r;
  }
};

TEST_F(InstalledAwningOptics, AFabricTypedAsTheFormLabelsItIsComputedAsTheDeliveredOne) {
  StartForm& window = StartForm::Load();
  ASSERT_EQ(Startup::LastStartUpProblem(), "");
  // The delivered lines: white 2001 transmits 18, absorbs 12 and reflects
  // 70 %; dark 2004 transmits 3, absorbs 84 and reflects 13 %.
  const Fabric fabrics[] = {{"My white acrylic", 2001, 18, 12, 70, 88}, {"My dark acrylic", 2004, 3, 84, 13, 90}};
  std::array<Results, 2> delivered, typed;
  for (std::size_t k = 0; k < 2; ++k) {
    const Fabric& f = fabrics[k];
    SCOPED_TRACE(f.name);
    applyThroughMenu(window, [&](Awning& form) { fillDeviceForm(form, "Varnolt", f.deliveredId, {}); });
    if (HasFatalFailure()) return;
    expectElementOptics(f);
    delivered[k] = runBoth();

    applyThroughMenu(window, [&](Awning& form) { makeOwnType(form, f); });
    if (HasFatalFailure()) return;
    expectElementOptics(f);
    expectReadBack(window, f);
    typed[k] = runBoth();

    for (std::size_t m = 1; m <= 12; ++m) EXPECT_EQ(typed[k].gSystem[m], delivered[k].gSystem[m]) << "month " << m;
    EXPECT_EQ(typed[k].coolingWithDevice, delivered[k].coolingWithDevice);
    EXPECT_EQ(typed[k].heatingWithDevice, delivered[k].heatingWithDevice);
  }
  std::printf("month  g white  g dark   (window and awning, %%)\n");
  for (std::size_t m = 1; m <= 12; ++m)
    std::printf("%5zu  %7.1f  %6.1f\n", m, delivered[0].gSystem[m], delivered[1].gSystem[m]);
  std::printf("cooling with the awning: white %.0f kWh, dark %.0f kWh\n", delivered[0].coolingWithDevice / 1000,
              delivered[1].coolingWithDevice / 1000);
  // The two fabrics are told apart by the engines.
  EXPECT_NE(delivered[0].coolingWithDevice, delivered[1].coolingWithDevice);
}

}  // namespace
