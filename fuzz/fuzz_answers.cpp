// The answers that are read member by member rather than through a model: the login answer
// ("success", "message", "id", "device_id"), the bet answers of the roulette and Timer 36
// ("success", "message"), the transfer answers ("status", "message") and the device event's
// payload ({"device_id"} or {"message"}). Each member is read with every strict reader; what a
// reader returns must agree with the member's JSON type.

#include "app/net/json.h"
#include "app/session/profile_model.h"
#include "fuzz_json.h"

using kavra::Json;
namespace json = kavra::json;

namespace {

void readMember(const Json& body, const char* key) {
    const Json* member = nullptr;
    if (body.is_object()) {
        const auto it = body.find(key);
        if (it != body.end()) member = &*it;
    }

    const auto integer = json::integer(body, key);
    KAVRA_FUZZ_CHECK(!integer || (member && member->is_number_integer() && *member == *integer));
    if (member && member->is_number_integer() && !member->is_number_unsigned())
        KAVRA_FUZZ_CHECK(integer);

    const auto number = json::number(body, key);
    KAVRA_FUZZ_CHECK(number.has_value() == (member && member->is_number()));

    const auto text = json::text(body, key);
    KAVRA_FUZZ_CHECK(text.has_value() == (member && member->is_string()));
    if (text) KAVRA_FUZZ_CHECK(text->toStdString() == member->get_ref<const std::string&>());

    const auto boolean = json::boolean(body, key);
    KAVRA_FUZZ_CHECK(boolean.has_value() == (member && member->is_boolean()));

    // The text form: text as it is, null and absent as nothing, anything else printed.
    const auto form = json::textForm(body, key);
    KAVRA_FUZZ_CHECK(form.has_value() == (member && !member->is_null()));
    if (text) KAVRA_FUZZ_CHECK(form == text);
    if (member) KAVRA_FUZZ_CHECK(kavra::jsonTextForm(*member) == form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto body = kavra::fuzz::parseJson(kavra::fuzz::bytes(data, size));
    if (!body) return 0;
    for (const char* key : {"success", "status", "message", "id", "device_id", "wallet"})
        readMember(*body, key);
    (void)json::dumpCompact(*body);
    return 0;
}
