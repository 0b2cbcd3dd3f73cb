#pragma once

// What the routing slots use of the console's local audio objects, until those
// objects are built: the capture monitor that keeps a call line's second input
// device open, and the WAV source that feeds a report into a call line. Both are
// singletons created on first use. The least forms below keep the values they
// are given and open no device.

class CAudioCaptureMonitor
{
public:
    static CAudioCaptureMonitor *instance();
    // Monitors the capture device at that position; -1 changes nothing.
    void Start(int deviceIndex, int backendIndex, bool hostedConference);
    void Stop();

private:
    int m_deviceIndex = -1;
    int m_backendIndex = 0;
    bool m_hostedConference = false;
};

class CWavFileSource
{
public:
    static CWavFileSource *instance();
    void SetResume(int resume) { Resume = resume; }
    // Closes the report file held open by the send thread and forgets it.
    void CloseFile() {}

    int Done = 0;     // 1: a report feed ends at its next block
    int Resume = 0;   // 1: the next file plays between its start and end points
};
