/*
 * Shows a form for the site, period and climate values of one case, filled from SITE.INP and
 * written back on OK. Form_Load keeps what the file gave in read_, Values() gathers the current
 * texts, and CheckInput compares the two through SiteInput before WriteSiteInp stores anything.
 * Choosing a file in the list sets the climate path first and then fills coordinates and dates
 * from that file's header. Data_Changed runs through all of this: edits set it, loading resets it,
 * and it decides whether modules are marked to run again.
 */
#include "climate/site.h"

#include "foundation/casestore.h"
#include "foundation/dialogs.h"
#include "foundation/fieldlimits.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/trim.h"
#include "platform/vbnum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;
using namespace FormWidgets;

namespace {

const QString kCheckTitle = QString::fromLatin1(SiteInput::kCheckTitle);
const QString kHeaderTitle = QString::fromLatin1(SiteInput::kHeaderTitle);
const QString kHourlyValues = QStringLiteral("Use hourly values from the climatic data file");

// The boxes hold Unicode, while SiteInput::Values holds cp1252 bytes. Texts pass between the two
// through this pair, so a direct toStdString() would put UTF-8 into values that are later decoded
// as cp1252.
std::string ansi(const QLineEdit& box) { return platform::toCp1252(box.text()); }
void setAnsi(QLineEdit& box, const std::string& text) { box.setText(platform::fromCp1252(text)); }

// Typing limit of a box that code may fill with a longer text (a QLineEdit
// maximum length would cut the text code sets, too).
void limitTyping(QLineEdit* box, int characters) {
  // The pattern accepts any characters up to the limit, letters included, so it restricts length
  // only. Whether the text is a number within its range is decided by SiteInput::Check on OK. The
  // box owns the validator.
  box->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("^.{0,%1}$").arg(characters)), box));
}

QLineEdit* makeTextBox(QDialog& form, const char* name) {
  auto* box = new QLineEdit(&form);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QCheckBox* makeCheck(QDialog& form, const char* name, const QString& tip) {
  auto* box = new QCheckBox(&form);
  box->setObjectName(QString::fromLatin1(name));
  box->setToolTip(tip);
  return box;
}

}  // namespace

