#pragma once

// Both programs repaint a few small meter bars several times a second. From an
// image shared with the X server each such repaint first waits for the server
// to be done with the last one (a round trip, and a wake-up of the thread that
// reads the server's replies); sent within the drawing request it needs
// neither. Called around the construction of the application object, so that
// only this process draws so: programs it starts keep the default, and a choice
// made outside stands.
//
//     const bool chosen = DrawThroughRequests();
//     QApplication application(argc, argv);
//     DrawThroughRequestsDone(chosen);
bool DrawThroughRequests();
void DrawThroughRequestsDone(bool chosenOutside);
