// The design summary: the printable report of the working case that both
// calculation forms open (F_Gvalue's and F_Detailed's Report button).
//
// DesignSummary is its first page: the room geometry, the window's place in
// the wall, the site, the walls, the window with the data of a ventilated
// window or double facade, the shading devices and, after a detailed
// calculation, the set points and ventilation of the energy calculation;
// beside them the list of diagrams that can be printed with it. It holds no
// data of its own: SetupForm loads the input forms hidden (Geometry,
// Frame, ShadeSite, OutWall, Surface), copies their captions and texts and
// closes them again unconfirmed; it reads the calculation form that opened
// it and the case's WSSTATE.Dat.
//
// Printing (PrintOut_Click) asks for a printer through the dialog seam (a
// PDF file is always offered) and prints, as one document: page 1 (the
// form itself, with the print date and page label in place of the buttons
// and the diagram list), page 2 of a detailed summary (DesignSummaryPage2,
// the energy results) and the diagram pages (F_ChartTempHisto), two marked
// diagrams to a page in list order. Every page label reads "<text 416>
// k(n)", n the number of pages. A failure says language text 355 titled 354
// and closes the summary; the pages already sent stay printed.
//
// The diagrams are drawn straight from the calculation forms' charts into
// the page's picture boxes; the user's clipboard is left alone.
//
// Layout: every control keeps its described place and size in twips
// (Twips()); value labels size themselves to their text, one line high (195
// twips). The window block's extra rows are placed below each other by
// LayoutWindowRows.
#pragma once

#include "foundation/loadedform.h"

#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class FlexGrid;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;

namespace Charts {
class ChartControl;
}
namespace FormPrint {
class FormPages;
}

namespace ShadeDefs {
// The number of text pages of the summary: 1 from the g-value form, 2 from
// the detailed form (which adds the energy results page); set by the opener.
inline int SummaryPageOffset = 1;
// The number of the window's ventilated gap, 0 when the window is not
// ventilated; written only by DesignSummary::FindInWSSTATE, from the case
// it reads at that moment.
inline int VentilatedFacade = 0;
}  // namespace ShadeDefs

class DesignSummary final : public LoadedForm<DesignSummary> {
 public:
  // ---- Header ---------------------------------------------------------------
  QLabel* CorvaneName = nullptr;
  QLabel* Main_heading = nullptr;
  QLabel* Daten = nullptr;  // date and time of printing, shown on paper only
  QLabel* Sida = nullptr;   // page label, shown on paper only
  QLabel* Ds_l_0 = nullptr;

  // ---- The diagram list and the buttons ----------------------------------------
  QLabel* ExistDiagrams = nullptr;
  FlexGrid* Diagrams = nullptr;  // column 0 the mark "X", column 1 the name
  QPushButton* Ok = nullptr;
  QPushButton* PrintOut = nullptr;

  void Form_Load();

  // ", " and the first ten characters of text 506 in lower case when the
  // case's exterior device is a shutter whose thermal resistance is
  // computed (its kind-2 line's field 13 above 0); else empty.
  QString VentilatedShutter() const;
  // Reads the case's WSSTATE.Dat: the layer of the last device line, the
  // gap flag of the interior fabric (kind 53), and the ventilated window
  // (kind 54) into ShadeDefs::VentilatedFacade and the window rows'
  // values. Every call starts afresh: without the file or a kind-54 line
  // the case has no ventilated window (0) and the rows are empty. Loads
  // the summary hidden when it is not loaded.
  static void FindInWSSTATE();
  // The rows of the diagram list that have a diagram to print: marked, and
  // for the detailed list's row 6 one of the design-day options on, for
  // row 8 an awning with PV modules.
  int GetDiagramsToPrint() const;
  // Fills the page from the forms and the case, builds the diagram list
  // with `diagramRows` rows (2 from the g-value form, 8 from the detailed
  // form) and places the buttons.
  void SetupForm(int diagramRows);
  // What an opener does: sets ShadeDefs::SummaryPageOffset, sets the form
  // up and shows it modally; it is closed afterwards.
  static void Open(int pageOffset, int diagramRows);

