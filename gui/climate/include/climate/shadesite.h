// The simple-mode site form ShadeSite ("Plats och Orientering"): the user
// picks a climate site by name from the climate files of the case's climate
// folder, turns the facade with the window on a compass (slider or typed
// angle, the house plan turning inside the compass) and picks a kind of
// ground or types the ground reflectance.
//
// It keeps no file of its own. A site choice goes at once into the case's
// SITE.INP as the site form Site holds it (its latitude, longitude, time
// meridian and dates from the climate file), saved as the site form's OK
// saves; OK saves the facade angle as the rotation of the x-axis
// (rotation = 180 - angle) the same way, and the
// ground reflectance into GENPARS.INP as the general-parameter form's OK
// writes it (GenParsInput). Cancel writes nothing more.
//
// Other forms load it hidden to read what it shows, and unload it again:
//   ShadeSite& s = ShadeSite::Load();
//   s.cbSite->currentText();   // the site name, climate file without extension
//   s.Angle->text();           // facade angle, digits only (south = 180)
//   s.Po_m_1->text();          // ground reflectance %
//   ShadeSite::Unload();
// While it is loaded the site form stays loaded hidden behind it; unloading
// ShadeSite unloads the site form it loaded.
//
// The angle is the compass direction the window facade faces, clockwise
// from north: 180 puts the plan's notch (the facade with the window) towards
// "S", 90 to the east. A rotation in SITE.INP that gives an angle outside
// 0..360 or with decimals is shown as the same direction in whole degrees
// within 0..360.
#pragma once

#include "foundation/loadedform.h"
#include "shading/polygon.h"

#include <QPointF>

#include <array>
#include <string>
#include <vector>

class PictureBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class Site;

class ShadeSite final : public LoadedForm<ShadeSite> {
 public:
  QLabel* Label1 = nullptr;          // orientation heading, text 114
  QLineEdit* Angle = nullptr;        // facade angle, three digits, "°" after it
  QLabel* AngleUnit = nullptr;       // "°"
  QScrollBar* scrAngle = nullptr;    // 0..360, steps 1 and 15
  PictureBox* pboxHouse = nullptr;   // compass and house plan
  QWidget* Shape1 = nullptr;         // the compass circle
  std::array<QLabel*, 5> Label4{};   // (0) "N", (2) east, (3) west, (4) "S"; (1) unused
  QLabel* Label3 = nullptr;          // "Plats", text 117
  QComboBox* cbSite = nullptr;       // climate sites, sorted
  std::array<QLabel*, 2> Label2{};   // (0) latitude, (1) longitude
  QLineEdit* mbLatitud = nullptr;    // read only
  QLineEdit* mbLongitud = nullptr;   // read only
  QPushButton* Satistics = nullptr;  // opens the climate statistics
  QLabel* Po_l_1 = nullptr;          // ground reflectance heading, text 421
  QComboBox* Po_c_1 = nullptr;       // kinds of ground
  QLineEdit* Po_m_1 = nullptr;       // ground reflectance %, three digits
  QLabel* ReflectanceUnit = nullptr; // "%"
  QPushButton* Command1 = nullptr;   // glossary
  QPushButton* FormulärHjälp = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* bCancel = nullptr;

  // Where the plan's centre lies in pboxHouse, in twips.
  static constexpr float kHouseCentreX = 1450;
  static constexpr float kHouseCentreY = 1450;
  // Background of the reflectance box when it can and cannot be typed into.
  static constexpr int kEnabledGrey = 250;
  static constexpr int kDisabledGrey = 238;

  // Captions, ground kinds, the case's ground reflectance, the site.
  void Form_Load();

  // True when the text is not empty and every character is a digit 0..9.
  static bool ValueOk(const QString& text);

  // Event handlers (also driven by code).
  void scrAngle_Change();
  void Angle_LostFocus();
  void cbSite_Click();
  void cbSite_DblClick();
  void Po_c_1_Click();
  void bOK_Click();
  void bCancel_Click();
  void Satistics_Click();
  void Command1_Click();
  void FormulärHjälp_Click();

  // False, after the message (title text 111), when the reflectance is not
  // a whole number 0..100.
  bool CheckReflectance();
  // False, after the message (title text 111, language text 112), when the
  // angle is not a whole number of degrees 0..360.
  bool CheckAngle();
  // The site form's latitude, longitude and rotation into the boxes; while
  // loading also the list of climate sites.
  void LoadSiteData();
  // Clears pboxHouse and draws the plan turned by the angle in Angle.
  void DrawHouse();

  // The corners of the plan last drawn, in twips of pboxHouse.
  const std::vector<QPointF>& HouseOutline() const { return houseOutline_; }
  // The folder of the climate files listed (ends with "/"; empty when the
  // site form names no folder and there is no system climate folder).
  const std::string& ClimateFolder() const { return Climate_Folder; }
  // Ground kind i (1..n): name in the current language and reflectance
  // ("  " for a kind listed without one).
  struct GroundType {
    QString name;
    QString reflectance;
  };
  const std::vector<GroundType>& GroundTypes() const { return Ground_Types; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class LoadedForm<ShadeSite>;
  ShadeSite();
  // The angle typed, as a number.
  double angleValue() const;
  // The message line of a refused reflectance or angle, empty when it is fine.
  QString reflectanceProblem() const;
  QString angleProblem() const;
  // 180 minus the angle, as the site form's rotation text.
  QString rotationText() const;
  // The site form, loaded hidden when it is not (then this form owns it).
  Site& siteFormLoaded();
  // What the site form's OK does with what it holds (SiteInput::Save):
  // SITE.INP written and the form unloaded, or the check's message.
  void saveSite(const Site& site);
  // Unloads the site form this form loaded (when it is still the one).
  void releaseSiteForm();

  std::string Climate_Folder;
  bool Form_Loading = false;
  std::vector<GroundType> Ground_Types;  // index 0 is kind 1
  std::vector<QPointF> House_Corners;
  Polygon polygon_;
  std::vector<QPointF> houseOutline_;
  Site* siteForm_ = nullptr;  // the site form loaded by this form
};
