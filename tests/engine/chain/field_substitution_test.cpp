// The hostile numbers of field_substitution.h, field by field, in the case
// files whose every field is checked where it is read.
#include "field_substitution.h"

namespace {

using chaintest::FieldSubstitution;
using chaintest::kVuna;

// DAT3.DAT: the title, the building's rotation, the site's latitude,
// longitude and time meridian, and the period's two dates.
TEST_F(FieldSubstitution, EveryNumberOfTheSiteAndPeriodFile) {
  Sweep(kVuna, "DAT3.DAT",
        {{2, 0, "-1", "a rotation of -1 degree"},
         {3, 0, "-1", "a latitude of -1 degree"},
         {3, 1, "-1", "a longitude of -1 degree"},
         {3, 2, "-1", "a time meridian of -1 degree"}});
}

}  // namespace
