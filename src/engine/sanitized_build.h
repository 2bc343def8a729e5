#pragma once
// PLENORA_SANITIZED_BUILD is 1 in a build made with AddressSanitizer or UndefinedBehaviorSanitizer
// (CMake's PLENORA_ASAN and PLENORA_FUZZ define PLENORA_SANITIZED; the compiler's own marks cover
// a build made by other means), 0 otherwise. What reads memory it does not own on purpose, or
// keeps a block for the program's life, stays out of such a build.

#if defined(PLENORA_SANITIZED) || defined(__SANITIZE_ADDRESS__)
#define PLENORA_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define PLENORA_SANITIZED_BUILD 1
#endif
#endif

#ifndef PLENORA_SANITIZED_BUILD
#define PLENORA_SANITIZED_BUILD 0
#endif
