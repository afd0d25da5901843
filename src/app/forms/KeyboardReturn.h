#pragma once
// The keyboard goes back to the window a dialog was opened from when the dialog closes: to the
// modal window then on top (the screen the dialog ran over, also for a message box without an
// owner), else to the dialog's owner. A window manager does that itself; without one (a kiosk
// terminal) no window was active after a dialog and the next keys went nowhere until staff
// clicked. The base forms install it; once for the application.

void KeepKeyboardAfterDialogs();
