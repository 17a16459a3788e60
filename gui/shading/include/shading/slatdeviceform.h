// What the two exterior slat devices share, the facade venetian blind
// (Facadeblind, kind 3) and the fixed slat screen (Fixblind, kind 4): a
// shading-device form (deviceform.h) whose product is a slat of width
// eboxWidth and distance eboxDist (mm), absorptance eboxAbs and emittance
// eboxEmitt (whole percent), at the slat angle box_c.
//
// A product record of these forms: Geometry(1) the slat angle, (2) the slat
// width, (3) the slat distance; Optics(3) the absorptance, (8) the
// emittance. The slat angle follows the box: changing box_c (and choosing a
// type, which runs the same step) stores the box's angle in the chosen
// record, so Apply saves it with the type list.
//
// The device element of either form gets the shading-screen optics
// transmittance 0, front absorptance the slats' absorptance and the
// emittance as typed, on both sides.
#pragma once

#include "shading/deviceform.h"

class QLabel;
class QLineEdit;

class SlatDeviceForm : public ShadingDeviceForm {
 public:
  QLineEdit* box_a = nullptr;
  QLineEdit* box_b = nullptr;
  QLineEdit* box_c = nullptr;  // slat angle, degrees
  QLineEdit* eboxWidth = nullptr;  // slat width, mm
  QLineEdit* eboxDist = nullptr;   // slat distance, mm
  QLabel* LabelWidth = nullptr;    // Label1(4)
  QLabel* LabelDist = nullptr;     // Label1(1)

  // The change of the slat angle: a text other than "-" or empty is stored
  // as the slat angle of the chosen type; the form counts as changed.
  void box_c_Change();

  // The check of a new type (absorptance, emittance, slat width and
  // distance; name and description), titled with the form's caption.
  bool CheckFabric() override;

 protected:
  using ShadingDeviceForm::ShadingDeviceForm;

  // The template with the given geometry boxes and the slat boxes beside
  // the template's absorptance and emittance boxes; box_c's change handler.
  void buildSlatForm(const std::vector<const char*>& boxNames, QWidget* ownArea);
  // The captions both forms set on their opening.
  void setSlatCaptions();

  void showTypeValues(const Shade::ShadeType& type, TypeValues use) override;
  std::vector<QLineEdit*> typeEntryBoxes() const override;
  void fillNewType(Shade::ShadeType& type) const override;
  // box_c as a supplier choice and a deletion show a record's slat angle.
  virtual double supplierAngle(double stored) const = 0;
  virtual double deletionAngle(double stored) const = 0;
  // The range text of the absorptance in the new-type check.
  virtual QString reflectanceRange() const = 0;

  // The element-derived boxes of an opening over the device element:
  // the front absorptance and the emittance, rounded; box_a
  // how far the element reaches past "Revup" on each side (kept without
  // "Revup").
  void readElementOptics(int element);
  // A length in mm as the boxes show it: whole mm, then cm.
  static QString Centimetres(double millimetres);
  // The element optics of the slat device from the boxes.
  ElementOptics slatOptics() const;
  // The rows of the Apply check that both forms word alike (the product
  // boxes), by pass.
  std::vector<CheckRow> productFormatRows() const;
  std::vector<CheckRow> productRangeRows() const;
  std::vector<std::pair<int, QWidget*>> productFocus() const;
  // The upper bounds of the slat width and distance (codes 9 and 10), rows
  // of both the new-type check and the Apply check.
  std::vector<CheckRow> slatSizeRows() const;
};
