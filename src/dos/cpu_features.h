// What the processor can do, for the few loops that count bytes with vector
// instructions: the intrinsics' headers and DAVAZAD_HAS_AVX2(), asked at run time
// because the program is built for every x86-64 processor.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
// The C library's answer about the processor; clang cannot read its header in C++.
#if defined(__x86_64__) && !defined(__clang__)
#include <sys/platform/x86.h>
#define DAVAZAD_HAS_AVX2() CPU_FEATURE_ACTIVE(AVX2)
#elif defined(__x86_64__)
#define DAVAZAD_HAS_AVX2() __builtin_cpu_supports("avx2")
#endif
