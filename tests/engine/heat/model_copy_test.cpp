// A VAK model prepared once and copied into a working one (as the fuzz
// targets of VAK's files do): the copy owns its shading geometry and blind
// tables, holds no glazing tables (they are lent), and copying into a
// working model keeps the parts that model holds.
#include "vak/model.h"

#include <gtest/gtest.h>

namespace {

TEST(VakModel, ACopyOwnsItsPartsAndIsLentTheGlazingTables) {
  vak::Model prepared;
  prepared.nv = 2;
  prepared.sides.assign(5, vak::Side{});
  prepared.sides[3].volume = 2;
  prepared.shading->side_count = 4;
  prepared.blinds->slots[0].blind_diffuse[0] = 0.05f;
  ASSERT_TRUE(prepared.tables);

  vak::Model work;
  const enginelib::ShadingGeometry* geometry = work.shading.get();
  work = prepared;
  EXPECT_FALSE(work.tables);
  EXPECT_EQ(work.shading.get(), geometry);  // copied into, not made anew
  EXPECT_EQ(work.shading->side_count, 4);
  EXPECT_EQ(work.blinds->slots[0].blind_diffuse[0], 0.05f);
  EXPECT_EQ(work.sides[3].volume, 2);

  work.shading->side_count = 9;
  work.blinds->slots[0].blind_diffuse[0] = 0.1f;
  work.sides[3].volume = 1;
  EXPECT_EQ(prepared.shading->side_count, 4);
  EXPECT_EQ(prepared.blinds->slots[0].blind_diffuse[0], 0.05f);
  EXPECT_EQ(prepared.sides[3].volume, 2);

  // Lent tables go back to their owner.
  std::unique_ptr<enginelib::GlazingTables> lent = enginelib::make_glazing_tables();
  const enginelib::GlazingTables* tables = lent.get();
  work.tables.swap(lent);
  EXPECT_EQ(work.tables.get(), tables);
  work.tables.swap(lent);
  EXPECT_EQ(lent.get(), tables);
}

}  // namespace
