// The owning pointers that keep a model with parts on the heap copyable:
// DeepCopyPtr copies the part (and copy-assigns into the part it holds, so
// that part keeps its capacity), UncopiedPtr leaves a copy without one.
#include "enginelib/deep_copy_ptr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using enginelib::DeepCopyPtr;
using enginelib::UncopiedPtr;

struct Part {
  std::vector<float> values;
};

struct Model {
  DeepCopyPtr<Part> part;
  UncopiedPtr<Part> large;
};

TEST(DeepCopyPtr, ACopyOwnsItsOwnPartAndAssigningIntoAPartReusesIt) {
  Model a;
  a.part = std::make_unique<Part>(Part{{1.0f, 2.0f, 3.0f}});
  a.large = std::make_unique<Part>(Part{{9.0f}});

  Model b = a;
  ASSERT_TRUE(b.part);
  EXPECT_NE(b.part.get(), a.part.get());
  EXPECT_EQ(b.part->values, a.part->values);
  EXPECT_FALSE(b.large);  // not copied
  b.part->values[0] = 7.0f;
  EXPECT_EQ(a.part->values[0], 1.0f);

  // Assigning into a model that holds a part copies into that part.
  Model c;
  c.part = std::make_unique<Part>(Part{std::vector<float>(100, 0.0f)});
  c.large = std::make_unique<Part>();
  const Part* before = c.part.get();
  const float* storage = c.part->values.data();
  c = a;
  EXPECT_EQ(c.part.get(), before);
  EXPECT_EQ(c.part->values.data(), storage);
  EXPECT_EQ(c.part->values, a.part->values);
  EXPECT_FALSE(c.large);  // what it held is not kept either

  // An empty part empties the target; a target without one gets a new one.
  Model empty;
  c = empty;
  EXPECT_FALSE(c.part);
  c = a;
  ASSERT_TRUE(c.part);
  EXPECT_EQ(c.part->values, a.part->values);
}

TEST(DeepCopyPtr, SwapLendsAPartAndTakesItBack) {
  Model m;
  auto lent = std::make_unique<Part>(Part{{4.0f}});
  const Part* p = lent.get();
  m.large.swap(lent);
  EXPECT_EQ(m.large.get(), p);
  EXPECT_FALSE(lent);
  m.large.swap(lent);
  EXPECT_EQ(lent.get(), p);
  EXPECT_FALSE(m.large);
}

}  // namespace
