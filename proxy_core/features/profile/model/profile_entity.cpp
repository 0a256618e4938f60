/*
 * Gives profiles their text form and hash, and reads the fields that both kinds share. Each shared
 * getter visits the variant, so callers need not know which kind it holds.
 */
#include <QHash>
#include <QStringList>

#include "proxy_core/core/database/codecs/text_forms.h"
#include "proxy_core/features/profile/model/profile_entity.h"

namespace proxy_core {

namespace tf = text_forms;

namespace {

// An absent value prints as "null", which keeps its place in the text.
QString optionalText(const std::optional<ProfileOptions>& o) { return o ? o->toString() : QStringLiteral("null"); }
QString optionalText(const std::optional<SubscriptionInfo>& s) { return s ? s->toString() : QStringLiteral("null"); }

}  // namespace

QString RemoteProfileEntity::toString() const {
  // One arg call fills all places in a single pass, so a name that contains "%4" is printed as it
  // is; chained calls would replace it.
  return QStringLiteral(
             "ProfileEntity.remote(id: %1, active: %2, name: %3, url: %4, lastUpdate: %5, options: %6, subInfo: %7)")
      .arg(id, tf::boolean(active), name, url, tf::dateTime(lastUpdate), optionalText(options), optionalText(subInfo));
}

QString LocalProfileEntity::toString() const {
  return QStringLiteral("ProfileEntity.local(id: %1, active: %2, name: %3, lastUpdate: %4)")
      .arg(id, tf::boolean(active), name, tf::dateTime(lastUpdate));
}

const QString& ProfileEntity::id() const {
  // The explicit reference return type matters: without it the lambda would return a copy and the
  // getter a dangling reference.
  return std::visit([](const auto& p) -> const QString& { return p.id; }, value_);
}
bool ProfileEntity::active() const {
  return std::visit([](const auto& p) { return p.active; }, value_);
}
const QString& ProfileEntity::name() const {
  return std::visit([](const auto& p) -> const QString& { return p.name; }, value_);
}
const QDateTime& ProfileEntity::lastUpdate() const {
  return std::visit([](const auto& p) -> const QDateTime& { return p.lastUpdate; }, value_);
}
QString ProfileEntity::toString() const {
  return std::visit([](const auto& p) { return p.toString(); }, value_);
}

std::size_t qHash(const ProfileEntity& p, std::size_t seed) {
  // Milliseconds since the epoch match how QDateTime compares, by instant and not by time zone.
  seed = qHashMulti(seed, static_cast<int>(p.type()), p.id(), p.active(), p.name(), p.lastUpdate().toMSecsSinceEpoch());
  if (const auto* r = p.remote()) {
    seed = qHashMulti(seed, r->url, r->options ? qHash(*r->options) : 0, r->subInfo ? qHash(*r->subInfo) : 0);
  }
  return seed;
}

}  // namespace proxy_core
