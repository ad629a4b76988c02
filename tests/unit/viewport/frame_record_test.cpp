// What a tick does about its frame, and when a frame's scene copies leave
// nothing of the frames before it.
#include <gtest/gtest.h>

#include "viewport/compose_scene.h"
#include "viewport/frame_record.h"

namespace {

using viewport::FrameAction;
using viewport::FrameInputs;
using viewport::FrameRecord;

TEST(FrameRecord, DecidesFromWhatChangedAndWhetherTheWindowIsSeen) {
  const FrameInputs a{1, 2, 3, 4, 10, 20};
  FrameInputs moved = a;
  moved.spriteX += 2;
  FrameInputs drawnOn = a;
  // Scene and sprite stay where they were; a new screen stamp alone must be enough to make the
  // frame again.
  drawnOn.screenStamp += 1;

  FrameRecord record;
  EXPECT_EQ(record.Decide(a, true, true), FrameAction::Make);  // nothing on screen yet
  record.Shown(a);
  EXPECT_EQ(record.Decide(a, true, true), FrameAction::Keep);
  EXPECT_EQ(record.Decide(moved, true, true), FrameAction::Make);
  EXPECT_EQ(record.Decide(drawnOn, true, true), FrameAction::Make);
  EXPECT_EQ(record.Decide(a, false, true), FrameAction::Keep);
  // With the second argument false, a changed frame is owed when the third is true and composed
  // when it is false. Unchanged inputs, as in the check before, are kept.
  EXPECT_EQ(record.Decide(moved, false, true), FrameAction::Owe);
  EXPECT_EQ(record.Decide(moved, false, false), FrameAction::Compose);

  record.Owed(moved, false, moved);
  // The same inputs are not owed twice: once recorded, the debt stands until the window is seen.
  EXPECT_EQ(record.Decide(moved, false, true), FrameAction::Keep);
  // Seen again, an owed frame is made even though nothing moved since.
  EXPECT_EQ(record.Decide(moved, true, true), FrameAction::Make);
  // ASSERT stops the test here, because the next check dereferences the optional.
  ASSERT_TRUE(record.Owing().has_value());
  EXPECT_EQ(record.Owing()->inputs, moved);

  // A tick that fails after Forget leaves the next one to make its frame.
  record.Forget();
  EXPECT_FALSE(record.Owing().has_value());
  EXPECT_EQ(record.Decide(moved, true, true), FrameAction::Make);
}

struct CoverCase {
  const char* name;
  int sceneWidth, sceneHeight;
  viewport::ScrollMode mode;
  int sceneX, sceneY;
  bool covers;
};

class CoversView : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CoversView, OnlyWhenTheCopiesWriteEveryPixel) {
  const CoverCase& c = GetParam();
  // The view is 20 by 16 in all cases, so a row's scene size and origin alone decide whether
  // pixels are left over.
  const viewport::ScenePlan plan =
      viewport::PlanScene({c.sceneWidth, c.sceneHeight}, 20, 16, {20, 16}, c.mode, c.sceneX, c.sceneY);
  EXPECT_EQ(viewport::CoversView(plan, {20, 16}), c.covers);
}

using viewport::ScrollMode;
// In LoopNarrowSceneGap a 14 pixel scene at 10 has 4 columns left and the join adds 14 more, 18 of
// the 20 needed. From origin 0 the same scene gives 14 and 14, which is enough. LoopJoined takes
// 10 columns before the join and 10 after it. PageInside has 63 - 42 = 21 columns left for a view
// of 20. A negative origin leaves the first columns unwritten however large the scene is.
INSTANTIATE_TEST_SUITE_P(
    Plans, CoversView,
    ::testing::Values(CoverCase{"FixedLargeScene", 60, 40, ScrollMode::Fixed, 0, 0, true},
                      CoverCase{"FixedNarrowScene", 12, 40, ScrollMode::Fixed, 0, 0, false},
                      CoverCase{"FixedLowScene", 60, 10, ScrollMode::Fixed, 0, 0, false},
                      CoverCase{"PageInside", 63, 16, ScrollMode::Pages, 42, 0, true},
                      CoverCase{"LoopJoined", 60, 16, ScrollMode::HorizontalLoop, 50, 0, true},
                      CoverCase{"LoopNarrowSceneGap", 14, 16, ScrollMode::HorizontalLoop, 10, 0, false},
                      CoverCase{"LoopNarrowSceneWhole", 14, 16, ScrollMode::HorizontalLoop, 0, 0, true},
                      CoverCase{"VerticalLoopJoined", 20, 30, ScrollMode::VerticalLoop, 0, 25, true},
                      CoverCase{"SteeredInside", 60, 40, ScrollMode::Steered, 10, 10, true},
                      CoverCase{"SteeredBothJoins", 25, 20, ScrollMode::Steered, 10, 10, false},
                      CoverCase{"NegativeOrigin", 60, 40, ScrollMode::Fixed, -3, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
