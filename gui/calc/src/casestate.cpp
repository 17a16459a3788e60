/*
 * Turns the comma-separated state lines of the current case into fields and back, and words one
 * shading device for display. A Get method reads the file afresh, parses the line kinds it owns
 * and puts the other valid lines into KeptLines; the Write method of the same record then hands
 * its own lines and KeptLines to WSState. KeptLines is shared by the three records, so a Write
 * belongs directly after the Get of its own record. With another Get between them, the old own
 * lines would be kept beside the new ones and the other record's lines would be missing.
 * DescribeCaseDevice uses the same device record together with the product library.
 */
#include "calc/casestate.h"

#include "foundation/controlfiles.h"
#include "foundation/elementfile.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <limits>
#include <memory>

namespace CalcState {

namespace {

using Shade::TextColumns;

// A field's number: the leading number of its text with a point as
// separator; 0 when there is none.
double number(const std::vector<std::string>& fields, std::size_t index) {
  return TORVE1::SafeVal(TORVE1::Trim(TORVE1::FieldAt(fields, index))).value_or(0.0);
}
int whole(const std::vector<std::string>& fields, std::size_t index) {
  const double value = number(fields, index);
  // The test is negated so that a NaN, which fails both comparisons, gives 0 as well as a number
  // outside the 32-bit range.
  if (!(value > std::numeric_limits<std::int32_t>::min() && value < std::numeric_limits<std::int32_t>::max()))
    return 0;
  return vb::CInt(value);
}

// The kind of a line: the text before its first comma as a whole number;
// 0 for none.
int kindOf(const std::string& line) {
  // Without a comma, find gives npos and the whole line is the head. "21,0.4" gives 21; a head
  // that is no number gives 0, which read skips.
  const std::string head = TORVE1::Trim(line.substr(0, line.find(',')));
  const auto value = TORVE1::SafeVal(head);
  if (head.empty() || !value || *value < -1e9 || *value > 1e9) return 0;
  return vb::CInt(*value);
}

std::string printed(float value) { return vb::PrintForm(value); }
std::string printed(int value) { return vb::PrintForm(value); }
std::string plain(float value) { return Shade::FormatDecimal(value, "", "."); }

}  // namespace

// The slots are counted from 1 and slot 0 stays spare, so 5 slots hold values 1 to 4 and 14 slots
// hold values 1 to 13. ValueCount must stay below the slot count.
CaseStateRecords::CaseStateRecords(Form form) : FVState(form == Form::GValue ? 5 : 14, 0.0f), form_(form) {}

template <class Parse>
void CaseStateRecords::read(const WSState::KindSet& own, Parse parse) {
  // Emptied before the file is opened, so that lines of an earlier Get do not pile up.
  KeptLines.clear();
  const auto text = platform::readFile(WSState::FilePath(TORVE1::CasePath));
  if (!text) return;
  for (const auto& raw : platform::splitLines(*text)) {
    const std::string line = TORVE1::Trim(raw);
    const int kind = kindOf(line);
    if (kind < 1 || kind > WSState::kMaxKind) continue;
    // Other kinds are kept trimmed and in file order. A line whose kind lies outside 1 to kMaxKind
    // has already been skipped and is therefore not handed back on writing.
    if (own.has(kind))
      parse(kind, TORVE1::SplitFields(line, ','));
    else
      KeptLines.push_back(line);
  }
}

int CaseStateRecords::write(const std::vector<std::string>& own) {
  return WSState::WriteLines(TORVE1::CasePath, own, KeptLines);
}

// Field 0 is the kind, so value k comes from field k: "21,0.4,0.7" puts 0.4 in slot 1 and 0.7 in
// slot 2. Without a line of kind 21 the slots keep what they held, and FVFound tells the two cases
// apart.
void CaseStateRecords::GetFVSTATE() {
  FVFound = false;
  read(WSState::KindSet{21}, [this](int, const std::vector<std::string>& fields) {
    FVFound = true;
    for (int k = 1; k <= ValueCount(); ++k)
      FVState[static_cast<std::size_t>(k)] = static_cast<float>(number(fields, static_cast<std::size_t>(k)));
  });
}

// Starts with entry 1 in force (State 0) and entry 2 out (-1). A line "20,2,1,350" turns this
// round: entry 2 gets State 1 and Value 350, entry 1 gets -1. The state field of the line itself
// is not read.
void CaseStateRecords::GetSCSTATE() {
  SCState[1].State = 0;
  SCState[2].State = -1;
  read(WSState::KindSet{20}, [this](int, const std::vector<std::string>& fields) {
    const int entry = whole(fields, 1);
    if (entry == 1) {
      SCState[1].State = 0;
    } else if (entry == 2) {
      SCState[2].State = 1;
      SCState[2].Value = static_cast<float>(number(fields, 3));
      SCState[1].State = -1;
    }
  });
}

void CaseStateRecords::GetWSSTATE() {
  WindowType = 0;
  // A product number of 0 marks a layer as empty for WSLines; the layer's other fields may keep
  // older values.
  for (auto& layer : WSLayer) layer.productId = 0;
  read(WSState::KindSet{1, 2}, [this](int kind, const std::vector<std::string>& fields) {
    if (kind == 1) {
      WindowType = whole(fields, 1);
      PaneCount = whole(fields, 2);
      return;
    }
    const int layerNumber = whole(fields, 2);
    // The layer number comes from the file and becomes an index, so it is checked before use.
    if (layerNumber < 0 || layerNumber > 3) return;
    WSState::DeviceRecord& d = WSLayer[static_cast<std::size_t>(layerNumber)];
    d.kind = whole(fields, 1);
    d.position = layerNumber;
    d.productId = whole(fields, 3);
    d.gapNumber = whole(fields, 4);
    d.field6 = whole(fields, 5);
    d.pvFlag = whole(fields, 6);
    d.pvEfficiency = static_cast<float>(number(fields, 7));
    d.pvTempDependence = static_cast<float>(number(fields, 8));
    d.shutterAirGap = whole(fields, 9);
    d.shutterThickness = whole(fields, 10);
    d.shutterConductivity = static_cast<float>(number(fields, 11));
    d.shutterVentilated = whole(fields, 12);
    d.shutterVentGap = whole(fields, 13);
  });
}

std::vector<std::string> CaseStateRecords::FVLines() const {
  // A negative or NaN first value yields no line, so writing then leaves the record out of the
  // file.
  if (!(FVState[1] >= 0)) return {};
  std::string line = "21";
  for (int k = 1; k <= ValueCount(); ++k) {
    const float value = FVState[static_cast<std::size_t>(k)];
    line += "," + (form_ == Form::GValue ? printed(value) : plain(value));
  }
  return {line};
}

std::vector<std::string> CaseStateRecords::SCLines() const {
  std::vector<std::string> lines;
  for (int entry = 1; entry <= 2; ++entry) {
    const ControlEntry& c = SCState[static_cast<std::size_t>(entry)];
    // An entry with State -1 gets no line; GetSCSTATE restores that meaning from its absence.
    if (c.State > -1) lines.push_back("20," + printed(entry) + "," + printed(c.State) + "," + printed(c.Value));
  }
  return lines;
}

std::vector<std::string> CaseStateRecords::WSLines() const {
  std::vector<std::string> lines = {WSState::WindowLine(WindowType, PaneCount)};
  for (std::size_t layer = 1; layer <= 3; ++layer)
    if (WSLayer[layer].productId > 0) lines.push_back(WSState::CarriedDeviceLine(WSLayer[layer]));
  return lines;
}

int CaseStateRecords::WriteFVSTATE() { return write(FVLines()); }
int CaseStateRecords::WriteSCSTATE() { return write(SCLines()); }
int CaseStateRecords::WriteWSSTATE() { return write(WSLines()); }

// The result counts from 1, and a result below 1 means that the product is not in the list.
int CaseStateRecords::FindAllShadingType(const WSState::DeviceRecord& layer, const Shade::ShadeTypeList& products) {
  return Shade::FindShadeType(layer.productId, products);
}

void CaseStateRecords::SetShadingKindNames() {
  const int language = TORVE1::LanguageIndex;
  auto text = [language](int number) { return TORVE1::GetText(language, number); };
  ShadingKindNames[1] = text(25);
  ShadingKindNames[2] = text(26);
  ShadingKindNames[3] = text(27);
  ShadingKindNames[4] = text(28);
  ShadingKindNames[5] = text(29) + QStringLiteral("/") + text(334);
  ShadingKindNames[6] = text(481);
  ShadingKindNames[7] = text(511);
  // The name is pieced together from fixed character positions of text 333, which differ by
  // language; rewording that text means adjusting these cuts.
  ShadingKindNames[8] = language == 1 ? text(336) + text(333).mid(5, 6) : text(336) + QStringLiteral(" ") + text(333).mid(6, 7);
  ShadingKindNames[9] = QStringLiteral("Solskyddsfilm");
}

namespace {

QString positionWords() { return TORVE1::GetText(TORVE1::LanguageIndex, 24); }

// The tilt of the case's fixed slat screen, 90 less the zenith angle of its
// element "XFixve", as its form's box shows it ("" without the element).
QString fixedScreenTilt() {
  auto table = std::make_unique<TORVE1::ElementTable>();
  int count = 0;
  TORVE1::ReadSurfaceInp(*table, count, TORVE1::CasePath);
  // Elements count from 1, and the loop stops at the table's capacity even when the file reports
  // more. The first match decides: a zenith angle of 60 gives "30".
  for (int i = 1; i <= count && i <= TORVE1::kMaxElements; ++i)
    if (TORVE1::Trim(table->names[static_cast<std::size_t>(i)]) == "XFixve")
      return QString::fromStdString(vb::Str(90.0 - Shade::ParseDecimal(table->attributes[static_cast<std::size_t>(i)]
                                                                                    [TORVE1::SurfaceAttr::ZenithAngle])))
          .trimmed();
  return {};
}

}  // namespace

// Text 24 holds the position words in fixed columns, with columns 10 and 25 as gaps. The first
// heading is for position 1; the second joins the words of positions 2 and 3 with a slash.
std::array<QString, 2> EmptySlotHeadings() {
  const QString words = positionWords();
  return {TORVE1::TrimBlanksRight(TextColumns(words, 1, 9)),
          TORVE1::TrimBlanksRight(TextColumns(words, 11, 24)) + QStringLiteral(" / ") + TextColumns(words, 26, 34)};
}

CaseDevice DescribeCaseDevice(int position, const WSState::DeviceRecord& device,
                              const std::array<QString, 10>& kindNames) {
  CaseDevice out;
  const QString words = positionWords();
  QString kindName = device.kind >= 1 && device.kind <= 9 ? kindNames[static_cast<std::size_t>(device.kind)] : QString();
  // Kind 5 carries two names joined by a slash; position 1 shows the one before it.
  if (position == 1 && device.kind == 5) kindName = QString::fromStdString(TORVE1::LeftOf(kindName.toStdString(), "/"));
  QString word;
  if (position == 1)
    word = TORVE1::TrimBlanksRight(TextColumns(words, 1, 8));
  else if (position == 2)
    word = TextColumns(words, 11, 24).trimmed();
  else
    word = TORVE1::TrimBlanksRight(TextColumns(words, 26, 33));
  out.heading = word + QLatin1Char(' ') + kindName.toLower();
  // The thousands of the product number name the supplier: 3012 / 1000 gives 3.
  out.tip = QStringLiteral(" (") + platform::fromCp1252(Shade::SupplierName(device.productId / 1000)) +
            QStringLiteral(")");

  // The library of this product's supplier is selected before the products are read, and it stays
  // selected after the call.
  Shade::SelectSupplierLibrary(std::string_view(), device.productId);
  Shade::ShadeTypeList products;
  int everyKind = -1;
  Shade::ReadShadeTypes(everyKind, 0, products);
  const int found = CaseStateRecords::FindAllShadingType(device, products);
  out.found = found >= 1;
  // A product that was not found leaves an empty record, so the text has no name; callers can tell
  // by out.found.
  const Shade::ShadeType product = out.found ? products[static_cast<std::size_t>(found - 1)] : Shade::ShadeType{};
  const QString name = platform::fromCp1252(product.Name);
  // For kind 3 the stored control of this position is read first: an automatic one shows "(Ac)" in
  // place of the product's slat angle.
  if (device.kind == 3) {
    Shade::BlindControl control;
    control.position = std::to_string(position);
    control.kind = "3";
    bool automatic = false;
    Shade::BlindControlRecord(Shade::BlindControlRead, control, automatic);
    out.text = automatic ? name + QStringLiteral(", (Ac)")
                         : name + QStringLiteral(", ") + QString::fromStdString(vb::Str(product.Geometry[0])) +
                               QStringLiteral("°");
  } else if (device.kind == 4 && position == 1) {
    // A fixed screen in position 1 shows two angles, the product's own and the tilt from the
    // case's elements, such as "name, 45°, 30°".
    out.text = name + QStringLiteral(", ") + QString::fromStdString(Shade::FormatDecimal(product.Geometry[0], "", "")) +
               QStringLiteral("°, ") + fixedScreenTilt() + QStringLiteral("°");
  } else {
    out.text = name;
  }
  return out;
}

}  // namespace CalcState
