// Window-and-shading state file: reading with owned kinds, the rewrite rule
// (own lines first, then every other line in the order read), the line forms,
// the system-data reset, the shutter test and the trial-calculation backup.
#include "foundation/wsstate.h"

#include "foundation/settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using testenv::readRaw;
using testenv::writeRaw;
using WSState::KindSet;

// Ends the last line with CR LF too, as the writer does. The tests compare whole files as bytes,
// so a single blank or line end that differs shows.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Window type 3 with two panes. The final blank belongs to the form an owner composes, and a
// carried line has lost it, so the tests can tell from the blank who wrote the line.
const std::string kWindow = "1, 3 , 2 ";
// The 1.2 in field 12 is the facade height. The other fields stand at the defaults of
// VentilatedWindowSettings.
const std::string kVent = "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.2, 0 ";
const std::string kSize = "3, 250 ,1,1";
// A window line carried by a writer that does not own it: read trimmed.
const std::string kWindowCarried = "1, 3 , 2";

// Who owns what, as the writers of the file divide it.
const KindSet kDeviceForm{1, 2};
// A kind in the set is read into fields and composed again from them. A line of another kind goes
// into carried as text and is put back behind the owned lines. The tests give Read and Write the
// same set.
const KindSet kInteriorFabricForm{1, 2, 53};
const KindSet kWindowTypeForm{1, 2, 54};
const KindSet kRoomGeometryForm{1, 2, 3};
const KindSet kControlWriter{20};
const KindSet kVentilationWriter{21};
const KindSet kMainWindow{1, 2, 3, 54};

// Gives a test an empty folder. IsWSStateRecordActive, GetWSSTATE and SaveWSSTATE are called
// without a folder, so SetUp points TORVE1::CasePath at this one. That path and
// Shade::VentilatedWindow are global; TearDown puts both back, so that no test works with what
// another one left.
class WSStateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCase_ = TORVE1::CasePath;
    savedVent_ = Shade::VentilatedWindow;
    TORVE1::CasePath = dir_.path().string();
  }
  void TearDown() override {
    TORVE1::CasePath = savedCase_;
    Shade::VentilatedWindow = savedVent_;
  }
  std::filesystem::path file() const { return dir_ / "WSState.dat"; }
  void put(const std::vector<std::string>& lines) const { writeRaw(file(), Crlf(lines)); }
  std::string text() const { return readRaw(file()); }

  testenv::TempDir dir_;

 private:
  std::string savedCase_;
  WSState::VentilatedWindowSettings savedVent_;
};

TEST_F(WSStateFile, DeviceFormReadsTheBaseFileAndWritesItsOwnLinesFirst) {
  put({kWindow, kVent, kSize});
  const auto c = WSState::Read(dir_.path(), kDeviceForm);
  EXPECT_TRUE(c.found);
  EXPECT_TRUE(c.problems.empty()) << c.describe();
  EXPECT_EQ(c.windowType, 3);
  EXPECT_EQ(c.paneCount, 2);
  // Positions run from 1 to 3. Without a device line the product number stays 0, which stands for
  // no device.
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(c.device(p).productId, 0);
  // The carried lines are the lines as read, trimmed of their outer blanks.
  EXPECT_EQ(c.carried, (std::vector<std::string>{"54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.2, 0", kSize}));

  ASSERT_EQ(WSState::Write(dir_.path(), c, kDeviceForm), 0);
  // Nothing was changed, yet the file is not the same byte for byte: the window line is composed
  // with its final blank, and the carried kind 54 line has lost its own.
  EXPECT_EQ(text(), Crlf({kWindow, "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.2, 0", kSize}));
}

