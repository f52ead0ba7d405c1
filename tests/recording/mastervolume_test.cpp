// The in-memory master volume that stands in for the server in window tests.
#include "recording/mastervolume.h"

#include <gtest/gtest.h>

#include <vector>

using morse::MemoryMasterVolume;

TEST(MemoryMasterVolume, ReportsChangesAndCountsWrites) {
    MemoryMasterVolume volume(0.5);
    std::vector<double> seen;
    volume.Subscribe([&](double v) { seen.push_back(v); });
    volume.ChangeElsewhere(0.37);
    volume.ChangeElsewhere(0.37); // no change, no report
    volume.SetVolume(1.5);
    EXPECT_EQ(seen, (std::vector<double>{0.37, 1.0}));
    EXPECT_EQ(volume.Volume(), 1.0);
    EXPECT_EQ(volume.SetCount(), 1);
}
