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
    // Being an object is the whole condition: {} must decode and [] must not, and no member inside
    // an object, however odd, may make the decoder refuse it.
    KAVRA_FUZZ_CHECK(model.has_value() == body.is_object());
    const auto again = kavra::fuzz::writtenBack(model);
    // The lines below dereference model with no test of their own, so they rely on an empty model
    // having left again empty too.
    if (!again) return;
    KAVRA_FUZZ_CHECK(again->isSuccess() == model->isSuccess());
    KAVRA_FUZZ_CHECK(again->message == model->message);
    kavra::fuzz::eachRecordPair(model->data, again->data, [](const auto& m, const auto& a) {
        KAVRA_FUZZ_CHECK(a.id == m.id && a.gamesNo == m.gamesNo && a.number == m.number &&
                         a.index == m.index && a.status == m.status && a.time == m.time);
    });
}

void checkHistory(const Json& body) {
    const auto model = Timer36GHModel::fromJson(body);
    KAVRA_FUZZ_CHECK(model.has_value() == body.is_object());
    // The text is thrown away; the call is made so that a crash while building it from odd members
    // stops the run.
    if (model) (void)model->toString();
    const auto again = kavra::fuzz::writtenBack(model);
    if (!again) return;
    KAVRA_FUZZ_CHECK(again->message == model->message && again->resultCount == model->resultCount);
    kavra::fuzz::eachRecordPair(model->data, again->data, [](const auto& m, const auto& a) {
        KAVRA_FUZZ_CHECK(a.winNumber == m.winNumber && a.gameId == m.gameId);
        // The amount is compared as the number winAmountValue() reads from it, through sameNumber
        // instead of the plain == used for the other fields.
        KAVRA_FUZZ_CHECK(kavra::fuzz::sameNumber(m.winAmountValue(), a.winAmountValue()));
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto body = kavra::fuzz::parseJson(kavra::fuzz::bytes(data, size));
    // Input that does not parse as JSON ends here and counts as a normal run, since it gives the
    // decoders nothing to read.
    if (!body) return 0;
    checkLastResults(*body);
    checkHistory(*body);
    return 0;
}
