// Speech on Windows: the system's speech API (SAPI) over COM, on the UI thread's apartment that
// the host program opened. A voice speaks asynchronously on SAPI's own thread; a new message
// cuts the one being spoken, which SAPI does cleanly.
#include "platform/system_speech.h"
#include "platform/windows_speech.h"

#include <QLoggingCategory>
#include <cstdio>
#include <stdexcept>
#include <string>

// <windows.h> first: the speech API's headers build on its types.
#include <windows.h>

#include <sapi.h>
#include <sphelper.h>
#include <wrl/client.h>

Q_DECLARE_LOGGING_CATEGORY(lcAudio)

namespace kavra {

namespace {

using Microsoft::WRL::ComPtr;

std::string hresultText(const char* what, HRESULT hr) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(hr));
    return std::string("the speech API failed ") + what + " (" + code + ")";
}

ComPtr<ISpVoice> createVoice(HRESULT* result) {
    ComPtr<ISpVoice> voice;
    *result = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&voice));
    return SUCCEEDED(*result) ? voice : nullptr;
}

class SapiSpeechEngine final : public SpeechEngine {
public:
    SapiSpeechEngine() {
        HRESULT hr = S_OK;
        voice_ = createVoice(&hr);
        if (!voice_) throw std::runtime_error(hresultText("creating a voice", hr));
    }
    ~SapiSpeechEngine() override {
        // Whatever is still being spoken ends with the voice.
        if (voice_) voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
    }

    void setLanguage(const QString& bcp47) override {
        const std::wstring attributes = sapiLanguageAttributes(bcp47);
        if (attributes.empty() || attributes == language_) return;
        // The first installed voice that speaks the language.
        ComPtr<IEnumSpObjectTokens> voices;
        ComPtr<ISpObjectToken> token;
        HRESULT hr = SpEnumTokens(SPCAT_VOICES, attributes.c_str(), nullptr, voices.GetAddressOf());
        if (SUCCEEDED(hr) && voices) hr = voices->Next(1, token.GetAddressOf(), nullptr);
        if (FAILED(hr) || hr == S_FALSE || !token) {
            // The system's default voice speaks instead.
            qCDebug(lcAudio) << "no installed voice speaks" << bcp47;
            return;
        }
        check("choosing the voice", voice_->SetVoice(token.Get()));
        language_ = attributes;
    }
    void setRate(double rate) override {
        check("setting the rate", voice_->SetRate(sapiRate(rate)));
    }
    void speak(const QString& text) override {
        const std::wstring wide = text.toStdWString();
        check("speaking",
              voice_->Speak(wide.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML,
                            nullptr));
    }
    void stop() override {
        check("stopping", voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr));
    }
    OutputState state() const override {
        SPVOICESTATUS status{};
        if (FAILED(voice_->GetStatus(&status, nullptr))) return OutputState::Idle;
        return status.dwRunningState == SPRS_IS_SPEAKING ? OutputState::Playing : OutputState::Idle;
    }

private:
    static void check(const char* what, HRESULT hr) {
        if (FAILED(hr)) throw std::runtime_error(hresultText(what, hr));
    }

    ComPtr<ISpVoice> voice_;
    std::wstring language_;
};

}  // namespace

std::wstring sapiLanguageAttributes(const QString& bcp47) {
    const std::wstring name = bcp47.toStdWString();
    const LCID lcid = LocaleNameToLCID(name.c_str(), 0);
    if (lcid == 0) return {};
    return L"Language=" +
           QString::number(static_cast<unsigned>(LANGIDFROMLCID(lcid)), 16).toStdWString();
}

QString systemSpeechShortfall() {
    HRESULT hr = S_OK;
    if (!createVoice(&hr)) return QString::fromStdString(hresultText("creating a voice", hr));
    return {};
}

std::unique_ptr<SpeechEngine> createSystemSpeechEngine() {
    return std::make_unique<SapiSpeechEngine>();
}

}  // namespace kavra
