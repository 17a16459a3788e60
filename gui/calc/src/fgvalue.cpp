#include "calc/fgvalue.h"

#include "calc/calcrun.h"
#include "calc/outwall.h"
#include "calc/tarlo_corvane.h"
#include "climate/site.h"
#include "foundation/casekey.h"
#include "foundation/casestore.h"
#include "foundation/controlfiles.h"
#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "model/surface.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"
#include "run/calcsupport.h"
#include "run/runprogress.h"
#include "run/runstatus.h"
#include "run/thermload.h"
#include "shading/frame.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace fs = std::filesystem;

namespace {

QString text(int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); }

// The first character upper-cased, the rest as it stands.
QString firstUpper(QString caption) {
  if (!caption.isEmpty()) caption[0] = caption[0].toUpper();
  return caption;
}

// The reveals and frame pieces whose front absorptance sunon sets to 0.
constexpr const char* kSunonSurfaces[] = {"Revup", "Revdown", "Revleft", "Revright",
                                          "WFdown", "WFup", "WFleft", "WFright"};

}  // namespace

F_Gvalue::F_Gvalue() {
  setObjectName(QStringLiteral("F_Gvalue"));
  setWindowTitle(QStringLiteral("Enkel beräkning"));
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* layout = new QGridLayout(this);
  auto button = [this](QPushButton*& member, const char* name, const QString& caption) {
    member = new QPushButton(caption, this);
    member->setObjectName(QString::fromUtf8(name));
  };

  Frame2 = new QGroupBox(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* calcLayout = new QVBoxLayout(Frame2);
  button(cbCalculate, "cbCalculate", QStringLiteral("&Beräkna"));
  cbCalculate->setParent(Frame2);
  ProgressBar1 = new QProgressBar(Frame2);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, kProgressMaximum);
  ProgressBar1->setValue(0);
  calcLayout->addWidget(cbCalculate);
  calcLayout->addWidget(ProgressBar1);
  layout->addWidget(Frame2, 0, 0, 1, 3);

  Option2 = new QRadioButton(QStringLiteral("Gamla modellen"), this);
  Option2->setObjectName(QStringLiteral("Option2"));
  Option1 = new QRadioButton(QStringLiteral("Nya modell"), this);
  Option1->setObjectName(QStringLiteral("Option1"));
  Check1 = new QCheckBox(this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check1->setVisible(false);
  layout->addWidget(Option2, 1, 0, 1, 3);
  layout->addWidget(Option1, 2, 0, 1, 3);
  layout->addWidget(Check1, 3, 0);

  button(FormulärHjälp, "FormulärHjälp", QStringLiteral("&Hjälp"));
  button(bSave, "bSave", QStringLiteral("&Spara"));
  button(bPrint, "bPrint", QStringLiteral("Skriv ut"));
  button(Command1, "Command1", QStringLiteral("Ordlista"));
  button(DataSummary, "DataSummary", QStringLiteral("Report"));
  button(Test, "Test", QStringLiteral("Test"));
  Test->setVisible(false);
  layout->addWidget(FormulärHjälp, 4, 0);
  layout->addWidget(bSave, 4, 1);
  layout->addWidget(bPrint, 4, 2);
  layout->addWidget(Command1, 5, 0);
  layout->addWidget(DataSummary, 5, 2);

  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  Chart_Gvalue = new QWidget;
  Chart_Gvalue->setObjectName(QStringLiteral("Chart_Gvalue"));
  Chart_Tvalue = new QWidget;
  Chart_Tvalue->setObjectName(QStringLiteral("Chart_Tvalue"));
  SSTab1->addTab(Chart_Gvalue, QString());
  SSTab1->addTab(Chart_Tvalue, QString());
  layout->addWidget(SSTab1, 0, 3, 6, 2);

  button(bOK, "bOK", QStringLiteral("&OK"));
  button(Abort, "Abort", QStringLiteral("&Avbryt"));
  layout->addWidget(bOK, 6, 3);
  layout->addWidget(Abort, 6, 4);

  connect(cbCalculate, &QPushButton::clicked, this, [this] { cbCalculate_Click(); });
  connect(Abort, &QPushButton::clicked, this, [this] { Abort_Click(); });
  connect(bOK, &QPushButton::clicked, this, [this] { bOK_Click(); });
  connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(FormulärHjälp, &QPushButton::clicked, this, [this] { FormulärHjälp_Click(); });
  Shade::RegisterProgressBar(1, ProgressBar1);
  resize(694, 486);  // 10410 x 7290 twips
}

void F_Gvalue::Form_Load() {
  // 1, 2: the embrasure model, written back through the option's click.
  double model = 0;
  Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureRead, 0, model);
  if (model == 1) {
    Option1->setChecked(true);
    Option1_Click();
  } else {
    Option2->setChecked(true);
    Option2_Click();
  }
  Option1->setText(firstUpper(text(661)));
  Option2->setText(firstUpper(text(660)));
  Option1->setToolTip(text(663));
  Option2->setToolTip(text(662));

  // 3.
  TORVE1::CalculationMode = 1;

  // 4: the outer wall at 0.150 with light constructions, the present
  // settings kept for OK.
  {
    OutWall& walls = OutWall::Load();
    SavedUValue = walls.mebUval->text();
    SavedConstruction = {walls.rbLight[0]->isChecked(), walls.rbmean[3]->isChecked(), walls.rbHeavy[0]->isChecked(),
                         walls.rbLight[1]->isChecked(), walls.rbLight[3]->isChecked(), walls.rbHeavy[1]->isChecked(),
                         walls.rbLight[4]->isChecked(), walls.rbLight[2]->isChecked(), walls.rbHeavy[2]->isChecked()};
    walls.mebUval->setText(QString::fromStdString(Shade::FormatDecimal(vb::Round(0.15, 3), "0.000", "")));
    for (int i : {0, 1, 4}) walls.rbLight[i]->setChecked(true);
    walls.bOk_Click();
    OutWall::Unload();
  }

  // 7: captions and states.
  Dialogs::SetTitle(*this, text(30));
  cbCalculate->setText(text(178));
  FormulärHjälp->setText(text(13));
  Abort->setText(text(42));
  bPrint->setText(text(419));
  DataSummary->setText(text(420));
  bSave->setText(text(44));
  bOK->setText(text(246));
  Command1->setText(text(247));
  SSTab1->setTabText(0, text(179));
  SSTab1->setTabText(1, text(180));
  SSTab1->setCurrentIndex(0);
  SSTab1->setEnabled(false);
  Chart_Gvalue->setVisible(false);
  Chart_Tvalue->setVisible(false);
  for (QPushButton* b : {bPrint, DataSummary, bSave, Abort}) b->setEnabled(false);
  Test->setVisible(false);
  cbCalculate->setEnabled(true);
  cbCalculate->setVisible(true);

  // 10: the case's window and devices.
  GetWSSTATE();
  State.SetShadingKindNames();

  // 15.
  Shade::RememberFormSize(*this);
}

