// Whether this build runs under the address or leak checker: a few paths keep memory where the
// checker can watch it, or keep libraries loaded whose unloading it would report.
#pragma once

namespace base {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderLeakChecker = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool kUnderLeakChecker = true;
#else
inline constexpr bool kUnderLeakChecker = false;
#endif
#else
inline constexpr bool kUnderLeakChecker = false;
#endif

}  // namespace base
