#pragma once
// Invariant checks of the fuzz entry points: a broken one stops the program
// with a message, which the fuzzer keeps as a crash with its input.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

#include <cstddef>
#include <cstdint>
#include <vector>

// A reply made of the fuzzer's input, up to 4096 bytes (a longer input is
// no reply worth a run): an exact copy of its own, so that a read past it
// shows under AddressSanitizer, with its start (none when empty) and length
// as the reply handlers take them.
class FuzzReply {
  public:
    FuzzReply(const uint8_t* data, size_t size) : bytes_(data, data + size) {}
    static bool TooLong(size_t size) { return size > 4096; }
    const uint8_t* at() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    int32_t length() const { return static_cast<int32_t>(bytes_.size()); }

  private:
    std::vector<uint8_t> bytes_;
};
