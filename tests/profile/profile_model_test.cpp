/*
 * Checks the profile types and the mappers that carry them to and from table rows. Text forms are
 * compared literally, and failures by value and hash. The mapper tests turn on the difference
 * between a column that is absent, and so left alone, and one that is present but null, and so
 * overwritten. Row conversion is tried with complete, partial and invalid rows.
 */
#include <gtest/gtest.h>

#include "proxy_core/features/profile/model/profile_entity.h"
#include "proxy_core/features/profile/model/profile_entity_mapper.h"
#include "proxy_core/features/profile/model/profile_entry_mapper.h"
#include "proxy_core/features/profile/model/profile_failure.h"
#include "proxy_core/features/profile/model/remote_profile_entity_mapper.h"

using namespace proxy_core;

namespace {

const QDateTime kWhen(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::UTC);

// A valid remote row with its seven optional columns unset, so each case adds only the columns it
// is about.
ProfileEntry remoteRow() {
  ProfileEntry e;
  e.id = QStringLiteral("id-1");
  e.type = ProfileType::remote;
  e.active = true;
  e.name = QStringLiteral("Sub");
  e.url = QStringLiteral("https://example.com/sub");
  e.lastUpdate = kWhen;
  return e;
}

}  // namespace

TEST(ProfileModel, TextForms) {
  const RemoteProfileEntity remote{QStringLiteral("a"),
                                   true,
                                   QStringLiteral("n"),
                                   QStringLiteral("https://x.com"),
                                   kWhen,
                                   ProfileOptions{std::chrono::hours(2)},
                                   std::nullopt};
  // Absent parts print as null, and an interval prints with six fractional digits: two hours
  // become 2:00:00.000000. The UTC time ends in Z and keeps its milliseconds even when they are
  // zero.
  EXPECT_EQ(ProfileEntity(remote).toString(),
            QStringLiteral(
                "ProfileEntity.remote(id: a, active: true, name: n, url: https://x.com, lastUpdate: "
                "2024-05-01 10:20:30.000Z, options: ProfileOptions(updateInterval: 2:00:00.000000), subInfo: null)"));
  EXPECT_EQ(ProfileEntity(LocalProfileEntity{QStringLiteral("b"), false, QStringLiteral("m"), kWhen}).toString(),
            QStringLiteral("ProfileEntity.local(id: b, active: false, name: m, lastUpdate: 2024-05-01 10:20:30.000Z)"));
  EXPECT_EQ(ProfileFailure::invalidConfig(QStringLiteral("bad")).toString(),
            QStringLiteral("ProfileFailure.invalidConfig(message: bad)"));
  EXPECT_EQ(ProfileFailure::unexpected().toString(),
            QStringLiteral("ProfileFailure.unexpected(error: null, stackTrace: null)"));
}

TEST(ProfileModel, UnexpectedFailuresCompareTheirErrorsElementByElement) {
  // The two lists are built separately, so equality must come from their contents and not from
  // shared storage. Equal failures must also hash alike to work as keys.
  const auto a = ProfileFailure::unexpected(QVariantList{1, QStringLiteral("x")});
  const auto b = ProfileFailure::unexpected(QVariantList{1, QStringLiteral("x")});
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  EXPECT_NE(a, ProfileFailure::unexpected(QVariantList{1, QStringLiteral("y")}));
  // The same payload "x" under different kinds stays unequal.
  EXPECT_NE(ProfileFailure::invalidConfig(QStringLiteral("x")), ProfileFailure::unexpected(QStringLiteral("x")));
  // A failure that travelled as an exception comes back as itself.
  const auto wrapped = std::make_exception_ptr(ProfileFailureError(ProfileFailure::invalidConfig(QStringLiteral("e"))));
  // unexpected looks inside the exception pointer: a ProfileFailureError gives back the failure it
  // carries, so no second layer is wrapped around it.
  EXPECT_EQ(ProfileFailure::unexpected(wrapped), ProfileFailure::invalidConfig(QStringLiteral("e")));
}