TEST_F(WSStateFile, AppliedDeviceLineAndItsCarriedFormReadToTheSameValues) {
  put({kWindow, kVent, kSize});
  auto c = WSState::Read(dir_.path(), kDeviceForm);
  WSState::DeviceRecord screen;
  screen.productId = 2001;
  screen.kind = 5;
  screen.position = 2;
  screen.gapNumber = 1;
  screen.field6 = -1;
  // device() counts positions from 1 and deviceLineText from 0, so this line and the next both
  // mean position 2. The text has to be set along with the record for the file to get the spacing
  // of the device form; the window-type form, which leaves it alone, writes the carried spacing
  // further down.
  c.device(2) = screen;
  c.deviceLineText[1] = WSState::DeviceFormLine(screen);
  ASSERT_EQ(WSState::Write(dir_.path(), c, kDeviceForm), 0);
  const std::string own = "2, 5 , 2 , 2001 , 1 ,-1,0,0,0,0,0,0,0,0";
  EXPECT_EQ(text(), Crlf({kWindow, own, "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,1.2, 0", kSize}));

  // The window-type form owns kind 2 too but only carries this device.
  auto w = WSState::Read(dir_.path(), kWindowTypeForm);
  // The records are compared field by field in value, so the spacing of the line plays no part.
  EXPECT_EQ(w.device(2), screen);
  ASSERT_EQ(WSState::Write(dir_.path(), w, kWindowTypeForm), 0);
  const std::string carried = "2, 5 , 2 , 2001 , 1 ,-1 , 0 ,0,0,0,0,0,0,0";
  // It composes its own kind-54 line again (with the final blank of the print form).
  EXPECT_EQ(text(), Crlf({kWindow, carried, kVent, kSize}));
  EXPECT_EQ(WSState::Read(dir_.path(), kDeviceForm).device(2), screen);
}

TEST_F(WSStateFile, DeviceRecordFieldsAndTheirWrittenForms) {
  // An awning with PV modules and a shutter: decimals in plain form, the
  // memory order differs from the file order (field 13 before 10).
  put({kWindow, "2, 6 , 1 , 3004 ,0,-1,1,0.15,-0.0045,0,0,0,0,0",
       "2, 7 , 3 , 1002 ,0,-1,0,0,0,10,1,0.5,1,7"});
  const auto c = WSState::Read(dir_.path(), kDeviceForm);
  EXPECT_TRUE(c.problems.empty()) << c.describe();
  // The third field of the line is the position, so the two lines land in device(1) and device(3)
  // and not in the order they were read.
  const auto& pv = c.device(1);
  EXPECT_EQ(pv.kind, 6);
  EXPECT_EQ(pv.pvFlag, 1);
  EXPECT_FLOAT_EQ(pv.pvEfficiency, 0.15f);
  EXPECT_FLOAT_EQ(pv.pvTempDependence, -0.0045f);
  const auto& shutter = c.device(3);
  EXPECT_EQ(shutter.shutterAirGap, 10);
  EXPECT_EQ(shutter.shutterThickness, 1);
  EXPECT_FLOAT_EQ(shutter.shutterConductivity, 0.5f);
  EXPECT_EQ(shutter.shutterVentilated, 1);
  EXPECT_EQ(shutter.shutterVentGap, 7);
  // Decimals lose the zero before the point: 0.15 becomes .15 and -0.0045 becomes -.0045. This
  // form and the device form's hold the same values and differ in the blanks between the fields.
  EXPECT_EQ(WSState::CarriedDeviceLine(pv), "2, 6 , 1 , 3004 , 0 ,-1 , 1 ,.15,-.0045,0,0,0,0,0");
  EXPECT_EQ(WSState::CarriedDeviceLine(shutter), "2, 7 , 3 , 1002 , 0 ,-1 , 0 ,0,0,10,1,.5,1,7");
  EXPECT_EQ(WSState::DeviceFormLine(pv), "2, 6 , 1 , 3004 ,0,-1,1,.15,-.0045,0,0,0,0,0");
}

