// The framework's logged assertion: a broken precondition is reported and the caller goes on
// (or abandons the operation where going on could only fail). Nothing is thrown or aborted.
#pragma once

// Logs "Assert failed: <message>", then an error entry naming the source file, function and line.
void ZQReportAssert(const char* message, const char* file, const char* function, int line);

// Reports `message` (a literal) from the calling place.
#define ZQ_ASSERT_FAILED(message) ZQReportAssert((message), __FILE__, __func__, __LINE__)

// Reports `message` when `condition` is false; evaluates to the condition.
#define ZQ_ASSERT(condition, message) \
  ((condition) ? true : (ZQReportAssert((message), __FILE__, __func__, __LINE__), false))
