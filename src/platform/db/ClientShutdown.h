#pragma once
// The database client library answers SIGTERM and SIGINT by shutting its connections down
// under the program's feet. With DeferClientShutdownOnSignals it leaves them open and calls
// onSignal instead: the program closes in order and shuts the library down last.

// Registers onSignal in place of the library's own shutdown on a signal (once per process).
void DeferClientShutdownOnSignals(void (*onSignal)(int));
// Shuts the client library down: the last step of the program's close.
void ShutdownClient();
