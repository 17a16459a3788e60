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

const QString kCheckTitle = QStringLiteral("Site / Period / Climate - Check");
const QString kHeaderTitle = QStringLiteral("Latitude");
const QString kHourlyValues = QStringLiteral("Use hourly values from the climatic data file");

std::string ansi(const QLineEdit& box) { return platform::toCp1252(box.text()); }
std::string trimmed(const QLineEdit& box) { return TORVE1::Trim(ansi(box)); }
void setAnsi(QLineEdit& box, const std::string& text) { box.setText(platform::fromCp1252(text)); }

std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string leftTrimBlanks(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

// The rest of the line after the key (any letter case), left-trimmed;
// nothing when the line does not hold the key.
std::optional<std::string> lineEntry(const std::string& line, std::string_view key) {
  const auto pos = lowerAscii(line).find(key);
  if (pos == std::string::npos) return std::nullopt;
  return leftTrimBlanks(std::string_view(line).substr(pos + key.size()));
}

// Typing limit of a box that code may fill with a longer text (a QLineEdit
// maximum length would cut the text code sets, too).
void limitTyping(QLineEdit* box, int characters) {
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
  grid->addWidget(L1_T, row, 2, 1, 3);
  grid->addWidget(L2_T, row, 2);
  grid->addWidget(T_T, row, 3);
  grid->addWidget(L_sort, row++, 4);
  auto* buttons = buttonRow(Command1, Command2, Command3);
  grid->addLayout(buttons, row, 0, 1, 5);
  finishLayout(*this, grid);

  for (QLineEdit* box : {Latitude, Longitude, Timem, Rotation, Climate, FDYear, FDMonth, FDDay, LDYear, LDMonth,
                         LDDay, T_T})
    connect(box, &QLineEdit::textChanged, this, [this] { Data_Changed = true; });
  connect(C_S, &QCheckBox::toggled, this, [this] { C_S_Click(); });
  connect(C_T, &QCheckBox::toggled, this, [this] { C_T_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Dir1, &QPushButton::clicked, this, [this] { Dir1_Click(); });
  connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });

  std::error_code error;
  ShowFolder(fs::current_path(error));
}

void Site::Form_Load() {
  loadResult_ = {};
  const fs::path caseFolder(TORVE1::CasePath);
  if (TORVE1::FileExists(caseFolder / "SITE.INP")) {
    TORVE1::SiteLines lines{};
    loadResult_ = TORVE1::ReadSiteInp(lines, caseFolder);
    QLineEdit* boxes[] = {Latitude, Longitude, Timem, Rotation, Climate, FDYear,
                          FDMonth,  FDDay,     LDYear, LDMonth,  LDDay};
    for (std::size_t i = 0; i < std::size(boxes); ++i) setAnsi(*boxes[i], lines[i + 1]);
    C_S->setChecked(TORVE1::SafeVal(lines[12]) == 1.0);
    C_T->setChecked(TORVE1::SafeVal(lines[13]) == 1.0);
    setAnsi(*T_T, lines[14]);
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
      T_T->clear();
      T_T->setVisible(false);
      L_sort->setVisible(false);
    }
  } else {
    for (QLineEdit* box : {Latitude, Longitude, Timem, Climate, FDYear, FDMonth, FDDay, LDYear, LDMonth, LDDay})
      box->clear();
    Rotation->setText(QStringLiteral("0"));
    C_S->setChecked(false);
    C_T->setChecked(false);
    L_S->setText(kHourlyValues);
    L1_T->setText(kHourlyValues);
    L1_T->setVisible(true);
    L2_T->setVisible(false);
    T_T->setVisible(false);
    L_sort->setVisible(false);
    T_T->setText(QStringLiteral(" "));
  }
  Data_Changed = false;
  readTexts_.clear();
  for (QLineEdit* box : {Latitude, Longitude, Timem, Rotation, Climate, FDYear, FDMonth, FDDay, LDYear, LDMonth, LDDay, T_T})
    readTexts_[box] = box->text();
  Command3->setEnabled(false);
}

void Site::C_S_Click() {
  Data_Changed = true;
  if (isVisible()) L_S->setText(C_S->isChecked() ? QStringLiteral("No sun") : kHourlyValues);
}

