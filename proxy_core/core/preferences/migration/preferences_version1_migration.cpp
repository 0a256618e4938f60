/*
 * Rewrites stored engine options from version 0 to the keys and texts of version 1. migrate()
 * updates service-mode and ipv6-mode in place, moves two DNS strategies and the local DNS port to
 * new keys, and then deletes four old keys. Reads go through text() and integer(), so an option
 * that was never stored stays absent. A write or removal the store refuses throws, which ends the
 * step before the runner records the new version.
 */
#include "proxy_core/core/preferences/migration/preferences_version1_migration.h"

#include "runtime/error_text.h"

namespace proxy_core {

QString PreferencesVersion1Migration::serviceMode(const QString& stored) {
  // Current texts map to themselves, here and in the two functions below, so repeating the step
  // changes nothing. An unknown text such as "foo" falls through to "system-proxy".
  if (stored == u"proxy" || stored == u"system-proxy" || stored == u"vpn") return stored;
  if (stored == u"systemProxy") return QStringLiteral("system-proxy");
  if (stored == u"tun") return QStringLiteral("vpn");
  return QStringLiteral("system-proxy");
}

QString PreferencesVersion1Migration::ipv6Mode(const QString& stored) {
  if (stored == u"ipv4_only" || stored == u"prefer_ipv4" || stored == u"prefer_ipv6" || stored == u"ipv6_only")
    return stored;
  if (stored == u"enable") return QStringLiteral("prefer_ipv4");
  if (stored == u"prefer") return QStringLiteral("prefer_ipv6");
  if (stored == u"only") return QStringLiteral("ipv6_only");
  return QStringLiteral("ipv4_only");  // "disable" and anything else
}

QString PreferencesVersion1Migration::domainStrategy(const QString& stored) {
  if (stored == u"ipv4_only" || stored == u"prefer_ipv4" || stored == u"prefer_ipv6" || stored == u"ipv6_only")
    return stored;
  if (stored == u"preferIpv6") return QStringLiteral("prefer_ipv6");
  if (stored == u"preferIpv4") return QStringLiteral("prefer_ipv4");
  if (stored == u"ipv4Only") return QStringLiteral("ipv4_only");
  if (stored == u"ipv6Only") return QStringLiteral("ipv6_only");
  // renameDomainStrategy() still stores this result, so the new key exists afterwards instead of
  // being absent.
  return QString();  // "auto" and anything else
}

void PreferencesVersion1Migration::dropUnexpected(const QString& key, const QVariant& value) {
  log_.warning(QStringLiteral("unexpected %1 under [%2], removed").arg(QString::fromUtf8(value.typeName()), key));
  remove(key);
}

std::optional<QString> PreferencesVersion1Migration::text(const QString& key) {
  const QVariant v = store_->get(key);
  if (!v.isValid()) return std::nullopt;
  if (v.typeId() == QMetaType::QString) return v.toString();
  // After the removal the caller sees the same nullopt as for an absent key, so migrate() needs no
  // branch for wrong kinds. A refused removal throws from here.
  dropUnexpected(key, v);
  return std::nullopt;
}

std::optional<qint64> PreferencesVersion1Migration::integer(const QString& key) {
  const QVariant v = store_->get(key);
  if (!v.isValid()) return std::nullopt;
  // Text is not parsed: a port stored as the string "1053" is dropped with a warning, and no new
  // port key is written.
  if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
  dropUnexpected(key, v);
  return std::nullopt;
}

void PreferencesVersion1Migration::putText(const QString& key, const QString& value) {
  if (!store_->setString(key, value)) throw rt::Error(QStringLiteral("could not store [%1]").arg(key));
}

void PreferencesVersion1Migration::putInt(const QString& key, qint64 value) {
  if (!store_->setInt(key, value)) throw rt::Error(QStringLiteral("could not store [%1]").arg(key));
}

void PreferencesVersion1Migration::remove(const QString& key) {
  // JsonFilePreferences answers true for an absent key, so with that store this throws only when
  // saving the change failed.
  if (!store_->remove(key)) throw rt::Error(QStringLiteral("could not remove [%1]").arg(key));
}

// The new key is stored before the old one goes, so a failure in between
// loses nothing (the step runs again on the next start).
void PreferencesVersion1Migration::renameDomainStrategy(const QString& from, const QString& to) {
  const auto old = text(from);
  // Once the old key is gone, a repeated run stops here and leaves the value under the new key
  // alone.
  if (!old) return;
  const QString next = domainStrategy(*old);
  log_.debug(QStringLiteral("changing [%1] = [%2] to [%3] = [%4]").arg(from, *old, to, next));
  // Replaces whatever the new key already holds, so while both keys exist the old one wins. For
  // example, "preferIpv6" under the old key becomes "prefer_ipv6" under the new one.
  putText(to, next);
  remove(from);
}

rt::Task<void> PreferencesVersion1Migration::migrate() {
  if (const auto old = text(QStringLiteral("service-mode"))) {
    const QString next = serviceMode(*old);
    log_.debug(QStringLiteral("changing service-mode from [%1] to [%2]").arg(*old, next));
    // The key stays the same, so nothing needs removing. A text that is already current is passed
    // on too, and JsonFilePreferences skips the disk write for an equal value.
    putText(QStringLiteral("service-mode"), next);
  }
  if (const auto old = text(QStringLiteral("ipv6-mode"))) {
    const QString next = ipv6Mode(*old);
    log_.debug(QStringLiteral("changing ipv6-mode from [%1] to [%2]").arg(*old, next));
    putText(QStringLiteral("ipv6-mode"), next);
  }
  renameDomainStrategy(QStringLiteral("remote-domain-dns-strategy"), QStringLiteral("remote-dns-domain-strategy"));
  renameDomainStrategy(QStringLiteral("direct-domain-dns-strategy"), QStringLiteral("direct-dns-domain-strategy"));
  if (const auto port = integer(QStringLiteral("localDns-port"))) {
    log_.debug(QStringLiteral("changing [localDns-port] to [local-dns-port]"));
    // The number is carried over without a range check; only its key changes.
    putInt(QStringLiteral("local-dns-port"), *port);
    remove(QStringLiteral("localDns-port"));
  }
  // None of these values is read by the rewrites above, so they are removed whatever their kind.
  for (const char* gone : {"execute-config-as-is", "enable-tun", "set-system-proxy", "cron_profiles_update"})
    remove(QString::fromLatin1(gone));
  // The body awaits nothing; this statement is what makes the function a coroutine.
  co_return;
}

}  // namespace proxy_core
