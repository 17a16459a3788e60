/*
 * Lays out a form of tick boxes on a fixed grid, turns the ticks into export flags and starts an
 * export through the loaded F_Detailed form. The constructor creates the boxes and labels and
 * gives them object names; Form_Load has to come after it, because it finds the labels by those
 * names to fill in their text. Form_Load also clears the ticks and hides the rows that do not
 * apply to the current settings. The row tables in the constructor, the names in Form_Load and the
 * indices in Ticked and markedBoxes describe the same boxes and have to be changed together.
 */
#include "calc/savedetailed.h"

#include "calc/designsummary.h"
#include "calc/exportdialog.h"

#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/language.h"
#include "foundation/settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using FormWidgets::placeTwips;

namespace {

// In twips, with rows counted from 0: row 0 has its top at 480 and row 11 at 480 + 11 * 300 =
// 3780. Boxes and labels are 285 high, which leaves 15 between rows.
constexpr int kRowTop = 480, kRowStep = 300;
int rowTop(int row) { return kRowTop + row * kRowStep; }

}  // namespace

SaveDetailed::SaveDetailed() {
  FormWidgets::setUpFrame(*this, "SaveDetailed", QStringLiteral("Spara timvärden till fil"));
  // The box has no text of its own. Its caption is a separate label, so a click on the caption
  // does not toggle the box.
  auto box = [this](const QString& name, int left, int row) {
    auto* b = placeTwips(new QCheckBox(this), left, rowTop(row), 300, 285);
    b->setObjectName(name);
    return b;
  };
  auto label = [this](const QString& name, int left, int top, int width) {
    auto* l = placeTwips(new QLabel(this), left, top, width, 285);
    l->setObjectName(name);
    return l;
  };
  auto indexed = [](const char* name, int k) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(k); };
  constexpr int kRun = 4260, kSorted = 5940, kUnit = 6480;
  // The left block: caption, running-order box, sorted box, unit.
  struct LeftRow {
    const char* caption;
    // The address of the member is kept, not its value, since the box does not exist until the
    // loop below creates it and stores it through this pointer.
    QCheckBox** running;
    QString runningName;
    // Null where a row has no sorted box. Check2 therefore gets no box at index 3, and code that
    // walks through Check2 has to skip it.
    QCheckBox** sorted;
    QString sortedName;
    const char* unit;
  };
  // The captions are object names, not texts; Form_Load finds the labels by them, so a name
  // changed here has to change there too. The order of the table is the order on the form:
  // Label4(1) stands in row 0 and Label4(0) in row 1.
  const LeftRow rows[12] = {
      {"Label4(1)", &Check1[0], indexed("Check1", 0), &Check2[0], indexed("Check2", 0), "(W)"},
      {"Label4(0)", &Check1[1], indexed("Check1", 1), &Check2[1], indexed("Check2", 1), "(W)"},
      {"Label4(2)", &Check1[2], indexed("Check1", 2), &Check2[2], indexed("Check2", 2), "(°C )"},
      {"Label5", &Check7, QStringLiteral("Check7"), &Check5, QStringLiteral("Check5"), "(°C )"},
      {"Label4(6)", &Check1[3], indexed("Check1", 3), nullptr, {}, "(W)"},
      {"Label4(3)", &Check1[4], indexed("Check1", 4), &Check2[4], indexed("Check2", 4), "(W)"},
      {"Label4(4)", &Check1[5], indexed("Check1", 5), &Check2[5], indexed("Check2", 5), "(W)"},
      {"Label4(5)", &Check1[6], indexed("Check1", 6), &Check2[6], indexed("Check2", 6), "(°C )"},
      {"Label7", &Check8, QStringLiteral("Check8"), &Check6, QStringLiteral("Check6"), "(°C )"},
      {"Label4(7)", &Check1[7], indexed("Check1", 7), nullptr, {}, "(W)"},
      {"Label4(8)", &Check3, QStringLiteral("Check3"), nullptr, {}, "(°C )"},
      {"Label4(9)", &Check4, QStringLiteral("Check4"), nullptr, {}, "(W/m2)"}};
  for (int r = 0; r < 12; ++r) {
    const LeftRow& row = rows[r];
    label(QString::fromLatin1(row.caption), 120, rowTop(r), 3960);
    *row.running = box(row.runningName, kRun, r);
    if (row.sorted) *row.sorted = box(row.sortedName, kSorted, r);
    // The units hold a degree sign and are decoded as UTF-8; read as Latin-1 it would come out as
    // two characters.
    label(QStringLiteral("Unit(%1)").arg(r), kUnit, rowTop(r), 720)->setText(QString::fromUtf8(row.unit));
  }
  // The column headings, centred over their boxes, meet without overlapping;
  // the duration-sorted column stands far enough right for its longer
  // Swedish heading.
  label(QStringLiteral("Label3"), kRun - 450, 120, 1200)->setAlignment(Qt::AlignCenter);
  // Label3 runs from 3810 to 5010 and Label2 from 5040 to 7140. Their centres, 4410 and 6090, are
  // those of the 300 wide boxes at 4260 and 5940.
  label(QStringLiteral("Label2"), kSorted - 900, 120, 2100)->setAlignment(Qt::AlignCenter);

  // The right block: one running-order column.
  constexpr int kRight = 7200, kRightBox = 10140, kRightUnit = 10560;
  label(QStringLiteral("Label15"), kRightBox - 660, 120, 1620)->setAlignment(Qt::AlignCenter);
  struct RightRow {
    const char* caption;
    QCheckBox** box;
    const char* name;
    const char* unitName;
    const char* unit;
  };
  // The numbers of the unit labels do not follow the rows: Label14(2) is in row 1 and Label14(1)
  // in row 2. Form_Load hides Label14(1) and Label12 by name along with their rows.
  const RightRow right[4] = {{"Label9", &Check9, "Check9", "Label14(0)", "(°C )"},
                             {"Label13", &Check11, "Check11", "Label14(2)", "(°C )"},
                             {"Label16", &Check12, "Check12", "Label14(1)", "(W)"},
                             {"Label10", &Check10, "Check10", "Label12", "m/s"}};
  for (int r = 0; r < 4; ++r) {
    label(QString::fromLatin1(right[r].caption), kRight, rowTop(r), 2820);
    *right[r].box = box(QString::fromLatin1(right[r].name), kRightBox, r);
    label(QString::fromLatin1(right[r].unitName), kRightUnit, rowTop(r), 700)->setText(QString::fromUtf8(right[r].unit));
  }

  Command3 = FormWidgets::makeButton(*this, "Command3", QStringLiteral("Markera alla"));
  Command1 = FormWidgets::makeButton(*this, "Command1", QStringLiteral("&Skriv till fil"));
  Command2 = FormWidgets::makeButton(*this, "Command2", QStringLiteral("&Avbryt"));
  // Row 12 is the first free row below the left block, so the buttons start at 4080 + 180 = 4260
  // and the form ends at 4260 + 540 = 4800.
  const int buttons = rowTop(12) + 180;
  placeTwips(Command3, 120, buttons, 2055, 375);
  placeTwips(Command1, 6960, buttons, 2055, 375);
  placeTwips(Command2, 9180, buttons, 2055, 375);
  setFixedSize(twipsToPixels(11400), twipsToPixels(buttons + 540));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void SaveDetailed::Form_Load() {
  const bool switchable = F_Detailed::SwitchableGlass();
  // The two endings are chosen once, so that the captions of the left block change together when
  // the glass is switchable. The right block uses texts 212 and 208 in either case.
  const QString w = Shade::LookupText(switchable ? 447 : 212), wo = Shade::LookupText(switchable ? 446 : 208);
  const QChar blank = QLatin1Char(' ');
  Dialogs::SetTitle(*this, Shade::LookupText(278));
  // A name that no label has is passed over in silence; a mistyped one shows only as an empty
  // caption on the form.
  auto set = [this](const char* name, const QString& caption) {
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(caption);
  };
  set("Label4(1)", Shade::LookupText(268) + blank + w);
  set("Label4(0)", Shade::LookupText(269) + blank + w);
  set("Label4(2)", Shade::LookupText(270) + blank + w);
  set("Label5", Shade::LookupText(325) + blank + Shade::LookupText(270).toLower() + blank + w);
  set("Label4(6)", Shade::LookupText(271) + blank + Shade::LookupText(227).toLower() + blank + w);
  set("Label4(3)", Shade::LookupText(268) + blank + wo);
  set("Label4(4)", Shade::LookupText(269) + blank + wo);
  set("Label4(5)", Shade::LookupText(270) + blank + wo);
  set("Label7", Shade::LookupText(325) + blank + Shade::LookupText(270).toLower() + blank + wo);
  set("Label4(7)", Shade::LookupText(271) + blank + Shade::LookupText(227).toLower() + blank + wo);
  set("Label4(8)", Shade::LookupText(276));
  set("Label4(9)", Shade::LookupText(277) + blank + Shade::LookupText(227).toLower());
  set("Label9", Shade::LookupText(460) + blank + Shade::LookupText(212));
  set("Label13", Shade::LookupText(460) + blank + Shade::LookupText(208));
  set("Label16", Shade::LookupText(482) + blank + Shade::LookupText(212));
  set("Label10", Shade::LookupText(461));
  set("Label3", Shade::LookupText(279));
  set("Label2", Shade::LookupText(280));
  set("Label15", Shade::LookupText(279));
  Command1->setText(Shade::LookupText(195));
  Command2->setText(Shade::LookupText(42));
  Command3->setText(Shade::LookupText(365));

  // Each load starts with nothing ticked, hidden boxes included. Ticked does not look at
  // visibility, so a tick left on a hidden row would still count.
  for (QCheckBox* b : findChildren<QCheckBox*>()) b->setChecked(false);
  const bool pv = ShadeDefs::PVAwning > 0;
  // Caption, box and unit of the row are shown or hidden together. The names have to match the
  // constructor's, because the results of findChild are used here without a null test.
  for (QWidget* w : std::initializer_list<QWidget*>{findChild<QLabel*>(QStringLiteral("Label16")), Check12,
                                                   findChild<QLabel*>(QStringLiteral("Label14(1)"))})
    w->setVisible(pv);
  DesignSummary::FindInWSSTATE();
  // Kept in a member for markedBoxes, so that the mark-all button goes by the same answer that
  // decides here whether the row is shown.
  ventilatedFacade_ = ShadeDefs::VentilatedFacade > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{findChild<QLabel*>(QStringLiteral("Label10")), Check10,
                                                   findChild<QLabel*>(QStringLiteral("Label12"))})
    w->setVisible(ventilatedFacade_);
}

