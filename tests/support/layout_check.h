// The check every screenshot test runs on its form: what a person sees.
//
// On the form as it stands (its layout brought up to date first), for every
// widget visible in it:
//  - the caption of each label, push button, check box, option button and
//    tab fits its widget: the text's width and height in the widget's font
//    lie within the widget's contents rect (the part the style leaves for
//    the text), give or take a pixel or two of tolerance;
//  - every entry of a drop-down list fits the list as it drops down, and
//    the closed box's text fits the box;
//  - no two visible sibling widgets overlap;
//  - every widget lies inside its parent, and so inside its form;
//  - no push button or tab shows an empty caption (unless it shows a
//    picture instead); check boxes and option buttons may leave theirs to
//    a label beside them, as the old forms do.
// Every page of every tab widget is looked at in turn (and the tab widgets on
// it), so tabs and controls on pages not shown are checked as well; the form
// is left on the pages it showed. A form the test has not shown is shown
// for the check and hidden again. A group box's title fits the box. A check box or
// option button without a caption needs a label that names it: its buddy,
// or a label as the nearest widget at its left or right on its row.
// Widgets inside a scrolling viewport are not held to the viewport's edges.
// A widget that is elided or scrolls on purpose is named in `exempt` with
// the reason; an exemption that names no widget of the form is itself a
// problem, so that exemptions do not outlive the widget they excuse.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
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

// The front end's forms in both its languages: for Swedish
// (TORVE1::LanguageIndex 1) and then English (2) the language table is
// loaded as the program loads it when the user changes the language (the
// delivered table of the build folder, or the test's own when the build has
// none), the
// form is opened anew with `open` (forms take their captions when they
// open), shown, checked as ExpectSoundLayout does and closed with `close`.
// When `what` names a picture ("x.png"), the form is saved in the build
// folder as "x.sv.png" and "x.en.png". A form the test has open is closed
// first. The language in force before
// is restored afterwards.
void ExpectSoundLayoutInBothLanguages(const std::function<QWidget&()>& open, const std::function<void()>& close,
                                      const std::string& what, const std::vector<LayoutExemption>& exempt = {});

// The same for a form opened with Form::Load() and closed with Form::Unload().
template <class Form>
void ExpectSoundLayoutInBothLanguages(const std::string& what, const std::vector<LayoutExemption>& exempt = {}) {
  ExpectSoundLayoutInBothLanguages([]() -> QWidget& { return Form::Load(); }, [] { Form::Unload(); }, what, exempt);
}

}  // namespace corvane::test