void F_Gvalue::resizeEvent(QResizeEvent* event) {
  LoadedForm<F_Gvalue>::resizeEvent(event);
  if (Shade::KeptFormHeight > 0) Shade::RestoreFormSize(*this);
}

bool F_Gvalue::OldModel() const { return Option2->isChecked(); }

void F_Gvalue::HideResults() {
  SSTab1->setCurrentIndex(0);
  Chart_Gvalue->setVisible(false);
}

void F_Gvalue::IncreaseProgress() {
  QCoreApplication::processEvents();
  const int next = ProgressBar1->value() + 1;
  if (next < ProgressBar1->maximum() + 1) ProgressBar1->setValue(next);
}

void F_Gvalue::Abort_Click() {
  TORVE1::AbortRequested = true;
  unsetCursor();
}

void F_Gvalue::Option1_Click() {
  double unused = 0;
  Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureWrite, 1, unused);
}

void F_Gvalue::Option2_Click() {
  double unused = 0;
  Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureWrite, 2, unused);
}

void F_Gvalue::Check1_Click() {
  Check1->setText(text(658));
  double unused = 0;
  Shade::ShadingEmbrasureFile(Shade::ShadingEmbrasureWrite, Check1->isChecked() ? 1 : 0, unused);
}

void F_Gvalue::Command1_Click() { modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 11999); }

void F_Gvalue::FormulärHjälp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12160);
}

