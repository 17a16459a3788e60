// The window-and-shading state file WSState.dat of a case folder.
//
// One record per line, fields separated by commas, the first field the
// record kind (1..100):
//   1  window: window type, pane count                     "1, 3 , 2 "
//   2  shading device of one position (14 fields)          "2, 5 , 2 , 2001 , 1 ,-1 , 0 ,0,0,0,0,0,0,0"
//   3  window size: room width cm, element A, element b    "3, 250 ,1,1"
//   20 solar control: mode, state, threshold W/m2
//   21 set points and ventilation: 13 decimals
//   53 gap behind an interior fabric device: closed flag, width text
//   54 ventilated window / double facade: 12 settings
// Every other kind up to 100 is carried along. Whole numbers are written in
// print form (" 3 ", "-1 "), decimals in plain form ("1.2", ".5", "-1");
// readers accept both and blanks around numbers do not matter.
//
// Each form that uses the file has a reader and a writer of the same shape,
// differing only in which kinds the form owns. Reading with a KindSet of
// owned kinds parses the owned lines into Contents and keeps every other line
// of kinds 1..100 as a carried line, whole and in the order read (however
// many there are). Lines are read trimmed of outer blanks, as the front end
// has always read them, so a carried line loses a final blank; every reader
// reads it to the same values. Writing puts the owned lines first (kinds in ascending
// order: 1, the devices of positions 1, 2, 3, then 3, 20, 21, 53, 54) and
// then the carried lines unchanged. Where two lines describe the same thing
// the later one counts.
//
// The file is never created here: every writer returns -1 and writes nothing
// when the file does not exist. Reading never changes the file. Lines that
// cannot be read as their layout says are listed in Contents::problems with
// their line number; a reader never stops on them.
#pragma once

#include <array>
#include <bitset>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WSState {

inline constexpr const char* kFileName = "WSState.dat";
inline constexpr const char* kBackupName = "BWSSTATE.DAT";
inline constexpr int kMaxKind = 100;

// One device position, in the order the front end has always held it.
struct DeviceRecord {
  int productId = 0;  // 0: the position is empty
  int kind = 0;       // device kind
  int position = 0;   // 1 exterior, 2 between the panes, 3 interior
  int gapNumber = 0;  // field 5
  int field6 = 0;     // -1; the fixed slat screen's box_e
  int pvFlag = 0;     // field 7: 1 for the awning with PV modules
  float pvEfficiency = 0;      // field 8, fraction
  float pvTempDependence = 0;  // field 9, fraction per degree C
  int shutterVentilated = 0;   // field 13
  int shutterAirGap = 0;       // field 10
  int shutterThickness = 0;    // field 11, mm
  float shutterConductivity = 0;  // field 12
  int shutterVentGap = 0;         // field 14

  bool operator==(const DeviceRecord&) const = default;
};

// Kind 3. Dimensions A and b are kept as the texts read, so writers that
// change only the room width write them back unchanged.
struct WindowSize {
  float roomWidth = 0;  // whole centimetres when written
  std::string a = "1";
  std::string b = "1";
};

// Kind 20, one per mode (1 no solar control, 2 solar control). A mode whose
// state is negative is not written.
struct SolarControl {
  int state = -1;
  int threshold = 0;
};

// Kind 53.
struct InteriorGap {
  int closedFlag = 0;  // 1 when the gap is not ventilated
  std::string width;   // as typed
  // Set by the reader: kind and position of the device line read last before
  // this line (0 when none). The interior screen and pleated-curtain forms
  // show the width only when that device is their own, else 12.
  int afterDeviceKind = 0;
  int afterDevicePosition = 0;
};

