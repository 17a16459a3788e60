// The glazing tables of a run.
#include "enginelib/glazing_tables.h"

namespace enginelib {

std::unique_ptr<GlazingTables> make_glazing_tables() { return std::make_unique<GlazingTables>(); }

}  // namespace enginelib
