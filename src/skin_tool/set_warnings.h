#pragma once
// Warnings and notes for a set that starts without a message box but will
// look or behave other than its maker most likely meant.
#include <vector>

#include "app/startup_files.h"
#include "finding.h"
#include "started_set.h"

namespace skin_tool {

// A near-magenta pixel lies within this distance of magenta in every channel.
// A smoothed edge pixel that is two thirds or more magenta falls inside it over
// any body colour, while greys, metals and the usual device colours are far
// outside (a pure purple body, 160, 0, 160, is 95 away).
inline constexpr int kNearMagentaTolerance = 85;

// The inner part of a fringe: a purplish pixel touching the magenta whose
// neighbour further inside differs from it by at least this much (the mean of
// the channels' differences) and so is not of the same purple body. Purplish
// pixels have red or blue at least this bright.
inline constexpr double kFringeStepDifference = 24.0;
inline constexpr int kPurplishMinChannel = 48;

// A loop's join shows as a seam when the mean difference across it (the mean
// of the three channels' absolute differences, 0 to 255) is at least this
// much and larger than between any two neighbouring columns (rows) inside the
// scene: a join that looks like one of the scene's own edges (a house front
// that starts at the left edge) passes for one.
inline constexpr double kSeamMinDifference = 24.0;

std::vector<Finding> WarningsFor(const StartedSet& set, const app::StartupFiles& files);

}  // namespace skin_tool
