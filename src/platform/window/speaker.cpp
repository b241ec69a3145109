#include "platform/window/speaker.h"

#include <cstdint>
#include <cstring>

namespace platform::window {
namespace {

constexpr int WANTED_RATE = 48000;
constexpr std::int16_t AMPLITUDE = 3000;  // a quiet speaker, not a loud one
// A speaker driven above what ears hear only moves its cone once: the tone
// is a click when it starts and when it ends, as the PC gave it.
constexpr int HIGHEST_AUDIBLE_HZ = 20000;
// What the device may still hold when the last sample went in.
constexpr int DRAIN_MS = 100;

}  // namespace

bool Speaker::open() {
  if (device_ != 0) return true;
  if (no_device_) return false;
  no_device_ = true;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = WANTED_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Speaker::fill;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  no_device_ = false;
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Speaker::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void Speaker::tone(int frequency, int duration_ms, long long now_ms) {
  if (frequency <= 0 || duration_ms <= 0 || !open()) return;
  ends_ms_ = now_ms + duration_ms + DRAIN_MS;
  SDL_LockAudioDevice(device_);
  frequency_.store(frequency);
  samples_left_.store(static_cast<long>(rate_) * duration_ms / 1000);
  phase_ = 0;
  SDL_UnlockAudioDevice(device_);
}

int Speaker::ms_left(long long now_ms) {
  if (device_ == 0) return -1;
  if (now_ms < ends_ms_) return static_cast<int>(ends_ms_ - now_ms);
  close();
  return -1;
}

void speaker_samples(std::int16_t* out, int count, int frequency, int rate, long& phase, long& samples_left) {
  for (int i = 0; i < count; ++i) {
    if (samples_left <= 0) {
      out[i] = 0;
      continue;
    }
    --samples_left;
    if (frequency > HIGHEST_AUDIBLE_HZ) {
      out[i] = AMPLITUDE;
      continue;
    }
    // Counted in whole numbers, so that the wave never drifts.
    out[i] = 2 * phase < rate ? AMPLITUDE : static_cast<std::int16_t>(-AMPLITUDE);
    phase += frequency;
    if (rate > 0) phase %= rate;
  }
}

void Speaker::fill(void* userdata, Uint8* stream, int length) {
  auto* self = static_cast<Speaker*>(userdata);
  long left = self->samples_left_.load();
  speaker_samples(reinterpret_cast<std::int16_t*>(stream), length / static_cast<int>(sizeof(std::int16_t)),
                  self->frequency_.load(), self->rate_, self->phase_, left);
  self->samples_left_.store(left);
}

}  // namespace platform::window
