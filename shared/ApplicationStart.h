#pragma once

class QApplication;

// The application object of both programs, made as each program's start makes
// it, for the caller to keep: its windows are plain raster windows (nothing in
// either program draws through OpenGL, so the start neither loads nor sets up
// the GL libraries for them), drawn within the X server's requests; then the C
// numeric conventions, the forms' fonts and the placing of frameless windows.
// A file-size limit fails the write that passes it rather than ending the
// program, and so does a pipe whose reader has gone (a console's output once
// its manager has ended).
// The desktop tests make theirs here too, so their windows are the programs'.
QApplication *StartApplication(int &argc, char **argv);
