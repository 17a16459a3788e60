// The automatic slat-angle control of the venetian blind forms (the facade
// blind and the venetian blinds between the panes and inside), held once:
//
//   controls   the options Option1(0) on and Option1(1) off, the offset
//              angle SOA with its label T_SOA (shown while the control is
//              on), the largest and smallest slat angles MSA and MISA with
//              T_MSA and T_MISA (kept, never shown);
//   file       the case's Blind_Control.dat record of a venetian blind
//              (kind 3) in the form's position: read at the opening (none:
//              off, with 0, 90 and -90), written by Apply, dropped by Remove.
//
// A form derives from it beside its device-form class, creates the controls
// in its own frame and lays them out as its design places them.
#pragma once

#include <QString>

#include <array>
#include <initializer_list>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class SlatAngleControl {
 public:
  std::array<QRadioButton*, 2> Option1{};  // 0 on, 1 off
  QLabel* T_SOA = nullptr;
  QLineEdit* SOA = nullptr;   // offset angle, degrees
  QLabel* T_MSA = nullptr;
  QLineEdit* MSA = nullptr;   // largest slat angle
  QLabel* T_MISA = nullptr;
  QLineEdit* MISA = nullptr;  // smallest slat angle

  // The options: on shows SOA with its label, off hides it; MSA and MISA
  // stay hidden.
  void Option1_Click(int index);
  bool SlatControlOn() const;

 protected:
  struct Captions {
    QString on, off, offset, largest, smallest;
  };
  // Creates the controls in `frame` with the design's captions; an option
  // turned on runs Option1_Click.
  void buildSlatControl(QGroupBox* frame, const Captions& captions, int boxWidth);
  // The captions in the current language: the frame text 617, the options
  // from texts 447 and 446, the labels texts 618 to 620.
  void setSlatControlCaptions(QGroupBox* frame);
  // The record of the position into the boxes and the options.
  void readSlatControl(int position);
  // Apply. On: the record of the position with the boxes' angles, and the
  // records of the positions in `dropsWhenOn` go (this blind is the case's
  // one controlled blind). Off: the records of the position and of
  // `dropsWhenOff` go.
  void writeSlatControl(int position, std::initializer_list<int> dropsWhenOn, std::initializer_list<int> dropsWhenOff);
  // Remove: the record of the position goes.
  void removeSlatControl(int position);
};
