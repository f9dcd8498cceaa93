// The roulette's last-results and bet-history answers, decoded, read the way the screens read
// them, written back and read again.

#include "app/games/roulette/roulette_models.h"
#include "fuzz_json.h"

using kavra::Json;
using kavra::RouletteGameHistoryModel;
using kavra::RouletteLastResultModel;
using kavra::StrictInt;

namespace {

// Reads one optional member through StrictInt, with -1 as the fallback for an absent one. Only the
// Malformed state may leave the result without a value, so a malformed member stays distinct from
// a missing one.
void readInteger(const std::optional<Json>& member) {
    const StrictInt strict = StrictInt::of(member);
    const auto value = strict.orIfAbsent(-1);
    KAVRA_FUZZ_CHECK(value.has_value() == (strict.state != StrictInt::State::Malformed));
    if (strict.state == StrictInt::State::Integer) {
        KAVRA_FUZZ_CHECK(member && member->is_number_integer());
        // Integer is not Malformed, so the check on has_value() has already proved that value can
        // be dereferenced.
        KAVRA_FUZZ_CHECK(*value == strict.value);
    }
}

void checkLastResults(const Json& body) {
    const auto model = RouletteLastResultModel::fromJson(body);
    // A body of {} must give a model, while [], null or a bare 5 must give none.
    KAVRA_FUZZ_CHECK(model.has_value() == body.is_object());
    if (!model) return;
    (void)model->messageText();
    (void)kavra::textOf(model->lastWinAmount, QString());
    // value_or copies the list out of the const model, and the loop keeps that temporary alive
    // until it ends. An absent list means no passes.
    for (const auto& d : model->data.value_or(std::vector<RouletteLastResultModel::Data>{})) {
        (void)d.numberText();
        readInteger(d.gamesNo);
        readInteger(d.index);
    }

    const auto again = kavra::fuzz::writtenBack(model);
    KAVRA_FUZZ_CHECK(again->isSuccess() == model->isSuccess());
    KAVRA_FUZZ_CHECK(again->messageText() == model->messageText());
    kavra::fuzz::eachRecordPair(model->data, again->data, [](const auto& m, const auto& a) {
        KAVRA_FUZZ_CHECK(a.numberText() == m.numberText());
    });
}

void checkHistory(const Json& body) {
    const auto model = RouletteGameHistoryModel::fromJson(body);
    KAVRA_FUZZ_CHECK(model.has_value() == body.is_object());
    // Past this return the body is known to be an object, so model can be dereferenced without
    // further tests.
    if (!model) return;
    (void)model->toString();
    for (const auto& d : model->data.value_or(std::vector<RouletteGameHistoryModel::Data>{}))
        readInteger(d.gamesNo);

    const auto again = kavra::fuzz::writtenBack(model);
    kavra::fuzz::eachRecordPair(model->data, again->data, [](const auto& m, const auto& a) {
        KAVRA_FUZZ_CHECK(kavra::fuzz::sameNumber(m.winAmountValue(), a.winAmountValue()));
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto body = kavra::fuzz::parseJson(kavra::fuzz::bytes(data, size));
    if (!body) return 0;
    // Both checkers get the same body, whichever answer it resembles, so each decoder also meets
    // objects shaped for the other.
    checkLastResults(*body);
    checkHistory(*body);
    return 0;
}