TEST_F(WSStateFile, ShutterWithVentilatedGapIsTheActiveRecord) {
  EXPECT_FALSE(Shade::IsWSStateRecordActive(2));  // no file
  put({kWindow, "2, 7 , 1 , 2001 ,0,-1,0,0,0,10,1,0.5,1,0"});
  // The answer hangs on three fields: kind 7, position 1 and the ventilated flag in field 13. The
  // gap in field 14 may be 0.
  EXPECT_TRUE(Shade::IsWSStateRecordActive(2));
  EXPECT_FALSE(Shade::IsWSStateRecordActive(3));
  put({kWindow, "2, 7 , 1 , 2001 ,0,-1,0,0,0,10,1,0.5,0,0"});
  EXPECT_FALSE(Shade::IsWSStateRecordActive(2));
  put({kWindow, "2, 7 , 3 , 2001 ,0,-1,0,0,0,10,1,0.5,1,0"});  // interior: not the exterior shutter
  EXPECT_FALSE(Shade::IsWSStateRecordActive(2));
}

TEST_F(WSStateFile, SystemDataResetLeavesExactlyThreeLines) {
  put({kWindow, "2, 5 , 2 , 2001 , 1 ,-1,0,0,0,0,0,0,0,0", "20, 2 , 1 , 200 ",
       "21,1.5,0.5,-1,-1,0,20,25,21,8,17,0,28,18", "53, 1 ,12", kVent, kSize, "77,kept by nobody"});
  // Type and pane count are fetched before the reset, because SaveWSSTATE composes the window line
  // from what it is handed.
  const auto window = SysInit::GetWSSTATE();
  EXPECT_EQ(window.windowType, 3);
  EXPECT_EQ(window.paneCount, 2);
  // The kind 54 line is composed from this global and not from the file. Defaults with a height of
  // 1.2 give kVent.
  Shade::VentilatedWindow = WSState::VentilatedWindowSettings{};
  Shade::VentilatedWindow.facadeHeight = 1.2f;
  ASSERT_EQ(SysInit::SaveWSSTATE(window), 0);
  // Lines of kinds no writer knows, such as 77, go as well. Elsewhere they would be carried.
  EXPECT_EQ(text(), Crlf({kWindow, kSize, kVent}));

  Shade::VentilatedWindow.on = 1;
  Shade::VentilatedWindow.gapNumber = 2;
  Shade::VentilatedWindow.flowRate = 12.5f;
  Shade::VentilatedWindow.tControl = -5;
  ASSERT_EQ(SysInit::SaveWSSTATE({12, 3}), 0);
  // Field 2 is the gap number and field 3 the on flag, so the line begins 54, 2 , 1. A number that
  // is not negative gets a blank where its sign would stand, which is why -5 follows its comma
  // directly.
  EXPECT_EQ(text(), Crlf({"1, 12 , 3 ", kSize, "54, 2 , 1 , 50 , 50 , 0 , 0 ,-5 , 0 ,12.5, 0 ,1.2, 0 "}));
}

TEST_F(WSStateFile, MissingFileIsNeverCreated) {
  const auto c = WSState::Read(dir_.path(), kMainWindow);
  EXPECT_FALSE(c.found);
  EXPECT_EQ(c.windowType, 0);
  EXPECT_TRUE(c.carried.empty());
  const auto window = SysInit::GetWSSTATE();
  EXPECT_EQ(window.windowType, 0);
  EXPECT_EQ(window.paneCount, 0);
  std::string error;
  // -1 reports the failure, and the text names the file. A zero window type from a file that was
  // not there thus cannot end up in a new one.
  EXPECT_EQ(SysInit::SaveWSSTATE(window, &error), -1);
  EXPECT_NE(error.find("WSState.dat"), std::string::npos) << error;
  EXPECT_EQ(WSState::WriteLines(dir_.path(), {"1, 1 , 1 "}, {}), -1);
  EXPECT_FALSE(WSState::Backup(dir_.path()));
  // The folder must still be empty: neither a state file nor a backup nor a helper file may be
  // left behind.
  EXPECT_TRUE(testenv::namesIn(dir_.path()).empty());
}

