#include "model/glasstypes.h"

#include "foundation/casestore.h"
#include "foundation/formwidgets.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/paths.h"
#include "platform/vbnum.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

using namespace FormWidgets;

Glass_types::Glass_types() {
  setUpFrame(*this, "Glass_types", QStringLiteral("Glastyper"));
  List1 = makeList(*this, "List1");
  auto* layout = new QVBoxLayout;
  layout->addWidget(List1);
  finishLayout(*this, layout);
}

void Glass_types::Form_Load() {
  using namespace TORVE2;
  GlassTable.clear();
  GlassCount = 0;

  // The working copy of the spectral files, restored by Cancel.
  const std::filesystem::path project(TORVE1::ProjectPath);
  if (const auto spectral = platform::resolve(project / "SpectralData")) {
    std::error_code error;
    if (std::filesystem::is_directory(*spectral, error))
      TORVE1::CopyFolder(spectral->string(), platform::resolveForWrite(project / "CSpectralData").string());
  }

  CurrentGlass = 0;
  loadResult_ = ReadGlassTypes();
  List1->clear();
  for (int row = 1; row <= GlassCount; ++row) List1->addItem(platform::fromCp1252(GlassTable.at(row, 1)));
  if (GlassCount > 0) {
    List1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    CurrentGlass = 1;
  }
}

TORVE2::LibraryResult Glass_types::GlassToFile() {
  using namespace TORVE2;
  const int count = GlassCount > kMaxGlassTypes ? kMaxGlassTypes : GlassCount;
  for (int row = 1; row <= count; ++row)
    if (vb::Val(GlassTable.at(row, 4)) == 3.0) GlassTable.at(row, 8).assign(1, '0');
  return WriteGlassTypes();
}
