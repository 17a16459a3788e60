// The loaded-form pattern of the front end's dialogs and forms.
//
// Loaded forms. A form is one instance reachable by its class name, as the
// old default form instances were:
//
//   auto& f = OpenProject::Load();  // loads it hidden (its Form_Load runs) unless loaded
//   f.ProjectList->item(0)->setSelected(true);
//   f.Command1_Click();             // what the OK button does; the form unloads itself
//   OpenProject::IsLoaded();        // false again
//
// Unload() ends a modal show, forgets the instance and deletes it later, so a
// handler may unload its own form. ShowDialog() is how the main window shows
// a dialog to the user: it loads the form (a caller may Load() it first and
// preset controls), places it (TORVE1::PlaceForm: over the window it opens
// from, wholly on the screen), runs the form's Form_Shown() when it
// has one (what only a person needs to be told, such as lines of a list file
// that the form passes over), shows it modally through the dialog seam and
// unloads it afterwards if it is still loaded.
// Closing a form with Esc or the title bar runs its Cancel (reject()).
//
// Shown to a person or driven by code. ShownToUser() is true once the form
// has been shown (ShowDialog, or any show event); a form that code drives
// hidden is not. Checks that protect the user's work from the user (the
// reserved cases, the base project) apply to forms shown to a person; the
// code paths of start-up and the calculations (which copy onto the working
// case and the run cases themselves) go through. Names that would leave
// their folder are refused on both paths.
//
#pragma once

#include "foundation/dialogs.h"
#include "foundation/helpers.h"

#include <QDialog>
#include <QShowEvent>

#include <utility>

// ---- Loaded forms -----------------------------------------------------------

// Base of a form used through one loaded instance. Form derives from
// LoadedForm<Form>, has a private default constructor that builds its
// controls (befriend LoadedForm<Form>) and a public Form_Load(). Forms that
// share a common form class (the shading-device forms) name it as Base; it
// must derive from QDialog.
template <class Form, class Base = QDialog>
class LoadedForm : public Base {
 public:
  // The loaded instance, loading it hidden first when needed.
  static Form& Load() {
    if (!instance_) {
      instance_ = new Form();
      instance_->Form_Load();
    }
    return *instance_;
  }
  // The loaded instance or nullptr.
  static Form* Loaded() { return instance_; }
  static bool IsLoaded() { return instance_ != nullptr; }
  // Ends a modal show, forgets the instance and deletes it when control
  // returns to the event loop. Nothing when the form is not loaded.
  static void Unload() {
    Form* form = instance_;
    if (!form) return;
    instance_ = nullptr;
    form->Base::done(QDialog::Rejected);
    form->deleteLater();
  }
  // Loads, places and shows the form modally; unloads it afterwards.
  static void ShowDialog() {
    Form& form = Load();
    form.shownToUser_ = true;
    TORVE1::PlaceForm(form);
    if constexpr (requires(Form& f) { f.Form_Shown(); }) form.Form_Shown();
    Dialogs::ShowModal(form);
    if (instance_ == &form) Unload();
  }

  // True once the form has been shown to a person.
  bool ShownToUser() const { return shownToUser_; }

  // Esc and the title bar's close run Unload (the forms' Cancel).
  void reject() override { Unload(); }

 protected:
  // Arguments go to Base (none for QDialog).
  template <class... Args>
  explicit LoadedForm(Args&&... args) : Base(std::forward<Args>(args)...) {}
  void showEvent(QShowEvent* event) override {
    shownToUser_ = true;
    Base::showEvent(event);
  }

 private:
  inline static Form* instance_ = nullptr;
  bool shownToUser_ = false;
};
