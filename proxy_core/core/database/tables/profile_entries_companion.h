#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "proxy_core/core/database/sql/sql_value.h"
#include "proxy_core/core/database/tables/column_value.h"
#include "proxy_core/core/model/profile_type.h"

namespace proxy_core {

// Insert and update record of "profile_entries": every column is either set
// (nullable ones possibly to null) or absent; an update writes only the set ones.
struct ProfileEntriesCompanion {
  ColumnValue<QString> id;
  ColumnValue<ProfileType> type;
  ColumnValue<bool> active;
  ColumnValue<QString> name;
  ColumnValue<std::optional<QString>> url;
  ColumnValue<QDateTime> lastUpdate;
  ColumnValue<std::optional<std::chrono::milliseconds>> updateInterval;
  ColumnValue<std::optional<std::int64_t>> upload;
  ColumnValue<std::optional<std::int64_t>> download;
  ColumnValue<std::optional<std::int64_t>> total;
  ColumnValue<std::optional<QDateTime>> expire;
  ColumnValue<std::optional<QString>> webPageUrl;
  ColumnValue<std::optional<QString>> supportUrl;

  // An insert record: the five required columns set, the others absent.
  static ProfileEntriesCompanion insert(QString id, ProfileType type, bool active, QString name, QDateTime lastUpdate);

  bool operator==(const ProfileEntriesCompanion&) const = default;
  QString toString() const;

  // Throws InvalidDataError when the record cannot be written.
  void validate(bool isInsert) const;
  // The set columns as (quoted column name, SQL value) pairs, in column order.
  std::vector<std::pair<QString, SqlValue>> setColumns() const;
};

}  // namespace proxy_core
