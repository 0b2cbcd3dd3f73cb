#pragma once

// Takes process descriptors away from this process, and from every program it
// starts from now on, as an older kernel or a sandbox does: pidfd_open and
// pidfd_send_signal fail with ENOSYS, or (a sandbox's list of the calls it
// lets through) only pidfd_send_signal does, a descriptor being given that
// cannot end its program. For good, so before any thread but this one runs.
// True when it holds.
enum class Refused { DescriptorsAndSignals, SignalsOnly };
bool WithoutProcessDescriptors(Refused refused = Refused::DescriptorsAndSignals);
