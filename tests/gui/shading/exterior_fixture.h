// The facade blind, fixed screen, screen and shutter forms on a started
// front end over a fresh installed tree: the awning fixture's facade and
// helpers, and one product of each form's kind in the user's own library.
#pragma once

#include "awning_fixture.h"

#include "shading/facadeblind.h"
#include "shading/fixblind.h"
#include "shading/screen.h"
#include "shading/shutter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>

class ExteriorFormTest : public AwningFormTest {
 protected:
  void SetUp() override {
    AwningFormTest::SetUp();
    forget();
    ShadeDefs::ShutterGapDefault = 10;
    ShadeDefs::ShutterThicknessDefault = 1;
    ShadeDefs::ShutterConductivityDefault = "0.500";
    ShadeDefs::ShutterVentWidthDefault = 0;
    addOwnProducts();
  }
  void TearDown() override {
    Facadeblind::Unload();
    Fixblind::Unload();
    Screen::Unload();
    Shutter::Unload();
    forget();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AwningFormTest::TearDown();
  }
  static void forget() {
    Facadeblind::ForgetKeptState();
    Fixblind::ForgetKeptState();
    Screen::ForgetKeptState();
    Shutter::ForgetKeptState();
  }

  // The facade of the fixed screen's worked example: X0 150, Y0 1000,
  // Z0 2100 mm; "Revdown" is 1.2 m wide in the base case (W 1200).
  void useFixedScreenFacade() {
    setElement("OWleft", {{4, "0"}, {9, "1.0"}, {6, "0.6"}, {10, "1.5"}});
    setElement("Revleft", {{9, "0.15"}});
  }

  // Own products: a louvre of slat width 80 (1006), a facade blind (1007),
  // a screen fabric (1008) and a shutter of R 0.5 (1009).
  static constexpr int kLouvre = 1006;
  static constexpr int kBlind = 1007;
  static constexpr int kFabric = 1008;
  static constexpr int kShutter = 1009;
  void addOwnProducts() {
    const auto library = project() / "Shades_!My_sunshades.Lib";
    appendLine(library, " 4 , 1 , 1006 , 1 , 0 ,'My louvre', 20 , 0 , 80 , 72 , 0 ,0,0,40,0,0,0,0,85,0,0,0,0,0,0,0,0");
    appendLine(library, " 3 , 1 , 1007 , 1 , 0 ,'My facade blind', 20 , 90 , 80 , 72 , 0 ,0,0,35,0,0,0,0,85,0,0,0,0,0,0,0,0");
    appendLine(library, " 5 , 1 , 1008 , 2 , 0 ,'My screen', 20 , 10 , 0 , 0 , 0 ,14,0,18,0,0,0,0,88,0,0,0,0,0,0,0,0");
    appendLine(library, " 7 , 1 , 1009 , 2 , 2 ,'My shutter', 20 , 0.5 , 0 , 0 , 0 ,5,0,40,0,55,0,0,90,0,0,0,0,0,0,0,0");
  }

  template <class Form>
  static void press(Form& form) {
    form.bOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class Form>
  static void remove(Form& form) {
    form.cbDelete_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The worked example of the fixed screen (a 5, b 10, c 60 cm, slat angle
  // 0, e as given, PVShare 50) with the louvre.
  void applyFixedScreen(const char* e, bool strip) {
    Fixblind& form = Fixblind::Load();
    choose(form, "!My_sunshades", kLouvre);
    form.box_a->setText("5");
    form.box_b->setText("10");
    form.box_c->setText("0");
    form.box_d->setText("60");
    form.box_e->setText(QString::fromLatin1(e));
    form.PVShare->setText("50");
    form.Chkkappa->setChecked(strip);
    press(form);
    ASSERT_FALSE(Fixblind::IsLoaded());
  }
  void applyFacadeBlind(bool control) {
    Facadeblind& form = Facadeblind::Load();
    choose(form, "!My_sunshades", kBlind);
    form.box_c->setText("45");
    form.Option1[control ? 0 : 1]->setChecked(true);
    form.SOA->setText("10");
    press(form);
    ASSERT_FALSE(Facadeblind::IsLoaded());
  }
  void applyScreen() {
    Screen& form = Screen::Load();
    choose(form, "!My_sunshades", kFabric);
    press(form);
    ASSERT_FALSE(Screen::IsLoaded());
  }
  void applyShutter(bool calculated) {
    Shutter& form = Shutter::Load();
    choose(form, "!My_sunshades", kShutter);
    form.Vaigval->setChecked(calculated);
    press(form);
    ASSERT_FALSE(Shutter::IsLoaded());
  }

  std::string blindControl() const { return testenv::readRaw(caseDir() / "Blind_Control.dat"); }
};