F_Detailed::Ticks SaveDetailed::Ticked() const {
  F_Detailed::Ticks t{};
  // A box that was not created counts as not ticked.
  auto on = [](const QCheckBox* b) { return b && b->isChecked(); };
  using F = F_Detailed;
  // Check1 holds running-order columns: 0 to 3 set the With flags and 4 to 7 the No flags in the
  // same order, so Check1[1] and Check1[5] are a pair.
  t[F::TickHeatWith] = on(Check1[0]);
  t[F::TickCoolWith] = on(Check1[1]);
  t[F::TickTempWith] = on(Check1[2]);
  t[F::TickSolarWith] = on(Check1[3]);
  t[F::TickHeatNo] = on(Check1[4]);
  t[F::TickCoolNo] = on(Check1[5]);
  t[F::TickTempNo] = on(Check1[6]);
  t[F::TickSolarNo] = on(Check1[7]);
  t[F::TickOpTempWith] = on(Check7);
  t[F::TickOpTempNo] = on(Check8);
  // A sorted box has the index of its running-order partner: Check2[1] belongs to Check1[1].
  // Check5 and Check6 are the partners of Check7 and Check8.
  t[F::TickHeatWithSorted] = on(Check2[0]);
  t[F::TickCoolWithSorted] = on(Check2[1]);
  t[F::TickTempWithSorted] = on(Check2[2]);
  t[F::TickOpTempWithSorted] = on(Check5);
  t[F::TickHeatNoSorted] = on(Check2[4]);
  t[F::TickCoolNoSorted] = on(Check2[5]);
  t[F::TickTempNoSorted] = on(Check2[6]);
  t[F::TickOpTempNoSorted] = on(Check6);
  t[F::TickOutdoor] = on(Check3);
  t[F::TickGlobal] = on(Check4);
  t[F::TickSurfWith] = on(Check9);
  t[F::TickSurfNo] = on(Check11);
  t[F::TickAirSpeed] = on(Check10);
  t[F::TickPV] = on(Check12);
  return t;
}

