#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace app {

// One feedback entry as the server keeps it. fromJson is strict: a member
// of the wrong type throws rt::Error, which fails the whole list.
struct FeedbackListItem {
  qint64 id = 0;
  qint64 userId = 0;
  QString type;
  QString content;
  std::optional<QString> imgUrl;  // one address, or the JSON text of a list of them
  int status = 0;                 // 0 submitted, 1 being processed, 2 answered
  std::optional<QString> reply;
  QString createdAt;  // shown as sent
  QString updatedAt;

  bool operator==(const FeedbackListItem&) const = default;
  QString toString() const;

  nlohmann::ordered_json toJson() const;
  static FeedbackListItem fromJson(const nlohmann::json& json);
};

size_t qHash(const FeedbackListItem& item, size_t seed = 0);

// The addresses an `imgUrl` text holds: a text that starts with "[" and
// decodes to a list gives its non-empty elements; anything else is one address.
QStringList _parseUrls(const QString& imgUrl);

}  // namespace app
