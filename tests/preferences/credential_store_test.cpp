/*
 * Checks the in-memory credential store through its awaited calls: a written value can be read
 * repeatedly until it is removed, and a store created as unavailable keeps nothing.
 */
#include <gtest/gtest.h>

#include "proxy_core/core/secure_storage/credential_store.h"
#include "support/event_loop.h"

using testing_support::await;

namespace {

TEST(InMemoryCredentialStore, ReadsWritesAndRemoves) {
  auto store = proxy_core::makeInMemoryCredentialStore();
  EXPECT_TRUE(store->available());
  // An absent key gives nullopt, which stays distinct from a stored empty text.
  EXPECT_EQ(await(store->read("k")), std::nullopt);
  EXPECT_TRUE(await(store->write("k", "secret")));
  EXPECT_EQ(await(store->read("k")), QString("secret"));
  EXPECT_EQ(await(store->read("k")), QString("secret"));  // reading leaves the value in place
  EXPECT_TRUE(await(store->remove("k")));
  EXPECT_EQ(await(store->read("k")), std::nullopt);
}

TEST(InMemoryCredentialStore, UnavailableStoreRefusesWrites) {
  auto store = proxy_core::makeInMemoryCredentialStore(false);
  EXPECT_FALSE(store->available());
  EXPECT_FALSE(await(store->write("k", "secret")));
  // Reading an unavailable store still completes with nullopt; it does not throw.
  EXPECT_EQ(await(store->read("k")), std::nullopt);
}

}  // namespace
