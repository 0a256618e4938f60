/*
 * Covers the repository that hands out the full option record as a result value. One test goes
 * through the real providers, one replaces the source with a failing task, and one reads the
 * provider before and after its preferences store has opened.
 */
#include <gtest/gtest.h>

#include "config_option_fixture.h"
#include "proxy_core/features/config_option/config_option_repository_provider.h"
#include "support/fake_clock.h"

using namespace proxy_core;
using testing_support::await;
using testing_support::ConfigOptionFixture;

namespace {

using ConfigOptionRepositoryTest = ConfigOptionFixture;

TEST_F(ConfigOptionRepositoryTest, YieldsTheCurrentRecord) {
  open();
  auto repository = container->read(configOptionRepositoryProvider);
  await(container->notifier(ConfigOptions::mixedPort)->update(qint64(8080)));
  // The first call returns a deferred operation and the second starts it. The repository was made
  // before the port changed, so 8080 shows that it does not hold on to an earlier record.
  const auto result = await(repository->getFullSingboxConfigOption()());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->mixedPort, 8080);
  EXPECT_EQ(*result, record());
}

TEST_F(ConfigOptionRepositoryTest, AnyFailureBecomesUnexpected) {
  ConfigOptionRepository repository([]() -> rt::Task<SingboxConfigOption> {
    throw rt::Error("options unavailable");
    // Never reached, but co_return makes the lambda a coroutine, so the error is raised inside the
    // coroutine body and reaches the repository through the task.
    co_return SingboxConfigOption{};
  });
  const auto result = await(repository.getFullSingboxConfigOption()());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), ConfigOptionFailure::unexpected("options unavailable"));
  EXPECT_EQ(result.error().toString(), "ConfigOptionFailure.unexpected(error: options unavailable, stackTrace: null)");
}

TEST_F(ConfigOptionRepositoryTest, NeedsTheStoreOpen) {
  // A store still opening: the repository cannot be made yet.
  testing_support::FakeClock clock;
  rt::ProviderContainer opening(std::vector<rt::Override>{sharedPreferencesProvider.overrideWith(
                                    [](rt::Ref& ref) -> rt::Task<std::shared_ptr<SharedPreferences>> {
                                      // Sleeps on the container's fake clock, so the store stays
                                      // unopened until the test advances that clock by one second.
                                      co_await rt::sleepFor(ref.clock(), std::chrono::seconds(1));
                                      co_return SharedPreferences::inMemory();
                                    })},
                                &clock);
  EXPECT_ANY_THROW(opening.read(configOptionRepositoryProvider));
  clock.advance(std::chrono::seconds(1));
  EXPECT_NO_THROW(opening.read(configOptionRepositoryProvider));
}

}  // namespace
