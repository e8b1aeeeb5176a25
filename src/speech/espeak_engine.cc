#include "speech/espeak_engine.h"

#include <espeak-ng/espeak_ng.h>

#include <string>

namespace speech {
namespace {

std::mutex engine_mutex;
bool engine_running = false;  // guarded by engine_mutex
int engine_sample_rate = 0;   // guarded by engine_mutex

std::string status_text(espeak_ng_STATUS status) {
  char buffer[256] = "";
  espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
  return buffer;
}

std::optional<SpeechFailure> start_engine(const EngineSettings& settings) {
  espeak_ng_InitializePath(settings.data_path.empty() ? nullptr : settings.data_path.c_str());
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  espeak_ng_ClearErrorContext(&context);
  if (status != ENS_OK) return SpeechFailure{SpeechFailureKind::kEngine, status_text(status)};
  // Synchronous: the samples come to the synthesis callback on the calling thread,
  // and espeak-ng opens no sound device of its own.
  status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
  if (status != ENS_OK) return SpeechFailure{SpeechFailureKind::kEngine, status_text(status)};
  status = espeak_ng_SetVoiceByName(settings.voice.c_str());
  if (status != ENS_OK) {
    return SpeechFailure{SpeechFailureKind::kVoice, settings.voice + ": " + status_text(status)};
  }
  espeak_ng_SetParameter(espeakRATE, settings.words_per_minute, 0);
  engine_sample_rate = espeak_ng_GetSampleRate();
  return std::nullopt;
}

}  // namespace

EspeakLock::EspeakLock(const EngineSettings& settings) : lock_(engine_mutex) {
  if (engine_running) return;
  failure_ = start_engine(settings);
  engine_running = !failure_;
}

int EspeakLock::sample_rate() const { return failure_ ? 0 : engine_sample_rate; }

}  // namespace speech
