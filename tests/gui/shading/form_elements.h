// The element table as the shading-device code had it before the element
// form's editor: the element form itself, loaded hidden (Surface::Load at
// every step, so a form left loaded is the one used). Kept as the reference
// the code on the editor is compared with.
#pragma once

#include "shading/devicesurfaces.h"

#include "foundation/elementfile.h"
#include "model/surface.h"
#include "run/calcsupport.h"

#include <QLineEdit>
#include <gtest/gtest.h>

class FormElements : public Shade::DeviceElements {
 public:
  FormElements() { Surface::Load(); }
  int ElementContaining(const char* name) const override { return s().ElementContaining(name); }
  int ElementNamed(const char* name) const override { return s().FindElement(QString::fromLatin1(name)) + 1; }
  const std::string& Attribute(int element, int attribute) const override { return s().Attribute(element, attribute); }
  double AttributeValue(int element, int attribute) const override { return s().AttributeValue(element, attribute); }
  bool SelectContaining(const char* name) override { return Shade::SelectElementContaining(s(), name); }
  bool SelectNamed(const char* name) override { return s().SelectElement(QString::fromLatin1(name)); }
  bool Add(const char* name) override { return s().AddShade(QString::fromLatin1(name)); }
  bool RemoveNamed(const char* name) override { return s().RemoveShade(QString::fromLatin1(name)); }
  // Into the element form's box of the attribute, stored as its Enter does.
  void SetBox(int attribute, const std::string& text) override {
    using namespace TORVE1::SurfaceAttr;
    Surface& f = s();
    QLineEdit* const boxes[] = {f.Zenith, f.X, f.Y, f.Z, f.A, f.B, f.M_AbsF, f.M_AbsB, f.M_EmmF, f.M_EmmB};
    const int attributes[] = {ZenithAngle, CornerX,   CornerY,     CornerZ,      DimA,
                              DimB,        MainAbsFront, MainAbsBack, MainEmmFront, MainEmmBack};
    for (std::size_t i = 0; i < std::size(boxes); ++i)
      if (attributes[i] == attribute) {
        boxes[i]->setText(QString::fromStdString(text));
        f.DoSurfaceInput(boxes[i], attribute);
        return;
      }
    ADD_FAILURE() << "no box for attribute " << attribute;
  }
  bool Ok() override { return s().Command1_Click(); }

 private:
  static Surface& s() { return Surface::Load(); }
};
