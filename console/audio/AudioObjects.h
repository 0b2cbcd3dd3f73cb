#pragma once
#include "AudioBackend.h"

#include <QString>

#include <atomic>
#include <functional>

class QThread;

// What the console's four audio objects (recorder, player, capture monitor, WAV
// source) and the render engine share: the report rate, the sample conversions
// and how a stream is opened on an endpoint chosen by position.

// The sample rate of report audio in Hz; report positions are seconds ×
// SampleRate × 4 bytes. Written by the settings, read by the audio threads.
extern std::atomic<int> SampleRate;

// Float samples to 16 bits: x × 32767 from 0 up, x × 32768 below 0, plus 0.5,
// truncated towards zero; values beyond ±1.0 are clipped to ±1.0 first (and a
// NaN is silence), so a loud input saturates instead of wrapping.
void FloatToPcm16(const float *in, int count, qint16 *out);
// 16 bits to float: each value × 1/32768.
void Pcm16ToFloat(const qint16 *in, int count, float *out);
// out[2i] = out[2i+1] = in[i]; the output holds 2 × count values. Returns count.
int MonoToStereo(const qint16 *in, int count, qint16 *out);
// The first two channels of each of `frames` frames of `channels` channels
// (at least 2); the output holds 2 × frames values. Returns 2 × frames.
int FirstTwoChannels(const qint16 *in, int frames, int channels, qint16 *out);

// Each audio object's worker: started at time-critical priority; ended by its
// owner's flag and then joined here (never terminated). Null afterwards.
QThread *StartAudioThread(std::function<void()> body);
void JoinAudioThread(QThread *&thread);

// Shows a failure of an audio device the way the audio objects always have: a
// plain box titled "ORVIProfessional" with one OK button. GUI thread only.
void ShowAudioDeviceFailure(const QString &text);

// What is said of a device that failed `stream`'s Initialize or Start: `text`,
// and where the device did not answer within the wait for it, that another
// program may be holding it.
QString DeviceFailureText(const QString &text, const Audio::AudioStream &stream);

// Opens the endpoint at `index` of its direction and initialises it in shared
// mode with a 10 ms buffer. Null when the lookup or activation fails (silently)
// or Initialize fails (after `initializeFailure` was shown, as DeviceFailureText
// gives it). `wantedRate` above 0 asks a converting back-end for that rate.
std::unique_ptr<Audio::CaptureStream> OpenCaptureEndpoint(int index, int wantedRate,
                                                          const QString &initializeFailure);
std::unique_ptr<Audio::RenderStream> OpenRenderEndpoint(int index, int wantedRate,
                                                        const QString &initializeFailure);