Site::Site() {
  setUpFrame(*this, "Site", QStringLiteral("Site / Period / Climate"));
  Latitude = makeTextBox(*this, "Latitude");
  Longitude = makeTextBox(*this, "Longitude");
  Timem = makeTextBox(*this, "Timem");
  Rotation = makeTextBox(*this, "Rotation");
  Climate = makeTextBox(*this, "Climate");
  Climate->setMinimumWidth(360);
  FDYear = makeTextBox(*this, "FDYear");
  FDMonth = makeTextBox(*this, "FDMonth");
  FDDay = makeTextBox(*this, "FDDay");
  LDYear = makeTextBox(*this, "LDYear");
  LDMonth = makeTextBox(*this, "LDMonth");
  LDDay = makeTextBox(*this, "LDDay");
  // Four characters for a year and two for a month or day; these are typing limits, and dates
  // filled from a climate file header go through setText and may be longer.
  for (QLineEdit* year : {FDYear, LDYear}) limitTyping(year, 4);
  for (QLineEdit* part : {FDMonth, FDDay, LDMonth, LDDay}) limitTyping(part, 2);
  C_S = makeCheck(*this, "C_S",
                  QStringLiteral("If this entry is checked, no solar radiation will be used in the simulation"));
  L_S = makeLabel(*this, "L_S", kHourlyValues);
  C_T = makeCheck(*this, "C_T", QStringLiteral("If this entry is checked, a fixed outdoor temperature should be set"));
  L1_T = makeLabel(*this, "L1_T", kHourlyValues);
  L2_T = makeLabel(*this, "L2_T", QStringLiteral("Set temperature to"));
  T_T = makeTextBox(*this, "T_T");
  T_T->setAlignment(Qt::AlignRight);
  T_T->setToolTip(
      QStringLiteral("It this entry is blank the outdoor temperatures is read from the climate data file"));
  limitTyping(T_T, 3);
  L_sort = makeLabel(*this, "L_sort", QStringLiteral("°C"));
  // The combo box is created hidden and is put in no layout row; the folder is chosen through
  // Dir1.
  Drive1 = new QComboBox(this);
  Drive1->setObjectName(QStringLiteral("Drive1"));
  Drive1->setVisible(false);
  Dir1 = makeButton(*this, "Dir1", QStringLiteral("Folder..."));
  File1 = makeList(*this, "File1");
  Command1 = makeButton(*this, "Command1", QStringLiteral("&OK"));
  Command2 = makeButton(*this, "Command2", QStringLiteral("&Cancel"));
  Command3 = makeButton(*this, "Command3", QStringLiteral("&Help"));
  Command1->setDefault(true);

  auto* grid = new QGridLayout;
  // The lambdas below capture row by reference and advance it, so the order of the calls is the
  // order on screen. Where widgets are added one by one, only the last one of a row uses row++.
  int row = 0;
  const auto line = [&](const QString& caption, QWidget* box, const QString& unit) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(box, row, 1, 1, 3);
    grid->addWidget(new QLabel(unit, this), row, 4);
    ++row;
  };
  line(QStringLiteral("Latitude:"), Latitude, QStringLiteral("°   ( -90.0 to 90.0, positive to the north )"));
  line(QStringLiteral("Longitude:"), Longitude, QStringLiteral("°  ( -180 to 180, poitive to the east )"));
  line(QStringLiteral("Time meridian:"), Timem, QStringLiteral("°  ( -180 to 180, positive to the east )"));
  line(QStringLiteral("Rotation of the x-axis from south:"), Rotation,
       QStringLiteral("°  ( -360.0 to 360.0, anti-clockwise positive, 0° when not set )"));
  grid->addWidget(new QLabel(QStringLiteral("Period of simulation:"), this), row, 0);
  grid->addWidget(new QLabel(QStringLiteral("Year"), this), row, 1);
  grid->addWidget(new QLabel(QStringLiteral("Month"), this), row, 2);
  grid->addWidget(new QLabel(QStringLiteral("Day"), this), row++, 3);
  const auto dates = [&](const QString& caption, QLineEdit* y, QLineEdit* m, QLineEdit* d) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(y, row, 1);
    grid->addWidget(m, row, 2);
    grid->addWidget(d, row++, 3);
  };
  dates(QStringLiteral("First date:"), FDYear, FDMonth, FDDay);
  dates(QStringLiteral("Last date:"), LDYear, LDMonth, LDDay);
  line(QStringLiteral("Climate data file:"), Climate, QStringLiteral("( Postfix: CLI )"));
  grid->addWidget(Dir1, row, 0);
  grid->addWidget(File1, row++, 1, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Solar radiation :"), this), row, 0);
  grid->addWidget(C_S, row, 1);
  grid->addWidget(L_S, row++, 2, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Outdoor temperature :"), this), row, 0);
  grid->addWidget(C_T, row, 1);
  // L1_T spans columns 2 to 4, the same cells that L2_T, T_T and L_sort take. This works because
  // Form_Load and C_T_Click show either L1_T or the other three; showing both would draw them on
  // top of each other.
  grid->addWidget(L1_T, row, 2, 1, 3);
  grid->addWidget(L2_T, row, 2);
  grid->addWidget(T_T, row, 3);
  grid->addWidget(L_sort, row++, 4);
  auto* buttons = buttonRow(Command1, Command2, Command3);
  grid->addLayout(buttons, row, 0, 1, 5);
  finishLayout(*this, grid);

  // textChanged also fires when code sets a text, so filling from a climate file counts as a
  // change. Typing a path into Climate sets only the flag; the header is read when a file is
  // clicked in File1.
  for (QLineEdit* box : {Latitude, Longitude, Timem, Rotation, Climate, FDYear, FDMonth, FDDay, LDYear, LDMonth,
                         LDDay, T_T})
    connect(box, &QLineEdit::textChanged, this, [this] { Data_Changed = true; });
  // toggled, unlike clicked, is also emitted when setChecked changes the state, so Form_Load can
  // run these two handlers.
  connect(C_S, &QCheckBox::toggled, this, [this] { C_S_Click(); });
  connect(C_T, &QCheckBox::toggled, this, [this] { C_T_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Dir1, &QPushButton::clicked, this, [this] { Dir1_Click(); });
  connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });

  std::error_code error;
  // The overload with an error code does not throw; if the current folder cannot be determined, it
  // yields an empty path.
  ShowFolder(fs::current_path(error));
}

