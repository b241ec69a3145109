// The PC speaker on SDL audio: a square wave of the tone's frequency for its
// duration. Without an audio device the speaker is silent, and nothing fails.
// The device is open only while a tone sounds: an open one keeps a thread
// feeding it silence, and an idle program is to use no CPU.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace platform::window {

// Fills out with the speaker's samples at rate: a square wave of frequency
// while samples_left lasts (counted down), then silence. A tone above what
// ears hear is the one push of the cone it is on a PC: a level step, a click
// at its start and its end. phase (where in the period the wave is, in
// 1/rate periods per frequency) carries on between calls.
void speaker_samples(std::int16_t* out, int count, int frequency, int rate, long& phase, long& samples_left);

class Speaker {
 public:
  Speaker() = default;
  ~Speaker() { close(); }
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Starts a tone (replacing one that still sounds); does not wait for it.
  void tone(int frequency, int duration_ms, long long now_ms);
  // How long the tone still sounds (-1 when none does); closes the device
  // once it is over.
  int ms_left(long long now_ms);
  void close();

 private:
  static void fill(void* self, Uint8* stream, int length);

  bool open();

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  long long ends_ms_ = 0;
  bool no_device_ = false;  // one failed try is enough
  std::atomic<int> frequency_{0};
  std::atomic<long> samples_left_{0};
  long phase_ = 0;  // the audio thread's; tone() resets it under the device lock
};

}  // namespace platform::window
