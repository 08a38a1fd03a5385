#pragma once
// Invariant checks that end the run as a crash, so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string_view>

// On stdout: the redraw fuzzer runs with stderr closed to keep the error
// reports of ordinary runs out of the log.
[[noreturn]] inline void FuzzFailure(const char *what, std::string_view detail = {})
{
    std::printf("invariant failed: %s [%.*s]\n", what, int(detail.size()), detail.data());
    std::fflush(stdout);
    std::abort();
}

inline void Require(bool condition, const char *what, std::string_view detail = {})
{
    if (!condition)
        FuzzFailure(what, detail);
}
