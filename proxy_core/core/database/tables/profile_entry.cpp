/*
 * Converts a stored profile between its forms: a result row becomes a ProfileEntry, and an entry
 * becomes JSON, readable text or a hash. Reading goes by position, so the select list and
 * fromRow() form a pair and have to change together. A new column also needs its place in
 * toString(), toJson() and qHash().
 */
#include "proxy_core/core/database/tables/profile_entry.h"

#include <QHash>

#include "proxy_core/core/database/codecs/column_codecs.h"
#include "proxy_core/core/database/codecs/text_forms.h"
#include "runtime/checked_numbers.h"
#include "runtime/error_text.h"

namespace proxy_core {

namespace codec = column_codecs;
namespace tf = text_forms;

QString ProfileEntry::toString() const {
  return QStringLiteral(
             "ProfileEntry(id: %1, type: %2, active: %3, name: %4, url: %5, lastUpdate: %6, updateInterval: %7, "
             "upload: %8, download: %9, total: %10, expire: %11, webPageUrl: %12, supportUrl: %13)")
      .arg(id, QStringLiteral("ProfileType.") + profileTypeName(type), tf::boolean(active), name, tf::orNull(url),
           tf::dateTime(lastUpdate), tf::orNull(updateInterval), tf::orNull(upload), tf::orNull(download))
      .arg(tf::orNull(total), tf::orNull(expire), tf::orNull(webPageUrl), tf::orNull(supportUrl));
}

nlohmann::ordered_json ProfileEntry::toJson() const {
  auto text = [](const std::optional<QString>& v) -> nlohmann::ordered_json {
    // A default-constructed JSON value is null, so an empty optional keeps its key in the output
    // with a null value.
    return v ? nlohmann::ordered_json(v->toStdString()) : nlohmann::ordered_json();
  };
  auto integer = [](const std::optional<std::int64_t>& v) -> nlohmann::ordered_json {
    return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json();
  };
  nlohmann::ordered_json j;
  j["id"] = id.toStdString();
  j["type"] = profileTypeName(type).toStdString();
  j["active"] = active;
  j["name"] = name.toStdString();
  j["url"] = text(url);
  // Dates are written as milliseconds since the epoch, unlike the interval below, which is in
  // microseconds.
  j["lastUpdate"] = lastUpdate.toMSecsSinceEpoch();
  // Microseconds; a duration too long for them is an error, not a wrapped number.
  if (updateInterval) {
    // One hour is 3,600,000 ms and becomes 3,600,000,000. The 64-bit limit is reached at roughly
    // 9.2e15 ms, and beyond it the whole conversion throws.
    const auto us = rt::checked::multiply(updateInterval->count(), 1000);
    if (!us) throw rt::Error(QStringLiteral("update interval out of range"));
    j["updateInterval"] = *us;
  } else {
    j["updateInterval"] = nullptr;
  }
  j["upload"] = integer(upload);
  j["download"] = integer(download);
  j["total"] = integer(total);
  j["expire"] = expire ? nlohmann::ordered_json(expire->toMSecsSinceEpoch()) : nlohmann::ordered_json();
  j["webPageUrl"] = text(webPageUrl);
  j["supportUrl"] = text(supportUrl);
  return j;
}

const QString& ProfileEntry::selectColumns() {
  static const QString columns = QStringLiteral(
      "\"id\", \"type\", \"active\", \"name\", \"url\", \"last_update\", \"update_interval\", \"upload\", "
      "\"download\", \"total\", \"expire\", \"web_page_url\", \"support_url\"");
  return columns;
}

// Index n is the nth name in selectColumns() counted from 0, so 5 is last_update and 10 is expire.
// Because of at(), a row with fewer than 13 values throws std::out_of_range instead of being read
// past its end.
ProfileEntry ProfileEntry::fromRow(const SqlRow& r) {
  ProfileEntry e;
  e.id = codec::requireText(r.at(0));
  e.type = profileTypeFromName(codec::requireText(r.at(1)));
  e.active = codec::decodeBool(r.at(2));
  e.name = codec::requireText(r.at(3));
  e.url = codec::optionalText(r.at(4));
  e.lastUpdate = codec::decodeDateTime(codec::requireText(r.at(5)));
  // A NULL interval leaves the optional empty; only a stored number is decoded.
  if (auto s = codec::optionalInt(r.at(6))) e.updateInterval = codec::decodeDuration(*s);
  e.upload = codec::optionalInt(r.at(7));
  e.download = codec::optionalInt(r.at(8));
  e.total = codec::optionalInt(r.at(9));
  if (auto t = codec::optionalText(r.at(10))) e.expire = codec::decodeDateTime(*t);
  e.webPageUrl = codec::optionalText(r.at(11));
  e.supportUrl = codec::optionalText(r.at(12));
  return e;
}

std::size_t qHash(const ProfileEntry& e, std::size_t seed) {
  return qHashMulti(seed, e.id, static_cast<int>(e.type), e.active, e.name, e.url.value_or(QString()),
                    e.lastUpdate.toMSecsSinceEpoch(), e.updateInterval ? e.updateInterval->count() : -1,
                    e.upload.value_or(-1), e.download.value_or(-1), e.total.value_or(-1),
                    e.expire ? e.expire->toMSecsSinceEpoch() : -1, e.webPageUrl.value_or(QString()),
                    e.supportUrl.value_or(QString()));
}

}  // namespace proxy_core
