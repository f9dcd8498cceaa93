#pragma once
// The platform's own text-to-speech engine behind SpeechEngine: Qt TextToSpeech on Linux, the
// Windows speech API over COM on Windows.

#include "platform/audio_backend.h"

#include <QString>
#include <memory>

namespace kavra {

// Why this machine's speech engine cannot speak, or an empty text when it can.
QString systemSpeechShortfall();

// A new engine; call only when systemSpeechShortfall() found nothing missing.
std::unique_ptr<SpeechEngine> createSystemSpeechEngine();

}  // namespace kavra
