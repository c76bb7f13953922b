#pragma once

// The program's end, once its event loop has returned and while the window
// and its widgets still exist, in one order (docs/ARCHITECTURE.md, Threads):
// nothing new starts; requests in flight are cancelled and their callbacks let
// go unrun, and the network manager goes with Qt's network thread; jobs that
// only make something for the screen are dropped and those that write are
// finished; every worker thread is joined (the NMEA readers and the first
// images' drawers too); and what the workers handed back to the main thread
// is let go unrun. No thread of the program runs after it.
// Main thread only, once.
class Shutdown {
public:
    static void run();
};