void Site::C_T_Click() {
  Data_Changed = true;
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

bool Site::CheckInput() {
  QString message;
  QLineEdit* focus = nullptr;
  bool asRead = true;  // every refused text is still the one SITE.INP gave
  const auto fail = [&](QLineEdit* box, const QString& line) {
    message += line;
    const auto read = readTexts_.find(box);
    if (read == readTexts_.end() || read->second != box->text()) asRead = false;
    box->selectAll();
    if (!focus) focus = box;
  };
  namespace Limits = TORVE1::FieldLimits;
  const auto rangeLine = [](const char* text, Limits::Range r) {
    return QString::fromLatin1(text) + QString::fromStdString(vb::Str(r.low)) + QStringLiteral(" - ") +
           QString::fromStdString(vb::Str(r.high)) + QStringLiteral(")\r");
  };
  // Single-precision range test of a number typed with a point.
  // Plain decimals only, as the readers of SITE.INP take them; a date is a
  // whole number.
  const auto inRange = [](QLineEdit* box, Limits::Range r, bool whole) {
    const std::string text = trimmed(*box);
    if (!TORVE1::IsPlainNumber(text)) return false;
    const auto read = TORVE1::SafeVal(text);  // nothing beyond the double range
    if (!read) return false;
    const float value = static_cast<float>(*read);
    if (whole && value != std::trunc(value)) return false;
    return value >= static_cast<float>(r.low) && value <= static_cast<float>(r.high);
  };
  const auto checkRange = [&](QLineEdit* box, const char* text, Limits::Range r, bool whole = false) {
    const bool ok = inRange(box, r, whole);
    if (!ok) fail(box, rangeLine(text, r));
    return ok;
  };

  checkRange(Latitude, "Latitude must be a value (", Limits::kLatitude);
  checkRange(Rotation, "Rotation must be a value (", Limits::kRotation);
  bool datesOk = checkRange(FDYear, "Year must be a value (", Limits::kYear, true);
  datesOk = checkRange(FDMonth, "Month must be a value (", Limits::kMonth, true) && datesOk;
  datesOk = checkRange(FDDay, "Day must be a value (", Limits::kDay, true) && datesOk;
  datesOk = checkRange(LDYear, "Year must be a value (", Limits::kYear, true) && datesOk;
  datesOk = checkRange(LDMonth, "Month must be a value (", Limits::kMonth, true) && datesOk;
  datesOk = checkRange(LDDay, "Day must be a value (", Limits::kDay, true) && datesOk;

  const auto number = [](QLineEdit* box) { return TORVE1::SafeVal(trimmed(*box)).value_or(0.0); };
  const double first = (number(FDYear) * 100 + number(FDMonth)) * 100 + number(FDDay);
  const double last = (number(LDYear) * 100 + number(LDMonth)) * 100 + std::nearbyint(number(LDDay));
  if (first > last) {
    fail(FDYear, QStringLiteral("Last date must be greater than First date\r"));
  } else if (datesOk) {
    // The insolation engine runs at most twelve months: the last date in the
    // first year, or in the next year in a month before the first month.
    const auto whole = [](QLineEdit* box) { return TORVE1::WholeOrZero(trimmed(*box)); };
    if (!Limits::PeriodAccepted(whole(FDYear), whole(FDMonth), whole(FDDay), whole(LDYear), whole(LDMonth),
                                whole(LDDay)))
      fail(LDYear, QStringLiteral("The period must be at most twelve months: the last date in the first year, "
                                  "or in the next year in a month before the first month\r"));
  }

  // The path is tested for existence only: its length is not limited.
  const QString climatePath = Climate->text().trimmed();
  if (climatePath.isEmpty() || !TORVE1::FileExists(climatePath.toStdString()))
    fail(Climate, QStringLiteral("File does not exist, or length > 60 characters long, or have spaces in it\r"));

  const std::string temperature = trimmed(*T_T);
  if (!temperature.empty()) {
    const auto value = TORVE1::SafeVal(temperature);
    if (!TORVE1::IsPlainNumber(temperature) || !value || *value < Limits::kOutdoorTemperature.low ||
        *value > Limits::kOutdoorTemperature.high)
      fail(T_T, rangeLine("Temperatur must be a value (", Limits::kOutdoorTemperature));
  }
  if (C_T->isChecked() && temperature.empty()) fail(T_T, QStringLiteral("No outdoor temparture set !"));

  checkRange(Longitude, "Longitude must be a value (", Limits::kLongitude);
  checkRange(Timem, "Time meridian must be a value (", Limits::kTimeMeridian);

  if (message.isEmpty()) return true;
  if (asRead) message += Shade::LookupText(1175, "(the values as SITE.INP holds them)");
  Dialogs::MsgBox(message, Dialogs::vbExclamation, kCheckTitle);
  if (focus) focus->setFocus();
  return false;
}

bool Site::WriteSiteInp() {
  TORVE1::SiteLines lines{};
  QLineEdit* boxes[] = {Latitude, Longitude, Timem, Rotation, Climate, FDYear, FDMonth, FDDay, LDYear, LDMonth, LDDay};
  for (std::size_t i = 0; i < std::size(boxes); ++i) lines[i + 1] = trimmed(*boxes[i]);
  lines[12] = C_S->isChecked() ? "1" : "0";
  lines[13] = C_T->isChecked() ? "1" : "0";
  lines[14] = trimmed(*T_T);
  if (lines[14].empty()) lines[14] = "-1000";
  std::string error;
  if (!TORVE1::WriteSiteInp(lines, TORVE1::CasePath, &error)) {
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

std::string ClimateFileSizeProblem(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error || size <= kLargestClimateFile) return {};
  return file.string() + " holds " + std::to_string(size) +
         " bytes, far more than a year of hourly records (a climate file holds at most " +
         std::to_string(kLargestClimateFile) + " bytes)";
}

void Site::reject() { Command2_Click(); }

std::optional<std::optional<std::string>> Site::climateEntry(std::string_view key) const {
  climateProblem_.clear();
  const QString path = Climate->text().trimmed();
  if (path.isEmpty()) return std::nullopt;
  const auto found = platform::resolve(path.toStdString());
  if (!found) return std::nullopt;
  std::error_code error;
  if (fs::file_size(*found, error) == static_cast<std::uintmax_t>(-1) || error) return std::nullopt;
  if (climateProblem_ = ClimateFileSizeProblem(*found); !climateProblem_.empty()) return std::nullopt;
  std::ifstream in(*found, std::ios::binary);
  if (!in) return std::nullopt;
  // Line by line up to the first line holding the key; line ends are LF,
  // CR LF or a lone CR (an empty line holds no key).
  std::string piece;
  while (std::getline(in, piece)) {
    for (std::size_t from = 0; from <= piece.size();) {
      const std::size_t cr = std::min(piece.find('\r', from), piece.size());
      const std::string line = TORVE1::Trim(std::string_view(piece).substr(from, cr - from));
      if (auto rest = lineEntry(line, key)) return rest;
      from = cr + 1;
    }
  }
  if (in.bad()) return std::nullopt;
  return std::optional<std::string>();
}

const std::string& Site::ClimateProblem() const { return climateProblem_; }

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
    setAnsi(box, rest->substr(0, rest->find(' ')));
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
    const auto dot1 = rest->find('.');
    setAnsi(*year, rest->substr(0, dot1));
    if (dot1 == std::string::npos) return true;
    const auto dot2 = rest->find('.', dot1 + 1);
    setAnsi(*month, rest->substr(dot1 + 1, dot2 == std::string::npos ? std::string::npos : dot2 - dot1 - 1));
    if (dot2 == std::string::npos) return true;
    const auto dot3 = rest->find('.', dot2 + 1);
    setAnsi(*day, rest->substr(dot2 + 1, dot3 == std::string::npos ? std::string::npos : dot3 - dot2 - 1));
    return true;
  };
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
  if (!chosen.isEmpty()) ShowFolder(chosen.toStdString());
}

void Site::File1_Click() {
  const int row = DialogLists::FirstSelectedRow(*File1);
  if (row < 0) return;
  const std::string folder = listedFolder_.string();
  const std::string separator = !folder.empty() && folder.back() == '/' ? "" : "/";
  Climate->setText(QString::fromStdString(folder + separator) + File1->item(row)->text());
  SetClimdata(*Latitude);
  SetClimdata(*Longitude);
  SetClimdata(*Timem);
  SetDates();
}
