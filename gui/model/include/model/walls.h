// The wall, floor and roof constructions of a project, WALLS.LIB: the form
// Walls. Fixed Swedish texts.
//
// A construction type has a number 1..25 (its slot; never renumbered), a
// name and up to 20 layers, each an OPAQUE.LIB material number and a
// thickness in mm as typed. The form edits the whole library in memory and
// writes WALLS.LIB on OK (or Yes to Cancel's question), marking every engine
// of every case of the project to run again.
//
// Beyond the old form, kept sound:
// - A layer whose material OPAQUE.LIB lacks is shown as a row naming the
//   missing material (no properties), so it is counted, kept in place and
//   written back when other layers of its type are edited.
// - Only the shown type's layers are taken back from the grid; every other
//   type is written exactly as read (no thickness is reformatted).
// - Deleting a type that an element of any case uses (main or hole
//   construction) is refused; the message names the cases and elements.
//
// Driven by code: select a type (WallList->setCurrentRow(k), which acts as a
// click), press the buttons' handlers; input boxes and questions go through
// the dialog seam.
#pragma once

#include "foundation/constructionlibs.h"
#include "foundation/walllibrary.h"
#include "foundation/loadedform.h"

#include <QString>

class FlexGrid;
class QLabel;
class QListWidget;
class QPushButton;

class Walls final : public LoadedForm<Walls> {
 public:
  enum Column { Layer, Thickness, Material, Name, Conductivity, SpecificHeat, Density, ColumnCount };
  enum class LayerMode { None, Add, Insert };

  QListWidget* WallList = nullptr;
  QPushButton* Command3D1 = nullptr;  // add type
  QPushButton* Command3D4 = nullptr;  // delete type
  QPushButton* Command3D6 = nullptr;  // copy type
  QPushButton* Command3D7 = nullptr;  // rename type
  QPushButton* Command3D2 = nullptr;  // add layers
  QPushButton* Command3D3 = nullptr;  // insert layers / end the mode
  QPushButton* Command3D5 = nullptr;  // delete layer
  QPushButton* Command3D9 = nullptr;  // open the layer's material
  FlexGrid* WallLayerList = nullptr;
  QListWidget* MtrlList = nullptr;
  QPushButton* Command1 = nullptr;    // OK
  QPushButton* Command2 = nullptr;    // Cancel
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;

  static constexpr const char* kCaption = "Väggar / golv / tak";
  static constexpr const char* kMessageTitle = "Meddelande väggar / golv / tak";

  void Form_Load();

  // A click on a type (the user's selection).
  void WallList_Click();
  void Command3D1_Click();  // add type
  void Command3D4_Click();  // delete type
  void Command3D6_Click();  // copy type
  void Command3D7_Click();  // rename type
  void Command3D2_Click();  // add layers
  void Command3D3_Click();  // insert layers, or end the mode
  void Command3D5_Click();  // delete layer
  void Command3D9_Click();  // material of the layer
  // A click on a material while a layer mode is on.
  void MtrlList_Click();
  void Command1_Click();  // OK
  void Command2_Click();  // Cancel
  void reject() override;

  bool CheckHasLayer();
  // True when every wall type's layers are thin enough for the wall engine
  // (their thermal thickness within the limit); otherwise one message names
  // each type beyond it.
  bool CheckThermalThickness();
  int FirstFreeSlot() const;
  int CountTypes() const;
  // True when no element of any case uses the type; otherwise `cases` names
  // them.
  bool IsTypeUnreferenced(int type, QString* cases = nullptr) const;
  bool WriteWallsLib();
  // The type number of the selected list entry; 0 without one.
  int SelectedType() const;
  // The layer rows the grid shows.
  int LayerRows() const;

  TORVE1::WallsTable Table;
  bool Changed = false;
  LayerMode Mode = LayerMode::None;

 private:
  friend class LoadedForm<Walls>;
  Walls();
  void readLibrary();
  void FillTypeList();
  void ShowLayers(int type);
  void FillMaterialList();
  void UpdateButtons(int type);
  void StoreLayers();
  void SelectLayerRow();
  void selectByForm(int row);
  void showSelected();
  void endMode();
  void emptyGrid();
  bool isDuplicate(const QString& name) const;
  static QString entryText(int type, const std::string& name);

  // WALLS.LIB and OPAQUE.LIB as last read; Table is the copy being edited.
  TORVE1::WallLibrary library_;
  int lastRow_ = -1;
  bool formSelecting_ = false;
  bool gridHasLayers_ = false;
};
