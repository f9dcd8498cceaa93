#pragma once

#include "app/net/json.h"

#include <optional>

namespace kavra {

// The text form of a JSON value as the screens show it: a string as it is, a number or boolean
// printed, and nothing for null.
std::optional<QString> jsonTextForm(const Json& value);

// The profile data as the server sent it: every member is kept as received (any JSON type);
// an absent member is null.
struct ProfileData {
    Json id;
    Json username;
    Json name;
    Json mobile;
    Json email;
    Json emailVerifiedAt;
    Json parentId;
    Json roleId;
    Json revenue;
    Json status;
    Json createdAt;
    Json updatedAt;
    Json wallet;

    static ProfileData fromJson(const Json& obj);
    // The same member names in the same order; absent members are written as null.
    Json toJson() const;
};

// The decoded answer of the profile request.
struct ProfileModel {
    Json success;  // null when absent
    Json message;  // null when absent
    std::optional<ProfileData> data;

    // Any JSON object decodes; `data` is kept only when it is an object. Anything other than
    // an object is not a profile answer.
    static std::optional<ProfileModel> fromJson(const Json& body);
    // "success" and "message" (null when absent), then "data" unless it is absent.
    Json toJson() const;

    bool isSuccess() const { return success.is_boolean() && success.get<bool>(); }
    // The numeric account status, when the data carries one (1 active, 0 blocked).
    std::optional<double> status() const;
};

}  // namespace kavra