// Box n shows line n of SITE.INP, so the loop starts at 1 and skips the empty slot 0. The labels
// are set here as well as in the click handlers, because toggled stays silent when a tick already
// has the loaded state. Data_Changed must be reset after the filling, since the boxes' signals
// have set it by then.
void Site::Form_Load() {
  read_ = SiteInput::ReadCase(TORVE1::CasePath);
  loadResult_ = read_.result;
  const SiteInput::Values& values = read_.values;
  const auto boxes = numberedBoxes();
  for (std::size_t n = 1; n < boxes.size(); ++n) setAnsi(*boxes[n], values.boxes[n]);
  C_S->setChecked(values.noSun);
  C_T->setChecked(values.fixedTemperature);
  setAnsi(*T_T, values.temperature);
  L_S->setText(C_S->isChecked() ? QStringLiteral("No sun") : kHourlyValues);
  if (C_T->isChecked()) {
    L1_T->setVisible(false);
    L2_T->setText(QStringLiteral("Set temperature to"));
    L2_T->setVisible(true);
    T_T->setVisible(true);
    L_sort->setVisible(true);
  } else {
    L1_T->setText(kHourlyValues);
    L1_T->setVisible(true);
    L2_T->setVisible(false);
    T_T->setVisible(false);
    L_sort->setVisible(false);
  }
  // A switch SITE.INP holds as neither 0 nor 1 is refused on OK until its
  // box is clicked: the tick alone would hide what the file holds.
  Data_Changed = false;
  Command3->setEnabled(false);
}

// The tick now states the user's choice, so the complaint about the file's switch is dropped and
// no longer blocks OK. The label is left alone while the form is hidden; Form_Load sets it itself.
void Site::C_S_Click() {
  Data_Changed = true;
  read_.noSunProblem.clear();
  if (isVisible()) L_S->setText(C_S->isChecked() ? QStringLiteral("No sun") : kHourlyValues);
}

// Hiding T_T does not empty it: its text survives unticking and is back when the box is ticked
// again.
void Site::C_T_Click() {
  Data_Changed = true;
  read_.fixedTemperatureProblem.clear();
  const bool fixed = C_T->isChecked();
  if (fixed) {
    L2_T->setText(QStringLiteral("Set temperature to : "));
  } else {
    L1_T->setText(kHourlyValues);
  }
  L1_T->setVisible(!fixed);
  L2_T->setVisible(fixed);
  T_T->setVisible(fixed);
  L_sort->setVisible(fixed);
}

// The index is the SITE.INP line number and must keep the order of the Line enum in siteinput.cpp:
// Latitude is 1, Climate 5, FDYear 6 and LDDay 11. Slot 0 is null, so loops over the array start
// at 1.
std::array<QLineEdit*, 12> Site::numberedBoxes() const {
  return {nullptr, Latitude, Longitude, Timem, Rotation, Climate, FDYear, FDMonth, FDDay, LDYear, LDMonth, LDDay};
}

SiteInput::Values Site::Values() const {
  SiteInput::Values values;
  const auto boxes = numberedBoxes();
  for (std::size_t n = 1; n < boxes.size(); ++n) values.boxes[n] = ansi(*boxes[n]);
  values.noSun = C_S->isChecked();
  values.fixedTemperature = C_T->isChecked();
  values.temperature = ansi(*T_T);
  return values;
}

// The message decides, not the failure list: a bad switch in SITE.INP gives a message with no
// failure. Every refused box gets its text selected, and the first one in the list gets the focus.
bool Site::CheckInput() {
  const SiteInput::CheckResult check = SiteInput::CheckAgainst(read_, Values());
  if (check.message.empty()) return true;
  QWidget* focus = nullptr;
  const auto boxes = numberedBoxes();
  for (const SiteInput::Failure& failure : check.failures) {
    QLineEdit* box = failure.line == 14 ? T_T : boxes.at(static_cast<std::size_t>(failure.line));
    box->selectAll();
    if (!focus) focus = box;
  }
  // Without a refused box the message comes from a switch, so the focus goes to the tick whose
  // click clears the complaint. With both switches bad, C_S comes first.
  if (!focus) focus = !read_.noSunProblem.empty() ? C_S : C_T;
  Dialogs::MsgBox(platform::fromCp1252(check.message), Dialogs::vbExclamation, kCheckTitle);
  // The focus is set after the message box is closed, so that the cursor ends up in the box to
  // correct.
  focus->setFocus();
  return false;
}

// Writes without checking, so callers run CheckInput first. Modules are marked only after a
// successful write and only if something changed; pressing OK on an untouched form rewrites the
// file but marks nothing.
bool Site::WriteSiteInp() {
  std::string error;
  if (!TORVE1::WriteSiteInp(SiteInput::FileLines(Values()), TORVE1::CasePath, &error)) {
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation, kCheckTitle);
    return false;
  }
  if (Data_Changed) TORVE1::MarkModulesToRun(TORVE1::CasePath, false, false, false, false, true, true);
  return true;
}

