#pragma once

// Takes process descriptors away from this process, and from every program it
// starts from now on, as an older kernel or a sandbox does: pidfd_open and
// pidfd_send_signal fail with ENOSYS. For good, so before any thread but this
// one runs. True when it holds.
bool WithoutProcessDescriptors();
