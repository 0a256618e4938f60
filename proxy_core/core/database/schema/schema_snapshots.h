#pragma once

#include <QString>

// Fixed descriptions of each stored schema version; migrations work against
// these, never against whatever the current tables look like.
namespace proxy_core::schema_snapshots {

inline constexpr int currentVersion = 3;

// Version 1: profiles without "type".
inline const QString profileEntriesV1 = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"profile_entries\" (\"id\" TEXT NOT NULL, "
    "\"active\" INTEGER NOT NULL CHECK (\"active\" IN (0, 1)), \"name\" TEXT NOT NULL, \"url\" TEXT NULL, "
    "\"last_update\" TEXT NOT NULL, \"update_interval\" INTEGER NULL, \"upload\" INTEGER NULL, "
    "\"download\" INTEGER NULL, \"total\" INTEGER NULL, \"expire\" TEXT NULL, \"web_page_url\" TEXT NULL, "
    "\"support_url\" TEXT NULL, PRIMARY KEY (\"id\"));");

// Versions 2 and 3 share this form of "profile_entries"; %1 is the table name.
inline const QString profileEntriesV2 = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"%1\" (\"id\" TEXT NOT NULL, \"type\" TEXT NOT NULL, "
    "\"active\" INTEGER NOT NULL CHECK (\"active\" IN (0, 1)), \"name\" TEXT NOT NULL, \"url\" TEXT NULL, "
    "\"last_update\" TEXT NOT NULL, \"update_interval\" INTEGER NULL, \"upload\" INTEGER NULL, "
    "\"download\" INTEGER NULL, \"total\" INTEGER NULL, \"expire\" TEXT NULL, \"web_page_url\" TEXT NULL, "
    "\"support_url\" TEXT NULL, PRIMARY KEY (\"id\"));");

// Version 3 adds the geo assets.
inline const QString geoAssetEntriesV3 = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"geo_asset_entries\" (\"id\" TEXT NOT NULL, \"type\" TEXT NOT NULL, "
    "\"active\" INTEGER NOT NULL CHECK (\"active\" IN (0, 1)), \"name\" TEXT NOT NULL, "
    "\"provider_name\" TEXT NOT NULL, \"version\" TEXT NULL, \"last_check\" TEXT NULL, PRIMARY KEY (\"id\"), "
    "UNIQUE (\"name\", \"provider_name\"));");

}  // namespace proxy_core::schema_snapshots