void F_Gvalue::bOK_Click() {
  Shade::DeleteRunCases();
  ThermLoad::Unload();
  Surface::Unload();
  for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(false);
  hide();
  const QString savedUValue = SavedUValue;
  const std::array<bool, 9> saved = SavedConstruction;
  Unload();

  // The outer wall as it was when the form opened.
  {
    OutWall& walls = OutWall::Load();
    walls.mebUval->setText(QString::fromStdString(
        Shade::FormatDecimal(vb::Round(Shade::ParseDecimal(savedUValue.toStdString()), 3), "0.000", "")));
    auto choose = [](bool light, bool medium, QRadioButton* l, QRadioButton* m, QRadioButton* h) {
      (light ? l : medium ? m : h)->setChecked(true);
    };
    choose(saved[0], saved[1], walls.rbLight[0], walls.rbmean[3], walls.rbHeavy[0]);
    choose(saved[3], saved[4], walls.rbLight[1], walls.rbLight[3], walls.rbHeavy[1]);
    choose(saved[6], saved[7], walls.rbLight[4], walls.rbLight[2], walls.rbHeavy[2]);
    walls.bOk_Click();
    OutWall::Unload();
  }
}

std::string F_Gvalue::MonthlyGTFileText(const std::vector<Shade::MonthlyGT>& months) {
  std::vector<std::string> lines;
  auto field = [](double value) { return vb::Format(value, "000.0", '.'); };
  for (std::size_t i = 1; i < months.size(); ++i) {
    const Shade::MonthlyGT& m = months[i];
    lines.push_back(" " + std::to_string(i) + "\t" + field(m.GWindowMean) + "\t" + field(m.GShadeMean) + "\t" +
                    field(m.GSystemMean) + "\t" + field(m.TWindowMean) + "\t" + field(m.TShadeMean) + "\t" +
                    field(m.TSystemMean));
  }
  return platform::joinLinesCrlf(lines);
}

void F_Gvalue::writeMonthlyFile() {
  const fs::path file = fs::path(TORVE1::LibraryPath) / kMonthlyFileName;
  std::string error;
  if (!platform::writeFileAtomic(file, MonthlyGTFileText(ShadeDefs::MonthlyGTResults), &error))
    std::fprintf(stderr, "corvane: %s\n", error.c_str());
}

bool F_Gvalue::makeRunCases(std::string& problem) {
  auto missing = [&problem](const char* name) {
    problem = std::string("The run case ") + name + " is not listed in " + TORVE1::CasesLibPath() + ".";
    return false;
  };
  // 16: TNoSun.
  if (!CalcRun::CopyRunCase("temporar", "TNoSun", &problem)) return false;
  Shade::WriteSmartWStateT(-2);
  if (!CalcRun::OpenRunCase("tnosun")) return missing("tnosun");
  Shade::SetRunOutputOptions();
  CalcRun::SetSiteNoSun();

  // 17-19: TNoShade, without the device surfaces and device lines.
  if (!CalcRun::CopyRunCase("temporar", "TNoShade", &problem)) return false;
  Shade::WriteSmartWStateT(-1);
  if (!CalcRun::OpenRunCase("tnoshade")) return missing("tnoshade");
  Shade::SetRunOutputOptions();
  CalcRun::RemoveShadingElements();
  for (std::size_t layer = 1; layer <= 3; ++layer) State.WSLayer[layer].productId = 0;
  State.WriteWSSTATE();

  // 20: tnothing.
  if (!CalcRun::CopyRunCase("tnoshade", "tnothing", &problem)) return false;
  Shade::SetRunOutputOptions();
  CalcRun::SetSiteNoSun();
  Shade::WriteSmartWStateT(-1);

  // 21, 22: sunon, a niche 1 cm deep through the frame form, the reveals
  // and frame pieces absorbing nothing.
  if (!CalcRun::CopyRunCase("tnoshade", "sunon", &problem)) return false;
  if (!CalcRun::OpenRunCase("sunon")) return missing("sunon");
  if (Surface::IsLoaded()) Surface::Unload();  // the frame form reads sunon's own table
  Frame& frame = Frame::Load();
  frame.box_g->setText(QStringLiteral("1"));
  frame.bOk_Click();
  Frame::Unload();
  Surface& surface = Surface::Load();
  for (const char* name : kSunonSurfaces) {
    if (!Shade::SelectElementContaining(surface, name)) continue;
    surface.M_AbsF->setText(QStringLiteral("0"));
    surface.DoSurfaceInput(surface.M_AbsF, TORVE1::SurfaceAttr::MainAbsFront);
  }
  surface.Command1_Click();
  Surface::Unload();
  return true;
}

