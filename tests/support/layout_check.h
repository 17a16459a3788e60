// The check every screenshot test runs on its form: what a person sees.
//
// On the form as it stands (its layout brought up to date first), for every
// widget visible in it:
//  - the caption of each label, push button, check box, option button and
//    tab fits its widget: the text's width and height in the widget's font
//    lie within the widget's contents rect (the part the style leaves for
//    the text), give or take a pixel or two of tolerance;
//  - on a shown form, every entry of a drop-down list fits the list as it
//    drops down;
//  - no two visible sibling widgets overlap;
//  - every widget lies inside its parent, and so inside its form;
//  - no push button or tab shows an empty caption (unless it shows a
//    picture instead); check boxes and option buttons may leave theirs to
//    a label beside them, as the old forms do.
// Widgets inside a scrolling viewport are not held to the viewport's edges.
// A widget that is elided or scrolls on purpose is named in `exempt` with
// the reason; an exemption that names no widget of the form is itself a
// problem, so that exemptions do not outlive the widget they excuse.
#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace corvane::test {

struct LayoutExemption {
  QString objectName;  // the widget's object name
  QString reason;      // why it may be cut, overlap or stick out
};

// One line per problem, naming the widget by its object name and class.
std::vector<std::string> LayoutProblems(QWidget& form, const std::vector<LayoutExemption>& exempt = {});

// Runs LayoutProblems and reports each problem as a test failure, naming
// the form `what` (e.g. the picture's file name).
void ExpectSoundLayout(QWidget& form, const std::string& what, const std::vector<LayoutExemption>& exempt = {});

}  // namespace corvane::test
