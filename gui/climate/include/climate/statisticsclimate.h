// The climate statistics form StatisticsClimate: the site and period of the
// current case (SITE.INP) and its climate file, shown as a monthly table of
// maxima, minima and means of To, Ts, IdH and IN (tab 0) and the hourly
// records of one month at a time, chosen with a scroll bar (tab 1). It
// reads everything once while it loads (climate/climatestats.h) and writes
// nothing; the simple-mode site form opens it from its statistics button.
//
// Without SITE.INP, without its climate file or with no data line in it,
// the grids keep their headings and blank cells and the month scroll bar is
// disabled; so is the scroll bar when the period's last month lies before
// its first (a period across the year end). Hours the climate file does not
// reach stay blank in the hourly table.
#pragma once

#include "climate/climatestats.h"
#include "foundation/loadedform.h"

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;

class StatisticsClimate final : public LoadedForm<StatisticsClimate> {
 public:
  QLabel* LSite = nullptr;
  QLabel* LLat = nullptr;
  QLabel* LLong = nullptr;
  QLineEdit* Tsite = nullptr;
  QLineEdit* TLat = nullptr;
  QLineEdit* TLong = nullptr;
  QTabWidget* TabClimate = nullptr;
  FlexGrid* GTab0 = nullptr;    // monthly statistics, 14 x 11
  QLabel* LMonth = nullptr;
  QScrollBar* HSMonth = nullptr;  // month of the hourly table
  FlexGrid* GTab1 = nullptr;    // hourly records of one month
  QPushButton* cbOk = nullptr;
  QPushButton* cbHelp = nullptr;
  QPushButton* cbOrdlista = nullptr;

  // Captions, the grids' frames, the site file, the climate file and the
  // statistics; the hourly table of the period's first month.
  void Form_Load();
  // Fills the hourly table for the month of the scroll bar's value.
  void HSMonth_Change();
  void cbOk_Click();
  void cbHelp_Click();
  void cbOrdlista_Click();

  const ClimateStats::Statistics& Data() const { return data_; }

 private:
  friend class LoadedForm<StatisticsClimate>;
  StatisticsClimate();
  void frameMonthlyGrid();
  void frameHourlyGrid();
  void showMonthlyValues();
  void fillHours(int month);
  // True when the statistics have records to show.
  bool hasRecords() const;

  ClimateStats::Statistics data_;
};
