// The glass-type dialog Glass_types: the project's glass library
// Glasstp.INP as the user edits it.
//
// What exists so far is the part other forms drive on a hidden dialog:
// loading it (which re-creates the shared glass table empty, refreshes the
// working copy CSpectralData of the project's SpectralData folder, reloads
// the table from Glasstp.INP and lists the glass names in List1) and
// GlassToFile, which writes the loaded table back. Start-up and the
// window-type form's spectral-data option load the dialog, change the table
// (Wind_Types::SetSpectraType4), call GlassToFile and unload it again.
// The editing controls, checks, OK and Cancel of the shown dialog build on
// this class.
#pragma once

#include "foundation/glazinglibs.h"
#include "foundation/loadedform.h"

class QListWidget;

class Glass_types final : public LoadedForm<Glass_types> {
 public:
  QListWidget* List1 = nullptr;  // glass names in table order (row k at index k - 1)

  // Row of the glass shown, 1-based; 0 when the library is empty.
  int CurrentGlass = 0;

  // Load step: the glass table is emptied (80 x 53), SpectralData is copied
  // onto CSpectralData (a missing SpectralData copies nothing), the table is
  // reloaded from the project's Glasstp.INP and List1 is filled. What the
  // loader could not read is kept in LoadResult().
  void Form_Load();

  // Writes the loaded glass table to <ProjectPath>/Glasstp.INP (replacing
  // it through a temporary file): four lines per glass, the header fields 1
  // to 8 and the three angle blocks, every field followed by a TAB. The
  // number of angles (field 8) of a glass of data type 3 becomes "0", in the
  // table as well. The result tells whether the file was written.
  TORVE2::LibraryResult GlassToFile();

  const TORVE2::LibraryResult& LoadResult() const { return loadResult_; }

 private:
  friend class LoadedForm<Glass_types>;
  Glass_types();
  TORVE2::LibraryResult loadResult_;
};
