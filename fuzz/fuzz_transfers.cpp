// The two transfer list answers (received and sent), decoded, written back and read again.

#include "app/lobby/transfer_models.h"
#include "app/net/json_records.h"
#include "fuzz_json.h"

using kavra::Json;

namespace {

template <typename List>
void check(const Json& body) {
    const auto list = List::fromJson(body);
    if (!body.is_object()) {
        KAVRA_FUZZ_CHECK(!list);
        return;
    }
    // A "transfers" that is there but neither a list nor null is the only refused object.
    const auto it = body.find("transfers");
    const bool broken = it != body.end() && !it->is_null() && !it->is_array();
    KAVRA_FUZZ_CHECK(list.has_value() == !broken);
    if (!list) return;
    // The first rows, up to the row bound.
    if (list->transfers)
        KAVRA_FUZZ_CHECK(list->transfers->size() ==
                         std::min(it->size(), kavra::json::kMaxListRows));
    for (const auto& t : list->transfers.value_or(std::vector<typename List::Transfers>{})) {
        if (t.transferId) (void)kavra::transferIdText(*t.transferId);
    }

    const Json out = list->toJson();
    const auto again = List::fromJson(kavra::fuzz::reparsed(out));
    KAVRA_FUZZ_CHECK(again && again->toJson() == out);
    KAVRA_FUZZ_CHECK(again->isValid() == list->isValid());
    KAVRA_FUZZ_CHECK(again->transfers.has_value() == list->transfers.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto body = kavra::fuzz::parseJson(kavra::fuzz::bytes(data, size));
    if (!body) return 0;
    check<kavra::TransferAmountListModel>(*body);
    check<kavra::SenderTransferAmountListModel>(*body);
    return 0;
}
