#pragma once
// Warnings and notes for a set that starts without a message box but will
// look or behave other than its maker most likely meant.
#include <vector>

#include "app/startup_files.h"
#include "finding.h"
#include "fringe.h"
#include "started_set.h"

namespace skin_tool {

// A loop's join shows as a seam when the mean difference across it (the mean
// of the three channels' absolute differences, 0 to 255) is at least this
// much and larger than between any two neighbouring columns (rows) inside the
// scene: a join that looks like one of the scene's own edges (a house front
// that starts at the left edge) passes for one.
inline constexpr double kSeamMinDifference = 24.0;

std::vector<Finding> WarningsFor(const StartedSet& set, const app::StartupFiles& files);

}  // namespace skin_tool
