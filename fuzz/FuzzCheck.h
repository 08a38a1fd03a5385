#pragma once
// Invariant checks that end the run as a crash, so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string_view>

// On stdout, which libFuzzer never closes or redirects, unlike stderr with
// -close_fd_mask.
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
