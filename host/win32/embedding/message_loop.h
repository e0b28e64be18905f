// The UI thread's message loop: gets, translates and dispatches messages
// until the quit message, and between them runs the frames that this
// thread's views have due. Every message waiting in the queue, input too,
// goes before the next frame.
#pragma once

// The quit message's exit code.
int runMessageLoop();
