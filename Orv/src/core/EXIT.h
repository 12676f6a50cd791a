// The one way out of the engine on a fatal error.
#pragma once

// Logs the text at FATAL (category EXIT), prints it to standard error, flushes the log and
// exits with status 1. No window shows it. Exit_With_Message first tells the layers above
// (Core_Services' fatal_exit, then stop_platform).
[[noreturn]] void Exit_With_Message(const char *text);
[[noreturn]] void Quit_With_Message(const char *text);
