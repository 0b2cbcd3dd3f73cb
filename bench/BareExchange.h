#pragma once
// One engine exchange in plain C, the floor the engine link is measured against:
// a fresh TCP connection, the command text, then what the engine sends until it
// closes the connection or `size` bytes are in (2 for a command that has only the
// acknowledgement). Returns the bytes received, or -1 when the engine could not be
// reached or went silent for `limitMs`.
#ifdef __cplusplus
extern "C" {
#endif

int BareExchange(const char *address, int port, const char *command, char *reply, int size, int limitMs);

#ifdef __cplusplus
}
#endif
