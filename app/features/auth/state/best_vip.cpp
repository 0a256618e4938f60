/*
 * Picks one membership level and expiry from the entries of a user object. Each usable entry
 * updates two running maxima in a single pass, one over all entries and one over those still
 * active, and the active one wins at the end. An expiry may come as a number or as text, so it is
 * first reduced to seconds and then printed in one format.
 */
#include "app/features/auth/state/best_vip.h"

#include <QDateTime>

#include "app/features/auth/state/answer_fields.h"

namespace app {

namespace {

// Larger epochs are taken as milliseconds: 1'700'000'000'000 becomes 1'700'000'000 seconds, while
// 1'700'000'000 stays as it is.
constexpr qint64 kMillisThreshold = 1'000'000'000'000;

bool isForever(const nlohmann::json& entry) {
  const auto it = entry.find("is_forever");
  if (it == entry.end()) return false;
  if (it->is_number()) return it->get<double>() == 1.0;
  return json_fields::text(entry, "is_forever") == QStringLiteral("1");
}

// Seconds since the epoch of "expire_at", or none.
std::optional<qint64> expirySeconds(const nlohmann::json& entry) {
  const auto it = entry.find("expire_at");
  if (it == entry.end()) return std::nullopt;
  if (auto epoch = _asInt(*it)) return *epoch > kMillisThreshold ? *epoch / 1000 : *epoch;
  if (!it->is_string()) return std::nullopt;
  QString text = QString::fromStdString(it->get<std::string>());
  if (text.isEmpty()) return std::nullopt;
  // Turns "2030-01-02 03:04:05" into the ISO form with "T"; without an offset it is read as local
  // time.
  text.replace(QLatin1Char(' '), QLatin1Char('T'));
  const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!t.isValid()) return std::nullopt;
  return t.toMSecsSinceEpoch() / 1000;
}

QString expiryText(qint64 seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

}  // namespace

BestVip _extractBestVip(const nlohmann::json& userObject, qint64 nowSeconds) {
  const auto list = userObject.is_object() ? userObject.find("info") : userObject.end();
  // The -1 start keeps both levels dereferenceable and lets level 0 win; it never leaves the
  // function.
  BestVip best{-1, std::nullopt};
  BestVip bestActive{-1, std::nullopt};
  if (list != userObject.end() && list->is_array()) {
    for (const auto& entry : *list) {
      if (!entry.is_object()) continue;
      const auto level = intMember(entry, "vip_level");
      if (!level || *level < 0) continue;
      bool active = false;
      std::optional<QString> expiry;
      if (isForever(entry)) {
        active = true;
        expiry = QStringLiteral("forever");
      } else if (const auto seconds = expirySeconds(entry)) {
        // An entry expiring exactly now no longer counts as active.
        active = *seconds > nowSeconds;
        expiry = expiryText(*seconds);
      }
      // Strict comparison keeps the first of equal levels. With level 3 expired and level 1
      // active, best holds 3 but 1 is returned.
      if (*level > *best.level) best = {level, expiry};
      if (active && *level > *bestActive.level) bestActive = {level, expiry};
    }
  }
  if (*bestActive.level >= 0) return bestActive;
  if (*best.level >= 0) return best;
  return {};
}

}  // namespace app
