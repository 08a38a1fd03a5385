#pragma once
// The exactness tests' sweeps and random cases check one in kSweepStride of
// their arguments: all of them in the normal build, fewer where every test
// runs many times slower (the sanitizers, an emulator). Set by the build as
// QUILLMERE_SWEEP_STRIDE.

#ifndef QUILLMERE_SWEEP_STRIDE
#define QUILLMERE_SWEEP_STRIDE 1
#endif

inline constexpr int kSweepStride = QUILLMERE_SWEEP_STRIDE;
static_assert(kSweepStride >= 1);
