/*
 * Lets the user open the schedule editor and choose the folder that holds the library of
 * schedules. The main window sets up the library folders when it loads; its menu then leads to the
 * folder dialog or the editor. In the folder dialog the chosen path lives in a label until OK,
 * which normally puts it in the shared folder variable, saves it as a setting and then has the
 * default library copied. Both windows build their controls in the constructor and set their texts
 * on loading.
 */
#include "climate/schedulelib.h"

#include "climate/controls.h"
#include "foundation/dialogs.h"
#include "foundation/formwidgets.h"
#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/registry.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {

// The text is left empty for Form_Load to fill in. The style hint lets Qt pick another serif face
// where no family has the name "serif".
QLabel* heading(QDialog& form, const char* name, double points) {
  QLabel* label = makeLabel(form, name, QString());
  QFont font(QStringLiteral("serif"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(points);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// ---- SchedulesFiles -----------------------------------------------------------

SchedulesFiles::SchedulesFiles() {
  setUpFrame(*this, "SchedulesFiles", QStringLiteral(" "));
  Label2 = makeLabel(*this, "Label2", QStringLiteral("Select a path for the library of schedules"));
  Drive1 = new QComboBox(this);
  Drive1->setObjectName(QStringLiteral("Drive1"));
  // A hidden widget takes no room in a Qt layout, so the row for Drive1 below leaves no gap.
  Drive1->setVisible(false);
  Dir1 = makeButton(*this, "Dir1", QStringLiteral("..."));
  Label1 = makeLabel(*this, "Label1", QStringLiteral(" "));
  Label1->setFrameShape(QFrame::StyledPanel);
  Label1->setMinimumWidth(360);
  Ok = makeButton(*this, "Ok", QStringLiteral("Ok"));
  CAncel = makeButton(*this, "CAncel", QStringLiteral("Cancel"));
  Command1 = makeButton(*this, "Command1", QStringLiteral("Help"));

  auto* folder = new QHBoxLayout;
  folder->addWidget(Label1, 1);
  folder->addWidget(Dir1);
  auto* layout = new QVBoxLayout;
  layout->addWidget(Label2);
  layout->addWidget(Drive1);
  layout->addLayout(folder);
  layout->addLayout(buttonRow(Ok, CAncel, Command1));
  finishLayout(*this, layout);

  connect(Dir1, &QPushButton::clicked, this, [this] { Dir1_Click(); });
  connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
  connect(CAncel, &QPushButton::clicked, this, [this] { CAncel_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void SchedulesFiles::Form_Load() {
  Dialogs::SetTitle(*this, Shade::LookupText(581));
  Label2->setText(Shade::LookupText(578));
  CAncel->setText(Shade::LookupText(42));
  Command1->setText(Shade::LookupText(13));
}

// The picker opens at the folder shown, or at SchedulesAll while the label holds just a blank. An
// empty answer means that no folder was chosen, and the label keeps its text.
void SchedulesFiles::Dir1_Click() {
  const QString start = TORVE1::TrimBlanks(Label1->text()).isEmpty()
                            ? QString::fromStdString(TORVE1::SchedulesAll)
                            : TORVE1::TrimBlanks(Label1->text());
  const QString chosen = Dialogs::seam().folderName(Label2->text(), start);
  if (!chosen.isEmpty()) Label1->setText(chosen);
}

void SchedulesFiles::Ok_Click() {
  const std::string folder = TORVE1::Trim(Label1->text().toStdString());
  // The label starts as a single blank, so OK without a choice ends here with a message and the
  // dialog stays open.
  if (folder.empty()) {
    Dialogs::MsgBox(Shade::LookupText(591), Dialogs::vbExclamation, Shade::LookupText(581));
    return;
  }
  // The stand-alone schedule program keeps its folders as they are.
  if (QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() != QStringLiteral("Schedule")) {
    // The variable changes before the setting is saved: if saving fails, the message appears but
    // this run still uses the new folder.
    TORVE1::SchedulesAll = folder;
    std::string error;
    if (!platform::SaveSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_All", folder, &error))
      Dialogs::MsgBox(QStringLiteral("The library folder could not be saved in the settings:\r") +
                          QString::fromStdString(error),
                      Dialogs::vbExclamation, Shade::LookupText(581));
    TORVE1::SchedulesSelected =
        TORVE1::Trim(platform::GetSetting(TORVE1::SchedulesApp, TORVE1::SchedulesSection, "Schedules_Selected"));
  }
  // Both folder variables must be up to date by now. In the program named "Schedule" the branch
  // above is passed over, and the copy works with the folders already in force.
  Controls::CopyDefaultLibrary(TORVE1::SchedulesAll, TORVE1::SchedulesSelected);
  Unload();
}

void SchedulesFiles::CAncel_Click() { Unload(); }

void SchedulesFiles::Command1_Click() {
  modHTMLHelp::ShowHelpTopic(TORVE1::LanguageIndex, QStringLiteral("msgWindow"), 12180);
}

// ---- ScheduleLib --------------------------------------------------------------

ScheduleLib::ScheduleLib() {
  setUpFrame(*this, "ScheduleLib", QStringLiteral("Schedules"));
  MenuBar = new QMenuBar(this);
  MenuBar->setObjectName(QStringLiteral("MenuBar"));
  ControlFile = MenuBar->addMenu(QStringLiteral("Path"));
  ControlFile->setObjectName(QStringLiteral("ControlFile"));
  ControlLibrary = ControlFile->addAction(QStringLiteral("Library"));
  ControlLibrary->setObjectName(QStringLiteral("ControlLibrary"));
  // An action added straight to the menu bar has no menu below it and fires on the click itself.
  Library = MenuBar->addAction(QStringLiteral("Library"));
  Library->setObjectName(QStringLiteral("Library"));
  Help = MenuBar->addAction(QStringLiteral("Help"));
  Help->setObjectName(QStringLiteral("Help"));
  Label1 = heading(*this, "Label1", 14.25);
  Label3 = heading(*this, "Label3", 9.75);
  Label2 = heading(*this, "Label2", 14.25);
  Command2 = makeButton(*this, "Command2", QStringLiteral("OK"));

  auto* button = new QHBoxLayout;
  button->addStretch();
  button->addWidget(Command2);
  button->addStretch();
  auto* layout = new QVBoxLayout;
  // The layout keeps its menu bar above all rows, so the bar is not added as a widget like the
  // others.
  layout->setMenuBar(MenuBar);
  layout->addSpacing(12);
  layout->addWidget(Label1);
  layout->addWidget(Label3);
  layout->addWidget(Label2);
  layout->addSpacing(12);
  layout->addLayout(button);
  finishLayout(*this, layout);

  connect(ControlLibrary, &QAction::triggered, this, [this] { ControlLibrary_Click(); });
  connect(Library, &QAction::triggered, this, [this] { Library_Click(); });
  connect(Help, &QAction::triggered, this, [this] { Help_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void ScheduleLib::Form_Load() {
  Dialogs::SetTitle(*this, QStringLiteral("Schedules and control"));
  Label1->setText(QStringLiteral("Management"));
  Label3->setText(QStringLiteral("of"));
  Label2->setText(QStringLiteral("Schedules and control of sunshades"));
  bool ok = false;
  // Done on loading, so that the folders are set up before a menu item can open the editor or the
  // path dialog.
  Controls::InitLibraryFolders(ok);
}

void ScheduleLib::ControlLibrary_Click() { SchedulesFiles::ShowDialog(); }

void ScheduleLib::Library_Click() { Controls::OpenScheduleEditor(); }

void ScheduleLib::Help_Click() { Dialogs::MsgBox(QStringLiteral("Hjälptext skall läggas in"), Dialogs::vbOKOnly); }

void ScheduleLib::Command2_Click() { Unload(); }
