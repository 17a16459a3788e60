// The surface-parameter dialog INside_surfaces.
#include "model/inside_surfaces.h"

#include "foundation/dialogs.h"
#include "foundation/dllinput.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <cmath>

using namespace FormWidgets;

namespace {

// Default_Click puts this value in the even positions of BoxesInKeyOrder and kDefaultEmissivity in
// the odd ones.
constexpr const char* kDefaultReflectance = "30";
constexpr const char* kDefaultEmissivity = "87";

}  // namespace

// Builds the widgets, the grid and the connections, mostly with empty captions. Form_Load supplies
// the texts and the stored values, so it has to run before the dialog is of use.
INside_surfaces::INside_surfaces() {
  setUpFrame(*this, "INside_surfaces", QString());

  // Each box takes digits only, so neither a sign nor a decimal mark can be typed. The pattern
  // also matches empty text, which is why Ok_Click still checks every box. The validator has the
  // box as its parent and is deleted with it.
  const auto box = [this](const QString& name) {
    QLineEdit* b = makeBox(*this, name.toLatin1().constData(), 3);
    b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), b));
    b->setFixedWidth(twipsToPixels(600));
    return b;
  };
  for (std::size_t i = 0; i < R_I.size(); ++i) {
    R_I[i] = box(QStringLiteral("R_I(%1)").arg(i));
    E_I[i] = box(QStringLiteral("E_I(%1)").arg(i));
  }
  for (std::size_t i = 0; i < R_O.size(); ++i) {
    R_O[i] = box(QStringLiteral("R_O(%1)").arg(i));
    E_O[i] = box(QStringLiteral("E_O(%1)").arg(i));
  }
  Elemnt = makeLabel(*this, "Elemnt", QString());
  Inneryta = makeLabel(*this, "Inneryta", QString());
  Ytteryta = makeLabel(*this, "Ytteryta", QString());
  for (int i = 0; i < 2; ++i) {
    Refl[static_cast<std::size_t>(i)] = makeLabel(*this, i == 0 ? "Refl(0)" : "Refl(1)", QString());
    Emm[static_cast<std::size_t>(i)] = makeLabel(*this, i == 0 ? "Emm(0)" : "Emm(1)", QString());
  }
  Wall = makeLabel(*this, "Wall", QString());
  Rof = makeLabel(*this, "Rof", QString());
  Floor = makeLabel(*this, "Floor", QString());
  Frame = makeLabel(*this, "Frame", QString());
  Nisch = makeLabel(*this, "Nisch", QString());
  Ok = makeButton(*this, "Ok", QString());
  CAncel = makeButton(*this, "CAncel", QString());
  Hjälp = makeButton(*this, "Hjälp", QString());
  Default = makeButton(*this, "Default", QStringLiteral("Default"));
  Ordlista = makeButton(*this, "Ordlista", QString());

  // Columns: row label | inner R, E | outer R, E; each box with its "%".
  auto* grid = new QGridLayout;
  grid->addWidget(Elemnt, 0, 0);
  grid->addWidget(Inneryta, 0, 1, 1, 4);
  grid->addWidget(Ytteryta, 0, 5, 1, 4);
  grid->addWidget(Refl[0], 1, 1, 1, 2);
  grid->addWidget(Emm[0], 1, 3, 1, 2);
  grid->addWidget(Refl[1], 1, 5, 1, 2);
  grid->addWidget(Emm[1], 1, 7, 1, 2);
  // A box takes one column and its percent sign the next, so the pairs start at columns 1, 3, 5
  // and 7 and fit under the headings that span two columns.
  const auto cell = [&](QLineEdit* b, int row, int col) {
    if (!b) return;
    grid->addWidget(b, row, col);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), row, col + 1);
  };
  // Rows wall, roof, floor, frame, niche; inner boxes in the first four,
  // outer boxes in wall, frame and niche.
  QLabel* rows[] = {Wall, Rof, Floor, Frame, Nisch};
  // Rows 0 and 1 hold the headings, so label r sits in row r + 2: Wall in row 2, Frame in row 5,
  // Nisch in row 6.
  for (int r = 0; r < 5; ++r) grid->addWidget(rows[r], r + 2, 0);
  for (int i = 0; i < 4; ++i) {
    cell(R_I[static_cast<std::size_t>(i)], i + 2, 1);
    cell(E_I[static_cast<std::size_t>(i)], i + 2, 3);
  }
  // The outer boxes skip the roof and floor rows: index 0 goes to row 2, index 1 to row 5 beside
  // Frame, index 2 to row 6 beside Nisch.
  const int outerRows[] = {2, 5, 6};
  for (int i = 0; i < 3; ++i) {
    cell(R_O[static_cast<std::size_t>(i)], outerRows[i], 5);
    cell(E_O[static_cast<std::size_t>(i)], outerRows[i], 7);
  }
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Ok, CAncel, Hjälp, Default, Ordlista}) buttons->addWidget(b);
  grid->addLayout(buttons, 7, 0, 1, 9);
  finishLayout(*this, grid);

  connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
  connect(CAncel, &QPushButton::clicked, this, [this] { CAncel_Click(); });
  connect(Hjälp, &QPushButton::clicked, this, [this] { Hjälp_Click(); });
  connect(Default, &QPushButton::clicked, this, [this] { Default_Click(); });
  connect(Ordlista, &QPushButton::clicked, this, [this] { Ordlista_Click(); });
}