void SaveDetailed::Command1_Click() {
  // The form closes only when the call reports success; otherwise it stays open with its ticks as
  // they were.
  if (ExportDialog::WriteThroughSaveDialog(Shade::LookupText(278), QStringLiteral("hourly values"),
                                           [](const QString& file, std::string* error) {
                                             F_Detailed* form = F_Detailed::Loaded();
                                             // The message goes back through error, and the &&
                                             // below keeps WriteToFile from being called on a null
                                             // form.
                                             if (!form) *error = "the energy balance form is not open";
                                             return form && form->WriteToFile(file, error);
                                           }))
    Unload();
}

void SaveDetailed::Command2_Click() { Unload(); }

std::vector<QCheckBox*> SaveDetailed::markedBoxes(bool ticking) const {
  std::vector<QCheckBox*> boxes(Check1.begin(), Check1.end());
  // Index 3 is left out because it has no box, and Command3_Click uses each entry without a null
  // test.
  for (int k : {0, 1, 2, 4, 5, 6}) boxes.push_back(Check2[static_cast<std::size_t>(k)]);
  for (QCheckBox* b : {Check3, Check4, Check5, Check6, Check7, Check8, Check9}) boxes.push_back(b);
  // When ticking, Check10 takes part only if its row is shown, so that a hidden column is not
  // marked. When clearing, it is included in either case.
  if (!ticking || ventilatedFacade_) boxes.push_back(Check10);
  boxes.push_back(Check11);
  return boxes;
}

void SaveDetailed::Command3_Click() {
  const std::optional<bool> tick = ExportDialog::ToggleMarkAll(*Command3);
  // Without a value the boxes keep their present state.
  if (!tick) return;
  for (QCheckBox* b : markedBoxes(*tick)) b->setChecked(*tick);
}