TEST(ProfileMappers, RemoteProfileWithoutOptionalPartsRoundTrips) {
  const RemoteProfileEntity remote{
      QStringLiteral("a"), false,       QStringLiteral("n"), QStringLiteral("https://x.com"), kWhen,
      std::nullopt,        std::nullopt};
  const auto values = ProfileEntityMapper::toEntry(remote);
  // All seven optional columns are written, as null.
  EXPECT_EQ(values.updateInterval, std::optional<std::chrono::milliseconds>());
  // present() says that the column is written and value() says with what. Present with an empty
  // value therefore clears old data, which an absent column would keep.
  EXPECT_TRUE(values.upload.present() && !values.upload.value());
  EXPECT_TRUE(values.supportUrl.present() && !values.supportUrl.value());
  // The values are positional and must follow the field order of ProfileEntry: six filled fields,
  // then the seven optional ones left empty.
  ProfileEntry row{values.id.value(),
                   values.type.value(),
                   values.active.value(),
                   values.name.value(),
                   values.url.value(),
                   values.lastUpdate.value(),
                   {},
                   {},
                   {},
                   {},
                   {},
                   {},
                   {}};
  EXPECT_EQ(ProfileEntryMapper::toEntity(row), ProfileEntity(remote));

  const auto local =
      ProfileEntityMapper::toEntry(LocalProfileEntity{QStringLiteral("b"), true, QStringLiteral("m"), kWhen});
  // For a local profile the remote columns are absent, not null, so the entry does not write them
  // at all.
  EXPECT_FALSE(local.url.present());
  EXPECT_FALSE(local.upload.present());
}

TEST(ProfileMappers, RowsBecomeProfiles) {
  struct Case {
    const char* label;
    // Changes a fresh remote row before it is mapped; check then receives the resulting profile.
    std::function<void(ProfileEntry&)> edit;
    std::function<void(const ProfileEntity&)> check;
  };
  const Case cases[] = {
      {"sub info needs all four numbers",
       [](ProfileEntry& e) {
         // Only expire is missing. Three numbers and a page address are not enough, so the whole
         // sub info is dropped, the address included.
         e.upload = 1;
         e.download = 2;
         e.total = 3;
         e.webPageUrl = QStringLiteral("https://page.com");
       },
       [](const ProfileEntity& p) { EXPECT_FALSE(p.remote()->subInfo); }},
      {"full sub info",
       [](ProfileEntry& e) {
         // With all four numbers set, the two addresses remain optional: the support address is
         // carried over and the unset page address stays empty.
         e.upload = 1;
         e.download = 2;
         e.total = 3;
         e.expire = kWhen;
         e.supportUrl = QStringLiteral("https://support.com");
         e.updateInterval = std::chrono::hours(1);
       },
       [](const ProfileEntity& p) {
         // Stops here when the sub info is missing, since the next lines dereference it.
         ASSERT_TRUE(p.remote()->subInfo);
         EXPECT_EQ(p.remote()->subInfo->total, 3);
         EXPECT_EQ(p.remote()->subInfo->supportUrl, QStringLiteral("https://support.com"));
         EXPECT_EQ(p.remote()->subInfo->webPageUrl, std::nullopt);
         EXPECT_EQ(p.remote()->options->updateInterval, std::chrono::hours(1));
       }},
      {"local rows ignore remote columns",
       [](ProfileEntry& e) {
         // The row keeps the url from remoteRow and gains four numbers. Comparing with a plain
         // local profile shows that none of them has an effect.
         e.type = ProfileType::local;
         e.upload = e.download = e.total = 1;
         e.expire = kWhen;
       },
       [](const ProfileEntity& p) {
         EXPECT_EQ(p, ProfileEntity(LocalProfileEntity{QStringLiteral("id-1"), true, QStringLiteral("Sub"), kWhen}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto row = remoteRow();
    c.edit(row);
    c.check(ProfileEntryMapper::toEntity(row));
  }
  // A remote row without an address cannot become a profile, so the mapper throws instead of
  // filling in an empty address.
  auto broken = remoteRow();
  broken.url.reset();
  EXPECT_THROW(ProfileEntryMapper::toEntity(broken), rt::Error);
}

TEST(ProfileMappers, SubInfoPatchTouchesOnlySubscriptionColumns) {
  // The profile has a name, an address and a one-hour interval, so their absence from the patch
  // shows that they were left out on purpose.
  const RemoteProfileEntity none{QStringLiteral("a"), true,  QStringLiteral("n"),
                                 QStringLiteral("u"), kWhen, ProfileOptions{std::chrono::hours(1)},
                                 std::nullopt};
  const auto patch = RemoteProfileEntityMapper::subInfoPatch(none);
  // Applying the patch must not change these seven columns, so a refresh of the subscription
  // numbers keeps the user's name, active flag and interval.
  for (bool present : {patch.id.present(), patch.type.present(), patch.active.present(), patch.name.present(),
                       patch.url.present(), patch.lastUpdate.present(), patch.updateInterval.present()})
    EXPECT_FALSE(present);
  // Without sub info the columns are still written, as null, so numbers from an earlier download
  // do not linger in the row.
  EXPECT_TRUE(patch.upload.present() && !patch.upload.value());
  EXPECT_TRUE(patch.expire.present() && !patch.expire.value());
  EXPECT_TRUE(patch.webPageUrl.present() && !patch.webPageUrl.value());
}
