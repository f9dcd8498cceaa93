#pragma once

#include "app/games/timer36/timer36_variant.h"

namespace kavra {

// A Timer 36 repository: the calls to the endpoint `which` of the variant it is given.
template <typename Answer, Endpoint<Answer> Timer36Variant::*which>
class Timer36Repo : public EndpointRepo<Answer> {
public:
    template <typename Config>
    Timer36Repo(BaseApiServices& api, const Config& config, const Timer36Variant& variant)
        : EndpointRepo<Answer>(api, config, variant.*which) {}
};

// A Timer 36 repository bound to one variant.
template <typename Repo, const Timer36Variant& (*variant)()>
class Timer36VariantRepo : public Repo {
public:
    template <typename Config>
    Timer36VariantRepo(BaseApiServices& api, const Config& config) : Repo(api, config, variant()) {}
};

// The bet submission: POST of the body {"user_id", "games_no", "bets"} to the variant's bet
// endpoint. Adds nothing to the client's failures; the answer is the decoded JSON as it came.
using Timer36BetRepository = Timer36Repo<Json, &Timer36Variant::betEndpoint>;
// Each variant's submission keeps the name its calls are known by.
class Divi36BetRepository final
    : public Timer36VariantRepo<Timer36BetRepository, &Timer36Variant::divi36> {
public:
    using Timer36VariantRepo::Timer36VariantRepo;
    void divi36BetApi(const Json& body, Callback done) const { post(body, std::move(done)); }
};
class Zevar36BetRepository final
    : public Timer36VariantRepo<Timer36BetRepository, &Timer36Variant::zevar36> {
public:
    using Timer36VariantRepo::Timer36VariantRepo;
    void zevar36BetApi(const Json& body, Callback done) const { post(body, std::move(done)); }
};

// The bet-history call: GET of the variant's history endpoint for the user (the last five
// bets). A body that is not a JSON object is a format failure.
using Timer36GHRepository = Timer36Repo<Timer36GHModel, &Timer36Variant::historyEndpoint>;
class Divi36GHRepository final
    : public Timer36VariantRepo<Timer36GHRepository, &Timer36Variant::divi36> {
public:
    using Timer36VariantRepo::Timer36VariantRepo;
    void divi36GHApi(const QString& userId, Callback done) const {
        getFor(userId, std::move(done));
    }
};
class Zevar36GHRepository final
    : public Timer36VariantRepo<Timer36GHRepository, &Timer36Variant::zevar36> {
public:
    using Timer36VariantRepo::Timer36VariantRepo;
    void zevar36GHApi(const QString& userId, Callback done) const {
        getFor(userId, std::move(done));
    }
};

// The last-results call: GET of the variant's last-results endpoint for the user. Divi 36 uses
// this class as it is. A body that is not a JSON object is a format failure.
class Timer36LastResultRepo
    : public Timer36Repo<Timer36LastResultModel, &Timer36Variant::lastResultEndpoint> {
public:
    using Timer36Repo::Timer36Repo;

    void timer36LastResultApi(const QString& userId, Callback done) const {
        getFor(userId, std::move(done));
    }
};

using Zevar36LastResultRepo = Timer36VariantRepo<Timer36LastResultRepo, &Timer36Variant::zevar36>;

}  // namespace kavra
