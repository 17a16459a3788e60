// The four roller-blind and loose-film forms on a started front end over a
// fresh installed tree (the fabric forms' fixture: the built
// window-properties library in the system folder, the case's window state),
// with no supplier library selected at the start and helpers to make one
// current and to choose a type.
#pragma once

#include "fabric_fixture.h"

#include "foundation/shadetypes.h"
#include "shading/rollerform.h"

#include <QComboBox>

class RollerFormTest : public FabricFormTest {
 protected:
  void SetUp() override {
    FabricFormTest::SetUp();
    forgetRollers();
    noLibrary();
  }
  void TearDown() override {
    IBlind::Unload();
    IFilmUnatt::Unload();
    INBlind::Unload();
    INFilmUnatt::Unload();
    forgetRollers();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    noLibrary();
    FabricFormTest::TearDown();
  }
  static void forgetRollers() {
    IBlind::ForgetKeptState();
    IFilmUnatt::ForgetKeptState();
    INBlind::ForgetKeptState();
    INFilmUnatt::ForgetKeptState();
  }
  // No supplier library has been selected in this run yet.
  static void noLibrary() {
    Shade::CurrentLibrary.clear();
    Shade::CurrentProductCount = 0;
  }
  // Another form made supplier s current (as a supplier list does).
  static void selectSupplier(int s) { ASSERT_TRUE(Shade::SelectSupplierLibrary(std::string_view(), s * 1000 + 1)); }

  // Suppliers of the delivered tree and their products of these kinds.
  static constexpr int kOwn = 1;
  static constexpr int kKelmora = 4;
  static constexpr int kTundral = 5;
  static constexpr int kBetweenRoller = 4003;   // Kelmora Midroller White
  static constexpr int kInteriorRoller = 4008;  // Kelmora Roller White
  static constexpr int kBetweenFilm = 5001;     // Tundral Loose Silver
  static constexpr int kInteriorFilm = 5002;    // Tundral Loose Neutral
  static constexpr int kOwnRoller = 1003;       // My white roller blind (inside)

  std::filesystem::path ownLibrary() const { return project() / "Shades_!My_sunshades.Lib"; }

  // Chooses the listed type with the id as the user does.
  static void chooseType(RollerDeviceForm& form, int id) {
    const int entry = form.cmbType->findText(QString::number(id).rightJustified(2, QLatin1Char('0')) + "|",
                                             Qt::MatchStartsWith);
    ASSERT_GE(entry, 0) << id;
    form.cmbType->setCurrentIndex(entry);
    form.cmbType_Click();
  }
  static QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
  }
  // Short-wave 10, 5, 5, 30, 50 and long-wave 0, 10, 90 on both faces.
  static std::array<std::vector<const char*>, 4> validRows() {
    return {{{"10", "5", "5", "30", "50"}, {"10", "5", "5", "30", "50"}, {"0", "10", "90"}, {"0", "10", "90"}}};
  }
};