void Site::Command1_Click() {
  if (CheckInput() && WriteSiteInp()) Unload();
}

void Site::Command2_Click() {
  TORVE1::CancelAskingToSave(Data_Changed, QStringLiteral("SITE"),
                             [this] { if (CheckInput() && WriteSiteInp()) Unload(); },
                             [] { Unload(); });
}

// QDialog calls reject() for the Escape key, so leaving that way goes through the same question as
// Cancel.
void Site::reject() { Command2_Click(); }

// An empty outer optional means the file could not be read; an empty inner one means it was read
// but no line holds the key. climateProblem_ is rewritten by each call, so it describes the latest
// one only.
std::optional<std::optional<std::string>> Site::climateEntry(std::string_view key) const {
  return SiteInput::ClimateEntry(Climate->text(), key, climateProblem_);
}

const std::string& Site::ClimateProblem() const { return climateProblem_; }

// The box is emptied before the file is read, so no value of an earlier climate file stays behind.
// False means an unreadable file; a missing entry shows a message and still returns true. Keys
// must be lower case, because the line is lowered before the search.
bool Site::SetClimdata(QLineEdit& box) {
  box.clear();
  std::string_view key;
  QString missing;
  if (&box == Latitude) {
    key = "latitude:";
    missing = QStringLiteral(" No entry for the latitude was found in the climate data file ");
  } else if (&box == Longitude) {
    key = "longitude:";
    missing = QStringLiteral(" No entry for the longitude was found in the climate data file ");
  } else if (&box == Timem) {
    key = "time meridian:";
    missing = QStringLiteral(" No entry for the time meridian was found in the climate data file ");
  } else {
    return true;
  }
  const auto entry = climateEntry(key);
  if (!entry) return false;
  if (const auto& rest = *entry) {
    setAnsi(box, SiteInput::HeaderNumber(*rest));
  } else {
    Dialogs::MsgBox(missing + Climate->text(), Dialogs::vbExclamation, kHeaderTitle);
  }
  return true;
}

bool Site::SetDates() {
  for (QLineEdit* box : {FDYear, FDMonth, FDDay, LDYear, LDMonth, LDDay}) box->clear();
  // False when the file cannot be read.
  const auto fill = [&](std::string_view key, QLineEdit* year, QLineEdit* month, QLineEdit* day,
                        const QString& missing) {
    const auto entry = climateEntry(key);
    if (!entry) return false;
    const auto& rest = *entry;
    if (!rest) {
      Dialogs::MsgBox(missing + Climate->text(), Dialogs::vbExclamation, kHeaderTitle);
      return true;
    }
    const auto parts = SiteInput::DateParts(*rest);
    setAnsi(*year, parts[0]);
    setAnsi(*month, parts[1]);
    setAnsi(*day, parts[2]);
    return true;
  };
  // An unreadable file stops after the first date, while a missing start date returns true and the
  // end date is still looked up.
  return fill("1:st day:", FDYear, FDMonth, FDDay,
              QStringLiteral(" No entry for the Start date was found in the climate data file ")) &&
         fill("last day:", LDYear, LDMonth, LDDay,
              QStringLiteral(" No entry for the End date was found in the climate data file "));
}

void Site::ShowFolder(const fs::path& folder) {
  listedFolder_ = folder;
  File1->clear();
  for (const auto& file : platform::listFolder(folder, "*.CLI", platform::EntryKind::Files))
    File1->addItem(QString::fromStdString(file.filename().string()));
}

void Site::Dir1_Click() {
  const QString chosen = Dialogs::seam().folderName(QStringLiteral("Climate data file"),
                                                    QString::fromStdString(listedFolder_.string()));
  // An empty answer keeps the present list and folder.
  if (!chosen.isEmpty()) ShowFolder(chosen.toStdString());
}

void Site::File1_Click() {
  const int row = DialogLists::FirstSelectedRow(*File1);
  if (row < 0) return;
  const std::string folder = listedFolder_.string();
  // Only a folder that already ends in a slash, such as "/", gets no separator: "/" gives "/A.CLI"
  // and "/data" gives "/data/A.CLI".
  const std::string separator = !folder.empty() && folder.back() == '/' ? "" : "/";
  // The path must be in the box before the calls below, because climateEntry reads it from there.
  Climate->setText(QString::fromStdString(folder + separator) + File1->item(row)->text());
  SetClimdata(*Latitude);
  SetClimdata(*Longitude);
  SetClimdata(*Timem);
  SetDates();
}
