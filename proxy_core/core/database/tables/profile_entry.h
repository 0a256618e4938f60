/*
 * Declares the in-memory form of a stored profile, along with its conversions and what it needs to
 * serve as a hash key. Optional fields mirror columns that may be NULL.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

#include "proxy_core/core/database/sql/sql_connection.h"
#include "proxy_core/core/model/profile_type.h"

namespace proxy_core {

// One row of "profile_entries", fields in column order.
struct ProfileEntry {
  QString id;
  ProfileType type = ProfileType::local;
  bool active = false;
  QString name;
  std::optional<QString> url;
  QDateTime lastUpdate;
  std::optional<std::chrono::milliseconds> updateInterval;
  std::optional<std::int64_t> upload;
  std::optional<std::int64_t> download;
  std::optional<std::int64_t> total;
  std::optional<QDateTime> expire;
  std::optional<QString> webPageUrl;
  std::optional<QString> supportUrl;

  bool operator==(const ProfileEntry&) const = default;
  QString toString() const;
  nlohmann::ordered_json toJson() const;

  // The columns in the order that fromRow() expects.
  static const QString& selectColumns();
  static ProfileEntry fromRow(const SqlRow& row);
};

// Declared in the same namespace as the struct, so that QHash and QSet find it through
// argument-dependent lookup.
std::size_t qHash(const ProfileEntry& e, std::size_t seed = 0);

}  // namespace proxy_core