// Kind 54: the ventilated-window (double facade) settings, in record order.
struct VentilatedWindowSettings {
  int gapNumber = 0;
  int on = 0;
  int upperOpening = 50;  // cm
  int lowerOpening = 50;  // cm
  int pressureLoss = 0;
  int airFromTop = 0;
  int tControl = 10;  // degrees C
  int mechanical = 0;
  float flowRate = 0;  // l/s
  int heightDiffers = 0;
  float facadeHeight = 0;  // m
  int roomLevel = 0;       // 0 average, 1 top, 2 bottom

  bool operator==(const VentilatedWindowSettings&) const = default;
};

// A set of record kinds 0..100.
class KindSet {
 public:
  KindSet() = default;
  KindSet(std::initializer_list<int> kinds);
  static KindSet Range(int first, int last);
  KindSet& add(int kind);
  KindSet& addRange(int first, int last);
  bool has(int kind) const { return kind >= 0 && kind <= kMaxKind && bits_[static_cast<std::size_t>(kind)]; }

 private:
  std::bitset<kMaxKind + 1> bits_;
};

struct Problem {
  int line = 0;
  std::string message;
};

// What a reader holds of one file.
struct Contents {
  std::filesystem::path file;  // the file found (or the one looked for)
  bool found = false;          // false: the file does not exist; all defaults
  // Kind 1.
  bool hasWindowLine = false;
  int windowType = 0;
  int paneCount = 0;
  // Kind 2, positions 1..3 at index 0..2.
  std::array<DeviceRecord, 3> devices{};
  // When not empty, the kind-2 line written for that position instead of the
  // composed one: a device form's own line.
  std::array<std::string, 3> deviceLineText{};
  std::optional<WindowSize> windowSize;                // kind 3
  std::array<SolarControl, 2> control{};               // kind 20, modes 1 and 2
  std::optional<std::array<double, 13>> ventilation;   // kind 21; written while value 1 >= 0
  std::optional<InteriorGap> interiorGap;              // kind 53
  std::optional<VentilatedWindowSettings> ventilatedWindow;  // kind 54
  std::vector<std::string> carried;  // whole lines of the kinds not owned
  std::vector<Problem> problems;

  DeviceRecord& device(int position) { return devices.at(static_cast<std::size_t>(position - 1)); }
  const DeviceRecord& device(int position) const { return devices.at(static_cast<std::size_t>(position - 1)); }
  // "WSState.dat line 4: ..." lines, one per problem.
  std::string describe() const;
};

// What a form that rewrites the file tells before it does when the reader
// met problems: describe(), each line ending in CR, then "These lines are
// left out when the file is written."
std::string LeftOutMessage(const Contents& contents);

// The state file of a case folder as found on disk (any letter case), or
// the canonical spelling when there is none.
std::filesystem::path FilePath(const std::filesystem::path& caseFolder);

// The record kind of a line: the whole-number value of the text before the
// first comma; 0 for a line without a comma or with a kind beyond 32 bits.
int KindOf(std::string_view line);

// Full reader: parses the owned kinds and carries every other line of kinds
// 1..100. Lines of kind 0 or above 100 are not carried; a non-empty one is
// listed as a problem.
Contents Read(const std::filesystem::path& caseFolder, const KindSet& owned);

// The owned lines of the contents, in writing order (see the top comment).
std::vector<std::string> OwnLines(const Contents& contents, const KindSet& owned);

// Full writer: when the file exists, replaces it with ownLines followed by
// carried (Write: OwnLines of the contents and its carried lines) and returns 0; -1 when it does not exist (nothing written) or
// cannot be written (*error says why).
int WriteLines(const std::filesystem::path& caseFolder, const std::vector<std::string>& ownLines,
               const std::vector<std::string>& carried, std::string* error = nullptr);
int Write(const std::filesystem::path& caseFolder, const Contents& contents, const KindSet& owned,
          std::string* error = nullptr);

