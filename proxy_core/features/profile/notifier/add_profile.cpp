/*
 * Runs one add from raw input to an outcome, mirroring the result in the notifier's state. It
 * waits for the repository and the active profile, decides whether the new profile becomes active,
 * then stores either a link or decoded text. Exceptions and repository failures meet after the try
 * block, where the outcome and the next state are set together.
 */
#include "proxy_core/features/profile/notifier/add_profile.h"

#include "proxy_core/core/http_client/dio_http_client.h"
#include "proxy_core/core/logger/logger.h"
#include "proxy_core/core/preferences/preferences.h"
#include "proxy_core/features/profile/data/profile_repository_provider.h"
#include "proxy_core/features/profile/notifier/active_profile.h"
#include "proxy_core/features/profile/parsing/link_parser.h"
#include "proxy_core/utils/ref_life_cycle.h"

namespace proxy_core {

namespace {

const Logger& logger() {
  static const Logger l(QStringLiteral("AddProfile"));
  return l;
}

using State = rt::AsyncValue<std::monostate>;

// What the repository answered, or the exception that stopped the add.
struct Attempt {
  std::optional<std::expected<void, ProfileFailure>> result;
  bool markAsActive = false;
};

}  // namespace

State AddProfile::build() {
  RefLifeCycle::disposeDelay(ref(), disposeDelay);
  // Captures the shared slot, not a token, because add() fills it later. The slot is null until a
  // link is added; adding text never sets it.
  ref().onDispose([token = cancelToken_] {
    logger().debug(QStringLiteral("disposing"));
    if (*token) (*token)->cancel();
  });
  return State::data(std::monostate{});
}

rt::Task<AddProfileOutcome> AddProfile::add(QString rawInput, QString name) {
  auto self = this->self<AddProfile>();
  if (!self->mounted()) co_return AddProfileOutcome::failedWith(QStringLiteral("the profile adder was disposed"));
  // No co_await stands between this test and setting the loading state; one there would let a
  // second add pass the test too.
  if (self->state().isLoading()) co_return AddProfileOutcome::refusedAsBusy();
  self->setState(State::loading());

  std::exception_ptr error;
  Attempt attempt;
  try {
    // The active profile follows the repository, so the repository comes first.
    auto repository = co_await self->ref().future(profileRepositoryProvider);
    if (!self->mounted()) throw rt::Error(QStringLiteral("the profile adder was disposed"));
    const auto active = co_await self->ref().future(activeProfileProvider);
    // Each wait may outlast the notifier, so mounted() is asked again before `ref()` or the state
    // is used.
    if (!self->mounted()) throw rt::Error(QStringLiteral("the profile adder was disposed"));
    // With no active profile the new one becomes active and the preference is not read.
    attempt.markAsActive = !active.has_value() || self->ref().read(Preferences::markNewProfileActive);

    if (auto link = LinkParser::parse(rawInput)) {
      logger().debug(QStringLiteral("adding profile, url: [%1]").arg(DioHttpClient::redacted(link->url)));
      auto token = CancelToken::create();
      *self->cancelToken_ = token;
      attempt.result = co_await repository->addByUrl(link->url, attempt.markAsActive, token)();
    } else {
      const auto content = LinkParser::protocol(rawInput);
      logger().debug(QStringLiteral("adding profile, content"));
      if (content.name == warpProfileName) {
        // The id is read before the new text is stored, so the delete can only hit the older
        // profile. The repository and id are passed as parameters because the coroutine frame
        // keeps parameters, while captures would die with the temporary lambda.
        if (auto existing = co_await repository->getByName(content.name)) {
          // Replaced, not awaited; a failure here is not the add's.
          rt::fireAndForget([](std::shared_ptr<ProfileRepository> repo, QString id) -> rt::Task<void> {
            co_await repo->deleteById(id)();
          }(repository, existing->id()));
        }
      }
      attempt.result = co_await repository->addByContent(content.content, name, attempt.markAsActive)();
    }
  } catch (...) {
    error = std::current_exception();
  }

  if (!error && !attempt.result)
    error = std::make_exception_ptr(rt::Error(QStringLiteral("adding the profile gave no result")));
  AddProfileOutcome outcome;
  State next = State::data(std::monostate{});
  const auto& result = attempt.result;
  if (error || !result) {
    outcome = AddProfileOutcome::failedWith(rt::describeError(error));
    next = State::error(error);
  } else if (!*result) {
    const ProfileFailure& failure = result->error();
    logger().warning(QStringLiteral("failed to add profile"), failure.toString());
    outcome = AddProfileOutcome::failedWith(failure.toString(), failure);
    next = State::error(std::make_exception_ptr(ProfileFailureError(failure)));
  } else {
    logger().info(QStringLiteral("successfully added profile, mark as active? [%1]")
                      .arg(attempt.markAsActive ? QStringLiteral("true") : QStringLiteral("false")));
  }
  // An add that ends after disposal still returns its outcome but leaves the state alone.
  if (self->mounted()) self->setState(std::move(next));
  co_return outcome;
}

}  // namespace proxy_core