TEST_F(WSStateFile, KindFiftyThreeFollowsItsOwners) {
  const std::vector<std::string> base = {kWindow, "2, 5 , 3 , 4005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "53, 1 ,15", kSize};
  // Every other device form carries it unchanged.
  put(base);
  ASSERT_EQ(WSState::Write(dir_.path(), WSState::Read(dir_.path(), kDeviceForm), kDeviceForm), 0);
  // The device line in base is already in the carried spacing and the kind 53 line has no outer
  // blanks, so the file comes back byte for byte.
  EXPECT_EQ(text(), Crlf(base));

  // The interior screen form reads and writes its own line (after the devices).
  put({kWindow, "53, 1 ,15", "2, 5 , 3 , 4005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", kSize});
  auto screen = WSState::Read(dir_.path(), kInteriorFabricForm);
  ASSERT_TRUE(screen.interiorGap);
  EXPECT_EQ(screen.interiorGap->closedFlag, 1);
  EXPECT_EQ(screen.interiorGap->width, "15");
  // afterDeviceKind holds the kind of the device line read before this one. It depends on the
  // order in the file: 0 here, and 5 once the device line comes first.
  EXPECT_EQ(screen.interiorGap->afterDeviceKind, 0);  // no device line before it
  put({kWindow, "2, 5 , 3 , 4005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "53, 1 ,15", kSize});
  EXPECT_EQ(WSState::Read(dir_.path(), kInteriorFabricForm).interiorGap->afterDeviceKind, 5);
  put({kWindow, "53, 1 ,15", "2, 5 , 3 , 4005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", kSize});
  screen.interiorGap->width = "20";
  ASSERT_EQ(WSState::Write(dir_.path(), screen, kInteriorFabricForm), 0);
  // The writer has an order of its own, with the kind 53 line behind the devices, so the line
  // moves although it was read in front of them.
  EXPECT_EQ(text(), Crlf({kWindow, "2, 5 , 3 , 4005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", "53, 1 ,20", kSize}));

  // The interior venetian blind owns the kind without writing it: it is gone.
  auto blind = WSState::Read(dir_.path(), kInteriorFabricForm);
  // An owned kind without a value writes no line, and since it was owned when read it is not among
  // the carried lines either. That is how an owner deletes it.
  blind.interiorGap.reset();
  ASSERT_EQ(WSState::Write(dir_.path(), blind, kInteriorFabricForm), 0);
  EXPECT_EQ(text(), Crlf({kWindow, "2, 5 , 3 , 4005 , 0 ,-1 , 0 ,0,0,0,0,0,0,0", kSize}));
}

TEST_F(WSStateFile, LaterLinesOfOneKindCount) {
  put({kWindow, "54, 1 , 1 , 40 , 30 , 5 , 1 , 12 , 1 ,2.5, 1 ,3, 2 ", kVent, "1, 4 , 3 ",
       "2, 5 , 2 , 2001 , 1 ,-1 , 0 ,0,0,0,0,0,0,0", "2, 8 , 2 , 2002 , 1 ,-1 , 0 ,0,0,0,0,0,0,0"});
  const auto c = WSState::Read(dir_.path(), WSState::KindSet{1, 2, 54});
  EXPECT_EQ(c.windowType, 4);
  EXPECT_EQ(c.paneCount, 3);
  // Both device lines name position 2, so the second one takes the place of the first.
  EXPECT_EQ(c.device(2).productId, 2002);
  ASSERT_TRUE(c.ventilatedWindow);
  WSState::VentilatedWindowSettings expected;
  expected.facadeHeight = 1.2f;
  // The later line replaces the whole record. Nothing of the first one, such as its 40 and 30, may
  // remain in it.
  EXPECT_EQ(*c.ventilatedWindow, expected);
  EXPECT_EQ(WSState::VentilatedWindowLine(*c.ventilatedWindow), kVent);
}

TEST_F(WSStateFile, MainWindowStartUpWritesOneFreshVentilatedWindowLine) {
  put({kWindow, "2, 1 , 1 , 1001 ,0,-1,0,0,0,0,0,0,0,0", "20, 2 , 1 , 200 ", kVent, "3, 320 ,1.2,1.5"});
  auto c = WSState::Read(dir_.path(), kMainWindow);
  // A device with product number 0 writes no line, so clearing the numbers is enough to drop the
  // devices from the file.
  for (auto& d : c.devices) d.productId = 0;
  c.windowSize->roomWidth = 250;
  c.windowSize->a = "1";
  c.windowSize->b = "1";
  // The record for the file and the global are set together, so both start from the same defaults.
  // The facade height is then 0, unlike in kVent.
  c.ventilatedWindow = Shade::VentilatedWindow = WSState::VentilatedWindowSettings{};
  ASSERT_EQ(WSState::Write(dir_.path(), c, kMainWindow), 0);
  EXPECT_EQ(text(), Crlf({kWindow, kSize, "54, 0 , 0 , 50 , 50 , 0 , 0 , 10 , 0 ,0, 0 ,0, 0 ", "20, 2 , 1 , 200"}));
}

TEST_F(WSStateFile, RoomGeometryChangesOnlyTheRoomWidth) {
  put({kWindow, "3, 250 ,1.2,1.5", "20, 1 , 0 , 0 "});
  auto c = WSState::Read(dir_.path(), kRoomGeometryForm);
  ASSERT_TRUE(c.windowSize);
  EXPECT_FLOAT_EQ(c.windowSize->roomWidth, 250);
  c.windowSize->roomWidth = 300;
  ASSERT_EQ(WSState::Write(dir_.path(), c, kRoomGeometryForm), 0);
  // The two fields behind the width come back as they were read, 1.2 and 1.5. The kind 20 line is
  // merely carried and loses its final blank.
  EXPECT_EQ(text(), Crlf({kWindow, "3, 300 ,1.2,1.5", "20, 1 , 0 , 0"}));
}

TEST_F(WSStateFile, ControlAndVentilationLinesAreRemovedByNegativeStates) {
  put({kWindow, "20, 1 , 0 , 0 ", "20, 2 , 1 , 150 ", "21,1.5,.5,-1,-1,0,20,25,21,8,17,0,28,18", kSize});
  auto control = WSState::Read(dir_.path(), kControlWriter);
  EXPECT_EQ(control.control[0].state, 0);
  EXPECT_EQ(control.control[1].threshold, 150);
  control.control[1].threshold = 250;
  ASSERT_EQ(WSState::Write(dir_.path(), control, kControlWriter), 0);
  // State 0 still writes its line; a negative one is needed to remove it. The window line is not
  // owned here, so it stands behind the control lines and in its trimmed form.
  EXPECT_EQ(text(), Crlf({"20, 1 , 0 , 0 ", "20, 2 , 1 , 250 ", kWindowCarried,
                          "21,1.5,.5,-1,-1,0,20,25,21,8,17,0,28,18", kSize}));

  auto vent = WSState::Read(dir_.path(), kVentilationWriter);
  ASSERT_TRUE(vent.ventilation);
  EXPECT_DOUBLE_EQ((*vent.ventilation)[1], 0.5);
  // The array holds the thirteen values behind the kind number, so index 0 is 1.5 and index 12 is
  // 18. The -1 at index 2 and 3 does not remove the line; the first value decides that.
  EXPECT_DOUBLE_EQ((*vent.ventilation)[12], 18);
  ASSERT_EQ(WSState::Write(dir_.path(), vent, kVentilationWriter), 0);
  // The owned line moves to the front and the others follow in the order they had, so the order of
  // the file depends on who wrote last.
  EXPECT_EQ(text(), Crlf({"21,1.5,.5,-1,-1,0,20,25,21,8,17,0,28,18", "20, 1 , 0 , 0", "20, 2 , 1 , 250", kWindowCarried, kSize}));

  // The g-value calculation: both states and ventilation value 1 to -1.
  control = WSState::Read(dir_.path(), kControlWriter);
  control.control[0].state = control.control[1].state = -1;
  ASSERT_EQ(WSState::Write(dir_.path(), control, kControlWriter), 0);
  // Read again after the control lines are gone. The record from before still has them among its
  // carried lines and would bring them back.
  vent = WSState::Read(dir_.path(), kVentilationWriter);
  (*vent.ventilation)[0] = -1;
  ASSERT_EQ(WSState::Write(dir_.path(), vent, kVentilationWriter), 0);
  EXPECT_EQ(text(), Crlf({kWindowCarried, kSize}));
}

TEST_F(WSStateFile, EveryCarriedLineSurvivesInOrder) {
  std::vector<std::string> lines{kWindow};
  // Gives 25 lines, from kind 4 up to 100, the highest kind that is read. None is of kind 1 or 2,
  // so the device form carries them all.
  for (int kind = 4; kind <= 100; kind += 4) lines.push_back(std::to_string(kind) + ", 1 , 2,x");
  put(lines);
  const auto c = WSState::Read(dir_.path(), kDeviceForm);
  ASSERT_EQ(WSState::Write(dir_.path(), c, kDeviceForm), 0);
  EXPECT_EQ(text(), Crlf(lines));
}

TEST_F(WSStateFile, MalformedLinesAreReportedByLineAndNeverCrash) {
  const std::string original = Crlf({kWindow, "no comma here", "", "0, 1", "101, 2 ", "2, 5 , 4 , 2001 ,0",
                                     "2, 5 , 3 , 2001", "54, 1", "99999999999, 1", "3"});
  writeRaw(file(), original);
  const auto c = WSState::Read(dir_.path(), kMainWindow);
  std::vector<int> lines;
  for (const auto& p : c.problems) lines.push_back(p.line);
  // Lines 2, 4, 5, 9, 10: no kind 1..100; 6: position 4 (short too); 7, 8: short.
  EXPECT_EQ(lines, (std::vector<int>{2, 4, 5, 6, 6, 7, 8, 9, 10})) << c.describe();
  EXPECT_NE(c.describe().find("WSState.dat line 6: device line with position 4"), std::string::npos) << c.describe();
  // The short device line reads its missing fields as 0.
  EXPECT_EQ(c.device(3).productId, 2001);
  EXPECT_EQ(c.device(3).shutterVentGap, 0);
  EXPECT_EQ(c.ventilatedWindow->on, 0);
  // Reading leaves the file alone, however much is wrong with it.
  EXPECT_EQ(readRaw(file()), original);
}

// A number field must hold one finite number within its range: the file
// may come from outside, and Val would read "12x" as 12 and "nan" as 0.
TEST_F(WSStateFile, NumberFieldsThatAreNoNumbersAreListedWithLineAndText) {
  struct Case {
    std::string line;
    const char* problem;  // empty: read without a problem
  };
  // Fields are counted with the kind number as field 1. Some of these are well-formed numbers that
  // fall out by range: 1e39 fits a double but not a float, whose largest value is about 3.4e38,
  // and 3000000000 is beyond 2147483647. The blank behind 12.5 does no harm.
  const Case cases[] = {
      {"2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,10,2,0.5,1,5", ""},
      {"2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,10,2,12.5 ,1,5", ""},
      {"2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,10,2,nan,1,5", "field 12 \"nan\" is not a number from"},
      {"2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,10,2,inf,1,5", "field 12 \"inf\" is not a number from"},
      {"2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,10,2,1e400,1,5", "field 12 \"1e400\" is not a number from"},
      {"2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,10,2,1e39,1,5", "field 12 \"1e39\" is not a number from"},
      {"2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,12x,2,0.5,1,5", "field 10 \"12x\" is not a number from -2147483648"},
      {"2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,-,2,0.5,1,5", "field 10 \"-\" is not a number"},
      {"2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,,2,0.5,1,5", "field 10 \"\" is not a number"},
      {"2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,10,2,0.5,1,3000000000", "field 14 \"3000000000\" is not a number"},
      {"54, 1 , 1 , 50 , 50 , 0 , 0 , 10 , 1 ,NaN, 0 ,1.2, 0 ", "field 10 \"NaN\" is not a number"},
      {"21,1,2,3,4,5,6,7,8,9,10,11,12,1.2.3", "field 14 \"1.2.3\" is not a number"},
      {"3, 2.5e2 ,1,1", ""},
      {"3, -inf ,1,1", "field 2 \"-inf\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    put({kWindow, c.line});
    // The set must name the kinds used in the cases, since a line of another kind would be carried
    // as text and its fields not checked.
    const auto read = WSState::Read(dir_.path(), WSState::KindSet{1, 2, 3, 21, 54});
    if (!*c.problem) {
      EXPECT_TRUE(read.problems.empty()) << read.describe();
      continue;
    }
    // Exactly one: a refused field does not make its neighbours fail.
    ASSERT_EQ(read.problems.size(), 1u) << read.describe();
    EXPECT_EQ(read.problems[0].line, 2);
    EXPECT_NE(read.problems[0].message.find(c.problem), std::string::npos) << read.describe();
  }
  // The refused field reads as 0, the others as written.
  put({kWindow, "2, 7 , 1 , 2001 , 0 ,-1 , 0 ,0,0,10,2,nan,1,5"});
  const auto read = WSState::Read(dir_.path(), kDeviceForm);
  EXPECT_EQ(read.device(1).shutterConductivity, 0.0f);
  EXPECT_EQ(read.device(1).shutterThickness, 2);
  EXPECT_EQ(read.device(1).shutterVentGap, 5);
}

TEST_F(WSStateFile, AnySpellingIsOneFileAndTheBackupRestoresIt) {
  writeRaw(dir_ / "WSSTATE.DAT", Crlf({kWindow, kSize}));
  // The name is looked up without regard to case, so a folder with WSSTATE.DAT needs no second
  // file in the usual spelling.
  auto c = WSState::Read(dir_.path(), kRoomGeometryForm);
  EXPECT_TRUE(c.found);
  EXPECT_EQ(c.windowType, 3);

  ASSERT_TRUE(WSState::Backup(dir_.path()));
  c.windowType = 9;
  ASSERT_EQ(WSState::Write(dir_.path(), c, kRoomGeometryForm), 0);
  // The backup is named after the file that was found, with a B in front, and the write went into
  // the existing spelling.
  EXPECT_EQ(testenv::namesIn(dir_.path()), (std::vector<std::string>{"BWSSTATE.DAT", "WSSTATE.DAT"}));
  EXPECT_EQ(readRaw(dir_ / "WSSTATE.DAT"), Crlf({"1, 9 , 2 ", kSize}));

  ASSERT_TRUE(WSState::RestoreBackup(dir_.path()));
  EXPECT_EQ(testenv::namesIn(dir_.path()), std::vector<std::string>{"WSSTATE.DAT"});
  EXPECT_EQ(readRaw(dir_ / "WSSTATE.DAT"), Crlf({kWindow, kSize}));
  // The restore used up the backup, so a second one finds nothing and says so.
  EXPECT_FALSE(WSState::RestoreBackup(dir_.path()));

  // A trial that changed nothing leaves the state file as it was.
  const auto inode = [](const std::filesystem::path& file) {
    struct stat s {};
    return ::stat(file.c_str(), &s) == 0 ? s.st_ino : 0;
  };
  ASSERT_TRUE(WSState::Backup(dir_.path()));
  const auto before = inode(dir_ / "WSSTATE.DAT");
  ASSERT_TRUE(WSState::RestoreBackup(dir_.path()));
  EXPECT_EQ(inode(dir_ / "WSSTATE.DAT"), before);
  // Confirms that the file is there, since two failed look-ups would also give equal numbers, and
  // that the backup is gone even when there was nothing to restore.
  EXPECT_EQ(testenv::namesIn(dir_.path()), std::vector<std::string>{"WSSTATE.DAT"});
}

}  // namespace
