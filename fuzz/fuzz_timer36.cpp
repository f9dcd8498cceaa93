// Timer 36's last-results and bet-history answers (Divi 36 and Zevar 36 share them), decoded,
// written back and read again.

#include "app/games/timer36/timer36_history_model.h"
#include "app/games/timer36/timer36_last_result_model.h"
#include "fuzz_json.h"

using kavra::Json;
using kavra::Timer36GHModel;
using kavra::Timer36LastResultModel;

namespace {

void checkLastResults(const Json& body) {
    const auto model = Timer36LastResultModel::fromJson(body);
    KAVRA_FUZZ_CHECK(model.has_value() == body.is_object());
    if (!model) return;

    const Json out = model->toJson();
    const auto again = Timer36LastResultModel::fromJson(kavra::fuzz::reparsed(out));
    KAVRA_FUZZ_CHECK(again && again->toJson() == out);
    KAVRA_FUZZ_CHECK(again->isSuccess() == model->isSuccess());
    KAVRA_FUZZ_CHECK(again->message == model->message);
    KAVRA_FUZZ_CHECK(again->data.has_value() == model->data.has_value());
    if (model->data) {
        KAVRA_FUZZ_CHECK(again->data->size() == model->data->size());
        for (std::size_t i = 0; i < model->data->size(); ++i) {
            const auto& a = (*again->data)[i];
            const auto& m = (*model->data)[i];
            KAVRA_FUZZ_CHECK(a.id == m.id && a.gamesNo == m.gamesNo && a.number == m.number &&
                             a.index == m.index && a.status == m.status && a.time == m.time);
        }
    }
}

void checkHistory(const Json& body) {
    const auto model = Timer36GHModel::fromJson(body);
    KAVRA_FUZZ_CHECK(model.has_value() == body.is_object());
    if (!model) return;
    (void)model->toString();

    const Json out = model->toJson();
    const auto again = Timer36GHModel::fromJson(kavra::fuzz::reparsed(out));
    KAVRA_FUZZ_CHECK(again && again->toJson() == out);
    KAVRA_FUZZ_CHECK(again->message == model->message && again->resultCount == model->resultCount);
    KAVRA_FUZZ_CHECK(again->data.has_value() == model->data.has_value());
    if (model->data) {
        KAVRA_FUZZ_CHECK(again->data->size() == model->data->size());
        for (std::size_t i = 0; i < model->data->size(); ++i) {
            const auto& a = (*again->data)[i];
            const auto& m = (*model->data)[i];
            KAVRA_FUZZ_CHECK(a.winNumber == m.winNumber && a.gameId == m.gameId);
            const double before = m.winAmountValue();
            const double after = a.winAmountValue();
            KAVRA_FUZZ_CHECK(before == after || (before != before && after != after));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto body = kavra::fuzz::parseJson(kavra::fuzz::bytes(data, size));
    if (!body) return 0;
    checkLastResults(*body);
    checkHistory(*body);
    return 0;
}