// The position in this array is the offset from kFirstKey, so R_O[0] at position 8 belongs to key
// kFirstKey + 8. Form_Load and Ok_Click both depend on this order, and moving an entry would
// exchange stored values. Reflectance stands at even positions and emissivity at odd ones, which
// Default_Click and the messages of Ok_Click also use.
std::array<QLineEdit*, 14> INside_surfaces::BoxesInKeyOrder() const {
  return {R_I[0], E_I[0], R_I[1], E_I[1], R_I[2], E_I[2], R_I[3], E_I[3],
          R_O[0], E_O[0], R_O[1], E_O[1], R_O[2], E_O[2]};
}

void INside_surfaces::Form_Load() {
  Shade::RememberFormSize(*this);
  Dialogs::SetTitle(*this, Shade::LookupText(647));
  Elemnt->setText(Shade::LookupText(649));
  Inneryta->setText(Shade::LookupText(650));
  Ytteryta->setText(Shade::LookupText(651));
  for (QLabel* l : Refl) l->setText(Shade::LookupText(TORVE1::kReflectanceText));
  for (QLabel* l : Emm) l->setText(Shade::LookupText(648));
  Wall->setText(Shade::LookupText(652));
  Rof->setText(Shade::LookupText(654));
  Floor->setText(Shade::LookupText(655));
  Frame->setText(Shade::LookupText(656));
  Nisch->setText(Shade::LookupText(653));
  Ok->setText(Shade::LookupText(246));
  CAncel->setText(Shade::LookupText(42));
  Hjälp->setText(Shade::LookupText(13));
  Ordlista->setText(Shade::LookupText(247));

  const auto boxes = BoxesInKeyOrder();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const float stored = Shade::ReadDllInputParameter(kFirstKey + static_cast<int>(i));
    // The stored value is rounded down to suit the digits-only boxes: 30.7 is shown as 30, and a
    // later OK hands on 30.
    boxes[i]->setText(QString::number(static_cast<long long>(std::floor(stored))));
  }
}

// Changes only the boxes. Nothing is stored until Ok_Click, and CAncel_Click still drops the
// defaults.
void INside_surfaces::Default_Click() {
  const auto boxes = BoxesInKeyOrder();
  for (std::size_t i = 0; i < boxes.size(); ++i)
    boxes[i]->setText(QString::fromLatin1(i % 2 == 0 ? kDefaultReflectance : kDefaultEmissivity));
}

void INside_surfaces::Hjälp_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), kHelpTopic);
}

void INside_surfaces::Ordlista_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), kGlossaryTopic);
}

// Closes without writing, so the stored parameters stay as Form_Load read them.
void INside_surfaces::CAncel_Click() { Unload(); }

// Checks all fourteen boxes in key order before anything is written. The first box that fails
// stops the run with a message and gets the focus, so a partly valid form is never stored.
void INside_surfaces::Ok_Click() {
  const auto boxes = BoxesInKeyOrder();
  std::vector<std::pair<int, double>> values;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const bool emissivity = i % 2 == 1;
    // Limits and the whole-number rule come from the parameter table. The dereference relies on an
    // entry for each key from kFirstKey to kFirstKey + 13.
    const DllInput::Parameter& p = *DllInput::ParameterOf(kFirstKey + static_cast<int>(i));
    const std::string typed = TORVE1::Trim(platform::toCp1252(boxes[i]->text()));
    const double value = Shade::ParseDecimal(typed);
    // The text check comes first and gets its flags from the parameter: 0 for a whole number,
    // otherwise 1, and 1 when the lower limit is negative. Both limits themselves are accepted.
    const bool ok = Shade::CheckNumberText(typed, p.whole ? 0 : 1, p.low < 0 ? 1 : 0) && value >= p.low &&
                    value <= p.high;
    // The ranges in these two messages are fixed text, apart from p.low and p.high, so a change of
    // the limits in the table has to be repeated here.
    if (!ok) {
      const QString message = emissivity ? Shade::LookupText(648) + QStringLiteral(" ") + Shade::LookupText(628) + QStringLiteral("( 1, 100)")
                                         : Shade::LookupText(TORVE1::kReflectanceText) + QStringLiteral(" ") + Shade::LookupText(628) + QStringLiteral("(0, 100)");
      Dialogs::MsgBox(message, Dialogs::vbExclamation, Shade::LookupText(111));
      boxes[i]->setFocus();
      return;
    }
    values.emplace_back(kFirstKey + static_cast<int>(i), value);
  }
  std::string error;
  // This call names keys 201 to 300, while Insident_angle saves with 1 to 200. On failure the
  // dialog stays open with the typed values, so the user can try again.
  if (!Shade::RewriteDllInput(201, 300, values, &error)) {
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation, Shade::LookupText(111));
    return;
  }
  Unload();
}
