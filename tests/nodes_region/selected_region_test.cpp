/*
 * Checks which region counts as selected and what the persistors write to the preferences. A
 * Fixture puts an in-memory store and fixed region lists into a provider container. The selected
 * region is worked out from the uid chosen in this process or the stored one, the stored auto
 * flag, the saved record and then the lists. The write tests go the other way and read the store
 * after each action.
 */
#include <gtest/gtest.h>

#include "app/features/nodes/region/region_actions.h"
#include "app/features/nodes/region/region_lists.h"
#include "app/features/nodes/region/region_preference_keys.h"
#include "app/features/nodes/region/saved_region.h"
#include "app/features/nodes/region/selected_region.h"
#include "app/features/nodes/region/selected_region_uid.h"
#include "proxy_core/core/preferences/shared_preferences_provider.h"
#include "support/event_loop.h"

using app::Region;
using testing_support::await;

namespace {

// Only uid and isoCode are set; the other fields keep their defaults, so regions differ just where
// a test wants them to.
Region region(const char* uid, const char* iso) {
  Region r;
  r.uid = QString::fromLatin1(uid);
  r.isoCode = QString::fromLatin1(iso);
  return r;
}

// The lists and the store are the test's; no server is involved.
struct Fixture {
  explicit Fixture(std::map<QString, QVariant> stored, std::vector<Region> all = {}, std::vector<Region> free = {})
      : store(proxy_core::SharedPreferences::inMemory(std::move(stored))),
        c({proxy_core::sharedPreferencesProvider.overrideWithValue(store),
           app::allRegionsProvider.overrideWithValue(std::move(all)),
           app::freeRegionsProvider.overrideWithValue(std::move(free))}) {}

  std::optional<Region> selected() {
    (void)c.read(app::selectedRegionProvider);
    // The first read starts the provider. The condition is never true, so the event loop runs
    // until the limit is used up, and the second read then sees the settled value.
    testing_support::processUntil([] { return false; }, 30);
    return c.read(app::selectedRegionProvider);
  }

  // Declared before c because c's initialiser uses it, and members are initialised in the order of
  // declaration.
  std::shared_ptr<proxy_core::SharedPreferences> store;
  rt::ProviderContainer c;
};

QString savedJson(const Region& r) { return QString::fromStdString(r.toSavedJson().dump()); }

}  // namespace

TEST(SelectedRegionTest, OrderOfDecision) {
  using K = std::map<QString, QVariant>;
  const QString uidKey = app::region_keys::kSelectedUid, autoKey = app::region_keys::kSelectedIsAuto,
                jsonKey = app::region_keys::kSelectedJson;
  // No value in chosen means that nothing was picked in this process; no value in expectedUid
  // means that no region may be found.
  struct Case {
    const char* name;
    K stored;
    std::optional<QString> chosen;
    std::optional<QString> expectedUid;
  };
  const auto jp = region("all_3", "JP");
  // The uid all_9 is in neither list, so only the saved record can supply it. all_3 is in the full
  // list and free_1 in the free list, while all_77 is nowhere and yields no region.
  const std::vector<Case> cases = {
      {"nothing stored or chosen", {}, std::nullopt, std::nullopt},
      {"stored auto uid", {{uidKey, "auto_0"}}, std::nullopt, "auto_0"},
      {"stored auto flag wins over a stored uid", {{uidKey, "all_3"}, {autoKey, true}}, std::nullopt, "auto_0"},
      {"a choice of this process ignores the stored flag", {{autoKey, true}}, "all_3", "all_3"},
      {"saved record of that uid",
       {{uidKey, "all_9"}, {jsonKey, savedJson(region("all_9", "XX"))}},
       std::nullopt,
       "all_9"},
      {"saved record of another uid: full list",
       {{uidKey, "all_3"}, {jsonKey, savedJson(region("all_9", "XX"))}},
       std::nullopt,
       "all_3"},
      {"corrupt saved record: free list", {{uidKey, "free_1"}, {jsonKey, "{oops"}}, std::nullopt, "free_1"},
      {"unknown uid", {{uidKey, "all_77"}}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // A new store and container for each case keeps a choice from leaking into the next one.
    Fixture f(c.stored, {jp, region("all_1", "HK")}, {region("free_1", "HK")});
    // Set before the first read of the selected region, so the choice is already there when the
    // decision is made.
    if (c.chosen) f.c.notifier(app::selectedRegionUidProvider)->set(*c.chosen);
    const auto got = f.selected();
    ASSERT_EQ(got.has_value(), c.expectedUid.has_value()) << c.name;
    if (got) EXPECT_EQ(got->uid, *c.expectedUid) << c.name;
  }
}

TEST(SelectedRegionTest, SavedRecordIsPreferredOverTheListCopy) {
  auto saved = region("all_3", "JP");
  // The name is the only difference from the list's copy and shows which of the two was returned.
  saved.countryName = QStringLiteral("saved copy");
  Fixture f({{app::region_keys::kSelectedUid, "all_3"}, {app::region_keys::kSelectedJson, savedJson(saved)}},
            {region("all_3", "JP")});
  EXPECT_EQ(f.selected()->countryName, "saved copy");
}

TEST(SelectedRegionTest, SelectAutoAndPersistors) {
  Fixture f({{app::region_keys::kSelectedUid, "free_1"}}, {}, {region("free_1", "HK")});
  EXPECT_EQ(f.selected()->uid, "free_1");

  // Choosing auto writes three keys together: the uid auto_0, the flag true and the full record.
  await(f.c.read(app::selectAutoRegionProvider)());
  EXPECT_EQ(f.store->getString(app::region_keys::kSelectedUid), "auto_0");
  EXPECT_EQ(f.store->getBool(app::region_keys::kSelectedIsAuto), true);
  EXPECT_EQ(Region::fromSavedJson(*f.store->getString(app::region_keys::kSelectedJson))->uid, "auto_0");
  const auto chosen = f.selected();
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(chosen->isAutoSelected);

  // Saving by uid alone must also reset the flag. It is still true from the auto choice, and a
  // stored flag that stays true would win over free_1 at the next start.
  await(f.c.read(app::selectedRegionPersistorProvider)(QStringLiteral("free_1")));
  EXPECT_EQ(f.store->getString(app::region_keys::kSelectedUid), "free_1");
  EXPECT_EQ(f.store->getBool(app::region_keys::kSelectedIsAuto), false);

  // A free region stores the flag false even when its server record said true.
  auto fromServer = region("free_1", "HK");
  fromServer.isAutoSelected = true;
  await(f.c.read(app::selectedRegionFullPersistorProvider)(fromServer));
  EXPECT_EQ(f.store->getBool(app::region_keys::kSelectedIsAuto), false);
  // The saved record has its own copy of the flag, which has to agree with the separate key.
  EXPECT_FALSE(
      nlohmann::json::parse(f.store->getString(app::region_keys::kSelectedJson)->toStdString())["is_auto_selected"]
          .get<bool>());
}
