// The case state records of the two calculation forms: the lines of the
// current case's WSState.dat that the g-value form F_Gvalue and the
// detailed form F_Detailed keep in memory, change and write back.
//
//   reader       writer        kinds
//   GetFVSTATE   WriteFVSTATE  21  set points and ventilation
//   GetSCSTATE   WriteSCSTATE  20  shading and smart-window control
//   GetWSSTATE   WriteWSSTATE  1, 2  window, device of each layer
//
// Each form holds one CaseStateRecords. Every reader first empties
// KeptLines and then keeps there, trimmed and in file order, every line of
// kinds 1..100 it does not own; lines of kind 0, above 100 or with no
// leading number are dropped. A writer writes its own lines and then the
// kept lines of the reader called last, so callers run reader, changes,
// writer, with no other reader in between. A missing file is not created:
// readers read nothing, writers return -1.
//
// Kind 21: values 1..4 in the g-value form, 1..13 in the detailed form,
// written only while value 1 is 0 or more; the g-value form writes them in
// print form (" 1 ", ".5 "), the detailed form in the plain form of Shade::FormatDecimal without a
// pattern, with a point.
// Kind 20: entry 1 on (state 0) or entry 2 on (state 1, its value from
// field 4, and entry 1 then off); an entry whose state is -1 writes no
// line, a line for another entry is neither read nor kept.
// Kinds 1 and 2: the window (type, pane count) and one device record per
// layer 1 exterior, 2 between the panes, 3 interior; a layer whose product
// id is 0 or less writes no line. A device line for a layer outside 0..3 is
// dropped when read (layer 0 is read and never written).
#pragma once

#include "foundation/shadetypes.h"
#include "foundation/wsstate.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

namespace CalcState {

// One control entry of kind 20.
struct ControlEntry {
  float State = -1;  // -1: no line for this entry
  float Value = 0;
};

class CaseStateRecords {
 public:
  enum class Form { GValue, Detailed };
  explicit CaseStateRecords(Form form);

  // The values of the kind-21 line, FVState[1..n] (n = 4 or 13; [0] unused).
  std::vector<float> FVState;
  // Whether the last GetFVSTATE found a kind-21 line.
  bool FVFound = false;
  // Control entries 1 and 2 ([0] unused).
  std::array<ControlEntry, 3> SCState{};
  // Kind 1.
  int WindowType = 0;
  int PaneCount = 0;
  // Kind 2, layers 0..3 (1 exterior, 2 between the panes, 3 interior).
  std::array<WSState::DeviceRecord, 4> WSLayer{};
  // Lines of the other kinds, kept by the reader called last.
  std::vector<std::string> KeptLines;
  // Display names of the device kinds 1..9 ([0] unused), from SetShadingKindNames.
  std::array<QString, 10> ShadingKindNames{};

  void GetFVSTATE();
  void GetSCSTATE();  // first sets entry 1 on (0) and entry 2 off (-1)
  void GetWSSTATE();  // first sets WindowType and the product ids to 0
  // 0 after writing; -1 when the file does not exist or cannot be written.
  int WriteFVSTATE();
  int WriteSCSTATE();
  int WriteWSSTATE();

  // 1-based position of the first product whose id is the layer's product
  // id; 0 when the id is negative or no product has it.
  static int FindAllShadingType(const WSState::DeviceRecord& layer, const Shade::ShadeTypeList& products);
  // Fills ShadingKindNames from the language table.
  void SetShadingKindNames();

  int ValueCount() const { return static_cast<int>(FVState.size()) - 1; }

  // The own lines each writer writes, in order.
  std::vector<std::string> FVLines() const;
  std::vector<std::string> SCLines() const;
  std::vector<std::string> WSLines() const;

 private:
  template <class Parse>
  void read(const WSState::KindSet& own, Parse parse);
  int write(const std::vector<std::string>& own);

  Form form_;
};

// One device of the case as both calculation forms' case summaries show
// it, in the slot of its position:
//   heading  the position word cut from language text 24 (exterior columns
//            1-8 without trailing blanks, between the panes 11-24 trimmed,
//            interior 26-33 without trailing blanks), a blank and the kind
//            name in lower case (an exterior screen, kind 5: the part of the
//            name before "/")
//   tip      " (", the supplier's name (id div 1000), ")"
//   text     venetian blind (kind 3): the product name, ", " and "(Ac)" with
//            automatic slat control of its position in Blind_Control.dat,
//            else ", ", the product's slat angle in the standard
//            number-to-text form (" 45") and "°"; exterior fixed slat screen
//            (kind 4): the name, ", ", the slat angle, "°, ", the screen's
//            tilt (90 less the zenith angle of its element "XFixve") and "°",
//            as its form's boxes show them; any other kind: the name
//   found    whether the supplier library holds the product; without it the
//            text is made from an empty product (no name, angle 0)
struct CaseDevice {
  QString heading;
  QString tip;
  QString text;
  bool found = false;
};
// The kind names are those of CaseStateRecords::SetShadingKindNames.
// Makes the device's supplier library the current one.
CaseDevice DescribeCaseDevice(int position, const WSState::DeviceRecord& device,
                              const std::array<QString, 10>& kindNames);
// The empty slot headings of language text 24: [0] the exterior word
// (columns 1-9 without trailing blanks), [1] the between-pane word (11-24
// without trailing blanks), " / " and the interior word (26-34).
std::array<QString, 2> EmptySlotHeadings();

}  // namespace CalcState
