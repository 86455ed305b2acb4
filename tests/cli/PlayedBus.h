#pragma once
// The simulated device with a bus on it: the device passes the bus to its
// port, and the bus plays a capture over and over.

#include "DeviceSim.h"

#include <cstdint>
#include <vector>

// Starts sim passing the bus, on which capture plays; false when it did not
// start.
inline bool StartPlayingBus(DeviceSim& sim, const std::vector<uint8_t>& capture) {
    SimConfig config{};
    config[0] = FLAG_IBUS_TO_CDC;
    sim.SetConfig(config);
    sim.Update([&](SimBehaviour& b) { b.busCapture = capture; });
    return sim.Start();
}