  // ---- Events ----------------------------------------------------------------
  void Ok_Click();
  // Marks or unmarks the current row's diagram when the current cell is in
  // column 0.
  void Diagrams_Click();
  void PrintOut_Click();

  // The layer of the last kind-2 line (-1: none) and field 2 of the kind-53
  // line (-1: none) that FindInWSSTATE read.
  int LastDeviceLayer() const { return lastDeviceLayer_; }
  int VentilatedGapFlag() const { return ventilatedGapFlag_; }
  // The lower edge of the window block as LayoutWindowRows left it (twips;
  // 0 until it is set).
  int WindowRowsBottom() const { return windowRowsBottom_; }

  // A label of the page by its design name ("Wi_d_10"); nullptr when none.
  QLabel* Item(const QString& name) const;
  // The place and size of a control in twips, as the layout set it.
  static QRect Twips(const QWidget& control);
  // Sets the place and size of a control in twips (and in pixels).
  static void SetTwips(QWidget& control, const QRect& twips);

  // The page labels of the pages the last print sent, in order (none
  // before one).
  const std::vector<QString>& PrintedPageLabels() const { return printedLabels_; }
  int PrintedPages() const { return static_cast<int>(printedLabels_.size()); }

 private:
  friend class LoadedForm<DesignSummary>;
  DesignSummary();
  struct DiagramRow {
    QString name;
    Charts::ChartControl* chart = nullptr;  // nullptr: nothing to print
    QString heading;
  };
  QLabel* add(const char* name, int left, int top, int width, int height, int style);
  QLabel* value(const char* name, int left, int top, bool right = false, int width = 0);
  void setCaption(const char* name, const QString& caption);
  void setValue(const char* name, const QString& value);
  void readInputForms();
  void fillWindowBlock();
  void fillShadingBlock();
  void fillEnergyBlock();
  void LayoutWindowRows();
  // The on/off rows 6, 8 and 10 as the words of text 338 (1 yes, else no).
  void showOnOffWords();
  void HideEnergyBlock();
  void buildDiagramList(int diagramRows);
  DiagramRow diagramRow(int row) const;
  QString pageLabel(int page, int total) const;
  // Page 1 on the document; false when the printer failed.
  bool PreparePageOne(FormPrint::FormPages& pages, int diagramPages);
  bool PrintEnergyPage(FormPrint::FormPages& pages, int calculationMode, int total);
  bool PrintDiagram(FormPrint::FormPages& pages, const DiagramRow& row, int totalDiagrams, int counter, int total);

  int lastDeviceLayer_ = -1;
  int ventilatedGapFlag_ = -1;
  int windowRowsBottom_ = 0;
  std::vector<QString> printedLabels_;
};

// Page 2 of a detailed summary: the energy results of the calculation.
class DesignSummaryPage2 final : public LoadedForm<DesignSummaryPage2> {
 public:
  QLabel* Hp = nullptr;
  QLabel* HP1 = nullptr;
  QLabel* HP2 = nullptr;
  QLabel* HP3 = nullptr;
  QLabel* Dsp_0 = nullptr;
  QLabel* Dsp_1_1 = nullptr;
  QLabel* Dsp_1_2 = nullptr;
  void Form_Load() {}
  QLabel* Item(const QString& name) const;

 private:
  friend class LoadedForm<DesignSummaryPage2>;
  DesignSummaryPage2();
};

// A diagram page of the summary: two diagrams, each under its heading.
class F_ChartTempHisto final : public LoadedForm<F_ChartTempHisto> {
 public:
  QLabel* CorvaneName = nullptr;
  QLabel* MAin_heading = nullptr;
  QLabel* Daten = nullptr;
  QLabel* Sida = nullptr;
  QLabel* HeadingForDiagram = nullptr;
  QLabel* P_ChartTempHisto = nullptr;  // the picture of the first diagram
  QLabel* Headd2 = nullptr;
  QLabel* Pic2 = nullptr;              // the picture of the second diagram
  void Form_Load() {}

 private:
  friend class LoadedForm<F_ChartTempHisto>;
  F_ChartTempHisto();
};
