// Zoz Erozid's answers: the last result, the bet history and the plain answer of the bet and
// take calls, decoded, read the way the screens read them, written back and read again.

#include "app/games/zozerozid/zozerozid_models.h"
#include "app/games/zozerozid/zozerozid_repositories.h"
#include "fuzz_json.h"

using kavra::FunBetHistoryModel;
using kavra::FunLastResultModel;
using kavra::Json;

namespace {

void checkLastResult(const Json& body) {
    const auto model = FunLastResultModel::fromJson(body);
    KAVRA_FUZZ_CHECK(model.has_value() == body.is_object());
    const auto again = kavra::fuzz::writtenBack(model);
    if (!again) return;
    KAVRA_FUZZ_CHECK(again->isOk() == model->isOk());
    KAVRA_FUZZ_CHECK(again->message == model->message);
    KAVRA_FUZZ_CHECK(again->lastWinAmount == model->lastWinAmount);
    KAVRA_FUZZ_CHECK(again->winNumber == model->winNumber);
    kavra::fuzz::eachRecordPair(model->data, again->data, [](const auto& m, const auto& a) {
        KAVRA_FUZZ_CHECK(a.index == m.index && a.number == m.number && a.time == m.time);
    });
}

void checkHistory(const Json& body) {
    const auto model = FunBetHistoryModel::fromJson(body);
    if (!body.is_object()) KAVRA_FUZZ_CHECK(!model);
    // A history this client accepted it also accepts written back.
    const auto again = kavra::fuzz::writtenBack(model);
    if (!again) return;
    KAVRA_FUZZ_CHECK(again->isOk() == model->isOk());
    KAVRA_FUZZ_CHECK(again->message == model->message);
    kavra::fuzz::eachRecordPair(model->data, again->data, [](const auto& m, const auto& a) {
        KAVRA_FUZZ_CHECK(kavra::fuzz::sameNumber(a.winAmountValue(), m.winAmountValue()));
        KAVRA_FUZZ_CHECK(a.isWin() == m.isWin() && a.amount == m.amount);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto body = kavra::fuzz::parseJson(kavra::fuzz::bytes(data, size));
    if (!body) return 0;
    checkLastResult(*body);
    checkHistory(*body);

    const kavra::ZozPlainAnswer answer = kavra::ZozPlainAnswer::fromJson(*body);
    KAVRA_FUZZ_CHECK(answer.isOk() ==
                     (body->is_object() && body->contains("status") &&
                      (*body)["status"].is_number_integer() && (*body)["status"] == 200));
    return 0;
}