void F_Gvalue::cbCalculate_Click() {
  if (running_) return;
  running_ = true;
  lastRunCompleted_ = false;
  const bool edition = TORVE1::IsEditionMode();

  // 1, 2.
  Shade::DeleteRunCases();
  HideResults();
  Abort->setEnabled(true);
  for (QPushButton* b : {bPrint, DataSummary, bSave, cbCalculate, bOK}) b->setEnabled(false);
  SSTab1->setEnabled(true);
  Chart_Tvalue->setEnabled(false);
  Chart_Gvalue->setEnabled(false);

  // 3-6: the working case's room model, control and set-point lines, flows.
  Shade::ComputeWindowAreas();
  Shade::ApplySurfaceParameters(TORVE1::CalculationMode);
  GetSCSTATE();
  State.SCState[1].State = -1;
  State.SCState[2].State = -1;
  State.WriteSCSTATE();
  GetFVSTATE();
  State.FVState[1] = -1;
  State.WriteFVSTATE();
  CalcRun::SetForcedFlows({{2, "0"}, {1, "0"}, {3, "0"}});

  // 7-9: progress.
  TORVE1::CalculationMode = 1;
  setCursor(Qt::WaitCursor);
  ProgressBar1->setValue(0);
  if (edition) {
    CalcRun::StartEditionProgress(ProgressBar1->maximum() + 2);
  }
  TORVE1::AbortRequested = false;

  // 10-15: the calendar, facade, re-run status, devices, outputs.
  CalcRun::RewriteHvacCal(CalcRun::GValueHvacLines);
  Shade::SetFacadeAbsorptance(0, OldModel());
  CalcRun::CopyBaseThermalInp();
  GetWSSTATE();
  Shade::SetRunOutputOptions();
  Shade::WriteSmartWStateT(-2);

  // 16-22: the four run cases. When one cannot be made the engines do not
  // run: its steps would otherwise change whatever case is current.
  std::string problem;
  const bool prepared = makeRunCases(problem);
  if (!prepared)
    Dialogs::MsgBox(QString::fromStdString(problem) + QStringLiteral("\r\rThe calculation was not run."),
                    Dialogs::vbExclamation, Dialogs::kProgramTitle);

  // 23, 24: the engines.
  if (prepared) {
    ThermLoad& calculation = ThermLoad::Load();
    CalcRun::MarkRunRows(calculation, {"temporar", "tnoshade", "tnosun", "tnothing", "sunon"});
    calculation.Command1_Click();
    ThermLoad::Unload();
  }

  if (!prepared || TORVE1::AbortRequested) {    // 25.
    CalcRun::OpenRunCase("temporar");
    Surface::Unload();
    for (QPushButton* b : {bPrint, DataSummary, bSave, Abort}) b->setEnabled(false);
    cbCalculate->setEnabled(true);
    bOK->setEnabled(true);
    ProgressBar1->setValue(0);
    unsetCursor();
  } else {
    // 26.
    Shade::SolarTransmissionInput input;
    input.projectPath = TORVE1::ProjectPath;
    input.newModel = Option1->isChecked();
    input.frameArea = Shade::FrameArea;
    input.glazingArea = Shade::GlazingArea;
    Shade::ReadSolarTransmissionResults(input, ShadeDefs::MonthlyGTResults);
    IncreaseProgress();
    IncreaseProgress();
    CalcRun::EndRun(*this, edition);
    for (QPushButton* b : {bPrint, DataSummary, bSave}) b->setEnabled(true);
    Abort->setEnabled(false);
    cbCalculate->setEnabled(true);
    bOK->setEnabled(true);
    if (edition) {
      writeMonthlyFile();
      TARLO_Corvane::Unload();
    }
    lastRunCompleted_ = true;
  }
  // 27.
  Shade::DeleteRunCases();
  running_ = false;
}
