/*
 * Models a profile as one of two plain structs inside a variant wrapper. The wrapper offers the
 * shared fields directly and gives access to the rest through a pointer to the concrete kind.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>

#include "proxy_core/core/model/profile_type.h"
#include "proxy_core/features/profile/model/profile_options.h"
#include "proxy_core/features/profile/model/subscription_info.h"

namespace proxy_core {

// A profile fetched from a subscription address.
struct RemoteProfileEntity {
  // Code elsewhere fills these structs by position, so the field order is part of their use.
  QString id;
  bool active = false;
  QString name;
  QString url;
  QDateTime lastUpdate;
  std::optional<ProfileOptions> options;
  std::optional<SubscriptionInfo> subInfo;

  bool operator==(const RemoteProfileEntity&) const = default;
  QString toString() const;
};

// A profile stored from configuration text.
struct LocalProfileEntity {
  QString id;
  bool active = false;
  QString name;
  QDateTime lastUpdate;

  bool operator==(const LocalProfileEntity&) const = default;
  QString toString() const;
};

// Either case; the fields both share are readable here.
class ProfileEntity {
 public:
  // Implicit on purpose of use: a function that returns or takes ProfileEntity can be given either
  // struct directly.
  ProfileEntity(RemoteProfileEntity remote) : value_(std::move(remote)) {}  // NOLINT(google-explicit-constructor)
  ProfileEntity(LocalProfileEntity local) : value_(std::move(local)) {}     // NOLINT(google-explicit-constructor)

  // Derived from the variant, so the type can't disagree with the stored data.
  ProfileType type() const { return isRemote() ? ProfileType::remote : ProfileType::local; }
  bool isRemote() const { return std::holds_alternative<RemoteProfileEntity>(value_); }
  // Null when the profile is local. The pointer refers into this object and must not outlive it.
  const RemoteProfileEntity* remote() const { return std::get_if<RemoteProfileEntity>(&value_); }
  const LocalProfileEntity* local() const { return std::get_if<LocalProfileEntity>(&value_); }

  const QString& id() const;
  bool active() const;
  const QString& name() const;
  const QDateTime& lastUpdate() const;

  bool operator==(const ProfileEntity&) const = default;
  QString toString() const;

 private:
  std::variant<RemoteProfileEntity, LocalProfileEntity> value_;
};

// Has to stay consistent with operator==: equal profiles need equal hashes.
std::size_t qHash(const ProfileEntity& p, std::size_t seed = 0);

}  // namespace proxy_core
