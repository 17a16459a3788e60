// Blind_Control.dat: the automatic slat control of the interior venetian
// blind form, applied with each offset angle its check accepts, is read back
// by the engines' read_blind_control as the same angles; an offset the check
// refuses is told with its range (-90,90) and nothing is written.
#include "../gui/shading/fabric_fixture.h"

#include "enginelib/run.h"
#include "enginelib/shading_control.h"
#include "shading/venetianform.h"

#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

class BlindControlContract : public FabricFormTest {
 protected:
  void SetUp() override {
    FabricFormTest::SetUp();
    INVBLIND::ForgetKeptState();
  }
  void TearDown() override {
    INVBLIND::Unload();
    INVBLIND::ForgetKeptState();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FabricFormTest::TearDown();
  }
  // The slat angle the engines give the interior blind (position 3) at a
  // profile angle; nothing without its record.
  std::optional<float> slatAngle(float profileDeg) const {
    enginelib::EngineRun run("Vak", {"/opt/VEDORA/vak", caseDir().string() + "/"});
    float slat = -999.0f;
    if (!enginelib::read_blind_control(run, 3, profileDeg, slat)) return std::nullopt;
    return slat;
  }
};

TEST_F(BlindControlContract, OffsetAnglesAreReadBackAsTheFormAcceptsThem) {
  constexpr int kInterior = 3008;  // Brisvik Interior 25 Wh
  struct Case {
    const char* offset;
    std::optional<float> read;  // nothing: refused
  };
  const Case cases[] = {{"0", 0.0f},    {"45", 45.0f},   {"-45", -45.0f}, {"90", 90.0f}, {"-90", -90.0f},
                        {"007", 7.0f},  {"-0", 0.0f},    {"91", {}},      {"-91", {}},   {"", {}},
                        {"5.5", {}},    {"-", {}},       {"+5", {}},      {"1e1", {}},   {"9-", {}}};
  const fs::path file = caseDir() / "Blind_Control.dat";
  for (const Case& c : cases) {
    const std::string where = std::string("offset \"") + c.offset + "\"";
    fs::remove(file);
    useWindow(2, {"53, 0 , 30"});
    INVBLIND& form = INVBLIND::Load();
    const int supplier = form.Companies->findText(QStringLiteral("Brisvik"), Qt::MatchContains);
    ASSERT_GE(supplier, 0);
    form.Companies->setCurrentIndex(supplier);
    form.Companies_Click();
    const int type = form.cmbType->findText(QString::number(kInterior) + "|", Qt::MatchStartsWith);
    ASSERT_GE(type, 0);
    form.cmbType->setCurrentIndex(type);
    form.cmbType_Click();
    form.Option1[0]->setChecked(true);
    form.Option1_Click(0);
    form.SOA->setText(QString::fromLatin1(c.offset));
    if (!c.read) script().answerMessage(Dialogs::vbOK, QStringLiteral("(-90,90)"));
    apply(form);
    if (!c.read) {
      EXPECT_TRUE(INVBLIND::IsLoaded()) << where;
      EXPECT_FALSE(platform::resolve(file)) << where << ": nothing written";
      INVBLIND::Unload();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      continue;
    }
    ASSERT_FALSE(INVBLIND::IsLoaded()) << where;
    // At a profile of 90 degrees the slat angle is the offset; far beyond
    // the limits it is the largest or the smallest angle, 90 and -90.
    EXPECT_EQ(slatAngle(90.0f), *c.read) << where;
    EXPECT_EQ(slatAngle(-1000.0f), 90.0f) << where;
    EXPECT_EQ(slatAngle(1000.0f), -90.0f) << where;
  }
}

}  // namespace
