// The profile answer and the balance in it: the body decoded by ProfileModel, its wallet by
// Wallet, both read the way the profile view model reads them and written back.

#include "app/session/profile_model.h"
#include "app/session/wallet.h"
#include "fuzz_json.h"

#include <cmath>

using kavra::Json;
using kavra::ProfileModel;
using kavra::Wallet;

namespace {

void checkWallet(const Json& value) {
    const auto wallet = Wallet::fromJson(value);
    // Only numbers are balances.
    if (!value.is_number()) {
        KAVRA_FUZZ_CHECK(!wallet);
        return;
    }
    if (!wallet) return;  // out of range
    if (value.is_number_integer()) {
        // Whole points stay exact.
        KAVRA_FUZZ_CHECK(wallet->units() % Wallet::kUnitsPerPoint == 0);
        KAVRA_FUZZ_CHECK(value.is_number_unsigned()
                             ? wallet->wholePoints() >= 0 &&
                                   static_cast<std::uint64_t>(wallet->wholePoints()) ==
                                       value.get<std::uint64_t>()
                             : wallet->wholePoints() == value.get<std::int64_t>());
        KAVRA_FUZZ_CHECK(*wallet == wallet->wholePoints());
    } else {
        // Real numbers keep four decimals: within half a unit of what was sent.
        const double sent = value.get<double>();
        const double tolerance = 0.5 / Wallet::kUnitsPerPoint + std::abs(sent) * 1e-15;
        KAVRA_FUZZ_CHECK(std::abs(wallet->toDouble() - sent) <= tolerance);
    }
    // The balance written back reads as the same balance wherever a double holds every
    // ten-thousandth of it, below 2^51 units (about 2.25e11 points); beyond, the written-back
    // number is only as precise as a double.
    constexpr qint64 kExact = qint64(1) << 51;
    if (wallet->units() > -kExact && wallet->units() < kExact) {
        const auto again = Wallet::fromJson(kavra::fuzz::reparsed(wallet->toJson()));
        KAVRA_FUZZ_CHECK(again && *again == *wallet);
    }
    // The text form has exactly two decimals, a sign only when it is negative.
    const QString text = wallet->text();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    KAVRA_FUZZ_CHECK(dot > 0 && dot == text.size() - 3);
    KAVRA_FUZZ_CHECK(text.startsWith(QLatin1Char('-')) == (wallet->units() <= -50));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto body = kavra::fuzz::parseJson(kavra::fuzz::bytes(data, size));
    if (!body) return 0;
    checkWallet(*body);

    const auto model = ProfileModel::fromJson(*body);
    KAVRA_FUZZ_CHECK(model.has_value() == body->is_object());
    if (!model) return 0;
    if (model->data) {
        checkWallet(model->data->wallet);
        (void)kavra::jsonTextForm(model->data->username);
    }
    (void)kavra::jsonTextForm(model->message);

    // Written back and read again, the answer is the same answer.
    const Json out = model->toJson();
    const auto again = ProfileModel::fromJson(kavra::fuzz::reparsed(out));
    KAVRA_FUZZ_CHECK(again && again->toJson() == out);
    KAVRA_FUZZ_CHECK(again->isSuccess() == model->isSuccess());
    KAVRA_FUZZ_CHECK(again->status() == model->status());
    KAVRA_FUZZ_CHECK(again->data.has_value() == model->data.has_value());
    return 0;
}
