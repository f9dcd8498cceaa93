#include "app/session/profile_model.h"

#include <array>
#include <utility>

namespace kavra {

namespace {

// The member names in the server's order, paired with where each is kept.
using Member = std::pair<const char*, Json ProfileData::*>;
constexpr std::array<Member, 13> kMembers{{{"id", &ProfileData::id},
                                           {"username", &ProfileData::username},
                                           {"name", &ProfileData::name},
                                           {"mobile", &ProfileData::mobile},
                                           {"email", &ProfileData::email},
                                           {"email_verified_at", &ProfileData::emailVerifiedAt},
                                           {"parent_id", &ProfileData::parentId},
                                           {"role_id", &ProfileData::roleId},
                                           {"revenue", &ProfileData::revenue},
                                           {"status", &ProfileData::status},
                                           {"created_at", &ProfileData::createdAt},
                                           {"updated_at", &ProfileData::updatedAt},
                                           {"wallet", &ProfileData::wallet}}};

// A missing member and one sent as null come out the same.
Json memberOf(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? Json() : *it;
}

}  // namespace

std::optional<QString> jsonTextForm(const Json& value) {
    if (value.is_null() || value.is_discarded()) return std::nullopt;
    if (value.is_string()) return json::fromStd(value.get<std::string>());
    // The number 42 becomes "42"; an array or object becomes its JSON text.
    return json::dumpCompact(value);
}

ProfileData ProfileData::fromJson(const Json& obj) {
    ProfileData d;
    if (!obj.is_object()) return d;
    for (const auto& [key, field] : kMembers) d.*field = memberOf(obj, key);
    return d;
}

Json ProfileData::toJson() const {
    Json out = Json::object();
    for (const auto& [key, field] : kMembers) out[key] = this->*field;
    return out;
}

std::optional<ProfileModel> ProfileModel::fromJson(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    ProfileModel m;
    m.success = memberOf(body, "success");
    m.message = memberOf(body, "message");
    if (auto it = body.find("data"); it != body.end() && it->is_object())
        m.data = ProfileData::fromJson(*it);
    return m;
}

Json ProfileModel::toJson() const {
    Json out = Json::object();
    out["success"] = success;
    out["message"] = message;
    if (data) out["data"] = data->toJson();
    return out;
}

std::optional<double> ProfileModel::status() const {
    // A status sent as text, such as "1", is not converted and counts as none.
    if (!data || !data->status.is_number()) return std::nullopt;
    return data->status.get<double>();
}

}  // namespace kavra
