// Fixture of the simple-mode site, statistics and HVAC form tests: the case
// folder of CaseFormTest, a climate folder with three climate files, a
// program-text file with ground kinds and a language table holding the
// forms' texts (the same words in both columns).
#pragma once

#include "../run/caseform_fixture.h"

#include "climate/hvac.h"
#include "climate/hvacdialogs.h"
#include "climate/shadesite.h"
#include "climate/site.h"
#include "climate/statisticsclimate.h"
#include "foundation/language.h"
#include "language_table.h"
#include "platform/cp1252_qt.h"
#include "run/genpars.h"

#include <QLocale>

#include <map>

// Sets up a small program environment in the temporary folder and points the program's global
// state at it, so that forms can be loaded against known files. SetUp lets the base class prepare
// the case folder, saves the globals it is about to change, then writes the climate, site,
// parameter and text files and loads the language table. TearDown unloads the forms first and puts
// the globals back last. Tests may call writeClimate and writeSite again to replace a file before
// loading a form, and siteLine to see what a form wrote.
class ClimateFormTest : public CaseFormTest {
 protected:
  void SetUp() override {
    CaseFormTest::SetUp();
    savedLanguage_ = TORVE1::LanguageIndex;
    savedProgramFolder_ = Shade::ProgramFolder();
    savedSystemPath_ = TORVE1::SystemPath;
    TORVE1::LanguageIndex = 2;
    TORVE1::SystemPath = tmp.path().string();
    // The C locale fixes the decimal point, whatever the machine's own settings are.
    QLocale::setDefault(QLocale::c());
    climateFolder = tmp / "Climate";
    std::filesystem::create_directories(climateFolder);
    std::filesystem::create_directories(TORVE1::LibraryPath);
    // The two climate files differ in the case of their extension, while Gamma.txt has valid
    // contents and only the wrong extension.
    writeClimate("Alpha.CLI", "59.35", "18.07", "15", "2021.03.15", "2021.05.31");
    writeClimate("beta.cli", "5.5", "-3.25", "0", "2021.01.01", "2021.12.31");
    writeClimate("Gamma.txt", "1", "1", "1", "2021.01.01", "2021.12.31");  // not a climate file
    // The name is spelled Alpha.cli although the file is Alpha.CLI, so the two match only when
    // case is ignored.
    writeSite("Alpha.cli", "-20");
    testenv::writeRaw(caseFile("GENPARS.INP"), "Y\r\n35\r\n1.87\r\n15.0\r\n-1\r\n20\r\nY\r\n");
    // The names hold single-byte characters written as hex escapes. An escape takes in every hex
    // digit after it, so a letter from a to f must not follow directly.
    testenv::writeRaw(std::filesystem::path(TORVE1::LibraryPath) / "ProgramText.Dat",
                      "1001, 1,Supplier,Street,Phone,Mail,https://example.org/\r\n"
                      "1100,3,ground kinds\r\n"
                      "1101,Anv\xE4ndardefinierad,User defined,20\r\n"
                      "1102,Sn\xF6,Snow,80\r\n"
                      "1103,Vatten,Water,-\r\n");
    std::map<int, std::string> texts = {
        {13, "&Help"},     {21, "Site and orientation"}, {42, "&Cancel"},  {111, "Input check"},
        {114, "Orientation of the facade"}, {115, "W"},  {116, "E"},       {117, "Site"},
        {118, "Latitude"}, {119, "Longitude"},           {161, "must be a number"},
        {198, "Month"},    {228, "Day"},                 {246, "&OK"},     {247, "Glossary"},
        {272, "Hour"},     {290, "Choose the site"},     {392, "Monthly"}, {393, "Hourly"},
        {395, "Maximum"},  {396, "Minimum"},             {397, "Mean"},    {398, "Statistics"},
        {399, "Of The Climate Data"},                    {421, "Ground reflectance (%)"}};
    std::filesystem::create_directories(tmp / "program");
    testenv::writeRaw(tmp / "program" / "Language.dat", testenv::LanguageTableBytes(texts));
    Shade::SetProgramFolder(tmp / "program");
    // The loader gets only the language index, so the table must be written and the program folder
    // set before this call.
    ASSERT_TRUE(Shade::LoadLanguageFile(TORVE1::LanguageIndex));
  }
  void TearDown() override {
    // The list needs functions of one and the same type. A further form used with this fixture
    // belongs here too, or its instance could outlive the test.
    for (auto unload : {&ShadeSite::Unload, &StatisticsClimate::Unload, &Site::Unload, &GenPars::Unload,
                        &HVAC_Grid1_Input::Unload, &HVAC_Daily_Add::Unload, &HVAC_Schedule_Add::Unload,
                        &HVAC_Schedule_Copy::Unload, &ChooseF_ILD::Unload, &HVAC::Unload})
      unload();
    CaseFormTest::TearDown();
    Shade::SetProgramFolder(savedProgramFolder_);
    // A saved index of 0 or less names no table, so table 1 is loaded instead; LanguageIndex
    // itself still gets the saved value back.
    Shade::LoadLanguageFile(savedLanguage_ > 0 ? savedLanguage_ : 1);
    TORVE1::LanguageIndex = savedLanguage_;
    TORVE1::SystemPath = savedSystemPath_;
  }

  // A climate file with its header entries and two days of hourly records
  // from the first day: To rises by 0.5 an hour from -5.
  void writeClimate(const std::string& name, const std::string& latitude, const std::string& longitude,
                    const std::string& meridian, const std::string& first, const std::string& last) {
    std::string text = "C Climate data file\r\nC Latitude: " + latitude + " (north)\r\nC Longitude: " + longitude +
                       "\r\nC Time meridian: " + meridian + "\r\nC 1:st day: " + first + "\r\nC last day: " + last +
                       "\r\n";
    for (int k = 0; k < 48; ++k) {
      char line[80];
      // The hour runs 1 to 24 twice, and the date columns stay at 2021 1 1 whatever the header
      // says. To ends at -5 + 0.5 * 47 = 18.5. A record takes 55 characters, well within the
      // buffer.
      std::snprintf(line, sizeof line, "2021  1  1%3d %7.1f %7.1f %7.1f %7.1f %7.1f\r\n", k % 24 + 1, -5 + 0.5 * k,
                    50.0, k % 24 > 8 ? 100.0 : 0.0, 0.0, -15 + 0.5 * k);
      text += line;
    }
    testenv::writeRaw(climateFolder / name, text);
  }
  // SITE.INP naming a file of the climate folder (as spelled) and a rotation.
  void writeSite(const std::string& climateName, const std::string& rotation) {
    testenv::writeRaw(caseFile("SITE.INP"), "59.35\r\n18.07\r\n15\r\n" + rotation + "\r\n" +
                                                (climateFolder / climateName).string() +
                                                "\r\n2021\r\n03\r\n15\r\n2021\r\n05\r\n31\r\n0\r\n0\r\n-1000\r\n");
  }
  // n counts from 1. A line beyond the end, or n = 0, makes at() throw instead of reading outside
  // the list.
  std::string siteLine(int n) const { return testenv::readLines(caseFile("SITE.INP")).at(static_cast<std::size_t>(n - 1)); }

  std::filesystem::path climateFolder;

 private:
  int savedLanguage_ = 0;
  std::filesystem::path savedProgramFolder_;
  std::string savedSystemPath_;
};