// Line composers.
std::string WindowLine(int windowType, int paneCount);
// A device carried along: fields 2..7 in print form, 8..14 in plain form.
std::string CarriedDeviceLine(const DeviceRecord& device);
// A device form's own line for the common case: fields 2..5 in print form
// (field 5 "0" for an exterior device), fields 6..14 as plain texts.
std::string DeviceFormLine(const DeviceRecord& device);
std::string WindowSizeLine(const WindowSize& size);
std::string SolarControlLine(int mode, const SolarControl& control);
std::string VentilationLine(const std::array<double, 13>& values);
std::string InteriorGapLine(const InteriorGap& gap);
std::string VentilatedWindowLine(const VentilatedWindowSettings& settings);

// The kind-20 control lines as the control forms hold them (the solar-control
// form, the control switch of the schedule editor): records 1 and 2 stand for
// control modes 1 (fixed-setting control) and 2 (control by the active
// control file Control.dat, or the insolation threshold); a record whose
// state is above -1 writes the line "20, m , state , value ", each number in
// print form. Beside them every line of kinds 1..19 and 21..100, trimmed and
// in file order.
struct ControlRecord {
  float state = -1;
  float value = 0;
};
struct ControlState {
  std::array<ControlRecord, 3> records{};  // [1], [2]; [0] unused
  std::vector<std::string> kept;
  bool found = false;  // whether the case had a WSState.dat
};
// Reads the case's file: record 1 starts with state 0, record 2 with -1. A
// kind-20 line of mode 1 sets record 1's state to 0 (its own state field is
// not read); one of mode 2 sets record 2's state to 1, its value to the
// number after the third comma, and record 1's state to -1; later lines
// win. Kind-20 lines of any other mode and lines of kind 0 or above 100 (a
// line without a comma among them) are dropped.
ControlState ReadControlState(const std::filesystem::path& caseFolder);
// The solar threshold of a control state in W/m2: the value of its mode-2
// line when that is above 0; 0 without one (no line, a fixed setting, or
// control by the schedule alone).
float SolarThreshold(const ControlState& state);
// The control lines, record 1 first, then the kept lines.
std::vector<std::string> ControlStateLines(const ControlState& state);
// Rewrites the case's file as ControlStateLines: 0, or -1 when the file does
// not exist (nothing written) or cannot be written (*error says why).
int WriteControlState(const std::filesystem::path& caseFolder, const ControlState& state,
                      std::string* error = nullptr);

// Trial property calculations: Backup copies WSState.dat to BWSSTATE.DAT in
// the same folder (false when there is no state file); RestoreBackup, when
// BWSSTATE.DAT exists, copies it back over WSState.dat (left as it is when
// the trial changed nothing) and deletes it (false when there was no backup
// or the copy failed; the backup is then kept).
bool Backup(const std::filesystem::path& caseFolder, std::string* error = nullptr);
bool RestoreBackup(const std::filesystem::path& caseFolder, std::string* error = nullptr);

}  // namespace WSState

namespace Shade {

// The shared ventilated-window settings shown by the window-type form and
// written as record kind 54. Start-up sets the facade height.
inline WSState::VentilatedWindowSettings VentilatedWindow;

// True when the current case's state file holds a line of the given kind
// (the program passes 2) with device kind 7, position 1 and field 13 equal to
// 1: an exterior shutter with a ventilated air gap. False without the file.
bool IsWSStateRecordActive(int recordKind);

}  // namespace Shade

namespace SysInit {

// The system-data dialog's copy of the window line.
struct WindowState {
  int windowType = 0;
  int paneCount = 0;
};

// The kind-1 line of the current case (TORVE1::CasePath); both 0 when the
// file or the line is missing.
WindowState GetWSSTATE();
// Rewrites the current case's file as exactly three lines: the window line,
// "3, 250 ,1,1" and the kind-54 line of Shade::VentilatedWindow. Returns 0,
// or -1 when the file is missing (nothing written) or cannot be written.
int SaveWSSTATE(const WindowState& window, std::string* error = nullptr);

}  // namespace SysInit
