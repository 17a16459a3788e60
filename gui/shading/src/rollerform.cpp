#include "shading/rollerform.h"

#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/shadetypes.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A supplier with a library file name in the supplier table.
bool hasLibrary(int supplier) {
  return supplier >= 1 && supplier < static_cast<int>(Shade::SupplierLibraries.size()) &&
         !Shade::SupplierLibraries[static_cast<std::size_t>(supplier)].empty();
}

// The supplier whose library file is `library`; 0 when none.
int supplierOfLibrary(const std::string& library) {
  if (library.empty()) return 0;
  for (int s = 1; s < static_cast<int>(Shade::SupplierLibraries.size()); ++s)
    if (Shade::SupplierLibraries[static_cast<std::size_t>(s)] == library) return s;
  return 0;
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------

RollerDeviceForm::RollerDeviceForm(const RollerFormTable& table, DeviceFormState& state)
    : FabricDeviceForm(table.fabric, state), roller_(table) {
  // The reduced design: the types come from one library, the window is
  // computed with the library's own parameters, the activation frame is
  // hidden and the picture of the pane build-up is shown.
  useOneLibraryDesign();
  TSort->setText(QString::fromUtf8("W/m2ºK"));
  const bool interior = table.fabric.interior;
  if (!interior) {
    Gapnumber = GapNumber;
    Gapnumber->setObjectName(QStringLiteral("Gapnumber"));
  }
  if (table.fabric.device.kind == 6 && !interior) {
    TSortu = TSort;
    TSortu->setObjectName(QStringLiteral("TSortu"));
  }
  if (interior) {
    GValue = gvalue;
    GValue->setObjectName(QStringLiteral("GValue"));
    TSun = Tsun;
    TSun->setObjectName(QStringLiteral("TSun"));
  }

  // Tab order: the gap, the supplier and type lists and the type buttons, the grid row by row,
  // the closing buttons, the help buttons.
  std::vector<QWidget*> order;
  if (Gapnumber) order.push_back(Gapnumber);
  order.insert(order.end(), {Companies, cmbType, newTypeButton, deleteTypeButton});
  for (int i = 0; i < 4; ++i) {
    order.insert(order.end(), {KVSTRFDT[i], KVSTRFRDFT[i], KVSTRFRSR[i]});
    if (i < 2) order.insert(order.end(), {KVSTRFRDFR[i], KVSTRFRABS[i]});
  }
  order.insert(order.end(), {bCancel, cbDelete, bOK, FormulärHjälp, glossaryButton, productButton});
  for (std::size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

// ---- Opening -----------------------------------------------------------------------------

void RollerDeviceForm::Form_Load() {
  // The library another form selected last, before the panel's product
  // lookups select others.
  libraryBeforeOpening_ = Shade::CurrentLibrary;
  if (Fabric().interior) State() = DeviceFormState{};
  FabricDeviceForm::Form_Load();
  SetSvEnText();
  newTypeButton->setToolTip(roller_.newTypeTip ? T(410) : QString());
  deleteTypeButton->setToolTip(QString());
  // A new type goes into the own library whatever the library shown, and a
  // deletion is refused for the supplier's delivered types.
  newTypeButton->setEnabled(true);
  deleteTypeButton->setEnabled(true);
}

void RollerDeviceForm::SetSvEnText() {
  FabricDeviceForm::SetSvEnText();
  TFabric->setText(T(156));
  Dialogs::SetTitle(*this, FormTitle());
}

QString RollerDeviceForm::FormTitle() const { return T(Table().captionText); }

int RollerDeviceForm::supplierEntry(int supplier) const {
  if (supplier < 1) return -1;
  for (int e = 0; e < Companies->count(); ++e)
    if (Shade::EntrySupplierNumber(platform::toCp1252(Companies->itemText(e))) == supplier) return e;
  return -1;
}

void RollerDeviceForm::fillSupplierList(int& index) {
  // The list, with the case's supplier chosen when the case holds a device
  // of this kind here.
  FabricDeviceForm::fillSupplierList(index);
  const LayerRecord& device = State().layer(Table().position);
  if (device.productId > 0 && device.kind == Table().kind && supplierEntry(device.productId / 1000) >= 0) return;
  if (const int last = supplierEntry(supplierOfLibrary(libraryBeforeOpening_)); last >= 0) index = last;
}

void RollerDeviceForm::supplierChosen(int index) {
  FabricDeviceForm::supplierChosen(index);
  newTypeButton->setEnabled(true);
  deleteTypeButton->setEnabled(true);
}

// ---- Panel and state line ------------------------------------------------------------------

QString RollerDeviceForm::functionName(int kind, int position) const {
  if (position == 2 || position == 3) {
    if (kind == 6) return T(334);
    if (kind == 7) return T(335);
  }
  return FabricDeviceForm::functionName(kind, position);
}

std::string RollerDeviceForm::ownDeviceLine(const LayerRecord& record) const {
  if (!Fabric().interior) return FabricDeviceForm::ownDeviceLine(record);
  // Inside, field 5 is "0" for these kinds.
  return "2," + vb::PrintForm(record.kind) + "," + vb::PrintForm(record.position) + "," +
         vb::PrintForm(record.productId) + ",0,-1,0,0,0,0,0,0,0,0";
}

// ---- New types -----------------------------------------------------------------------------

void RollerDeviceForm::newTypeStarting() {
  const int own = Shade::OwnLibraryIndex;
  const int ownEntry = supplierEntry(own);
  if (!hasLibrary(own) || ownEntry < 0 ||
      Shade::CurrentLibrary == Shade::SupplierLibraries[static_cast<std::size_t>(own)])
    return;
  // Deletions from the list shown reach its library before the form turns
  // to the own library.
  Shade::ShadeTypeList stored;
  int kind = Table().kind;
  if (Shade::ReadShadeTypes(kind, Table().position, stored) && stored.size() != State().ShadeTypes.size())
    saveTypeList();
  Companies->setCurrentIndex(ownEntry);
  Companies_Click();
}

// ---- The four forms ----------------------------------------------------------------------------

namespace {

RollerFormTable makeTable(const char* name, int kind, int position, const char* menu, const char* picture,
                          bool fixedMissingText, bool newTypeTip) {
  RollerFormTable t;
  t.fabric = FabricFamilyTable(name, kind, position, kind == 6 ? 334 : 335, menu);
  t.fabric.device.missingLibraryText = 533;
  t.fabric.device.picture = picture;
  t.fabric.ventilatedGap = false;
  t.fabric.typeCheckTitle = 111;
  t.fabric.excludesExteriorShutter = false;
  t.fabric.trialWritesUgT = false;
  if (fixedMissingText) t.fabric.device.missingLibraryFixedText = "No file : Fabrics.lib in projects library";
  t.fabric.device.colourList = position == 3;
  t.newTypeTip = newTypeTip;
  return t;
}

}  // namespace

#define CORVANE_ROLLER_FORM_BODY(Name, Kind, Position, Menu, Picture, FixedText, Tip) \
  CORVANE_FABRIC_FAMILY_BODY(Name, RollerFormTable, makeTable(#Name, Kind, Position, Menu, Picture, FixedText, Tip))

CORVANE_ROLLER_FORM_BODY(IBlind, 6, 2, "mnuBeBlind", "IBlind.png", true, false)
CORVANE_ROLLER_FORM_BODY(IFilmUnatt, 7, 2, "mnuBeUnattached", "IBlind.png", true, false)
CORVANE_ROLLER_FORM_BODY(INBlind, 6, 3, "mnuInBlind", "INBlind.png", false, true)
CORVANE_ROLLER_FORM_BODY(INFilmUnatt, 7, 3, "mnuInUnattached", "INBlind.png", true, false)

#undef CORVANE_ROLLER_FORM_BODY
