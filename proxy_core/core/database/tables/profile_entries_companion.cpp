/*
 * Checks a partly filled profile record and turns it into column and value pairs for a write, or
 * into readable text. Throughout, an absent column differs from one set to null: the absent one is
 * left out of the pairs, while the null one is passed on as SQL NULL. setColumns() does not check
 * anything itself, so validate() has to be called separately before a write.
 */
#include "proxy_core/core/database/tables/profile_entries_companion.h"

#include <QStringList>

#include "proxy_core/core/database/codecs/column_codecs.h"
#include "proxy_core/core/database/codecs/text_forms.h"
#include "proxy_core/core/database/tables/invalid_data_error.h"

namespace proxy_core {

namespace codec = column_codecs;
namespace tf = text_forms;

ProfileEntriesCompanion ProfileEntriesCompanion::insert(QString id, ProfileType type, bool active, QString name,
                                                        QDateTime lastUpdate) {
  ProfileEntriesCompanion c;
  c.id = std::move(id);
  c.type = type;
  c.active = active;
  c.name = std::move(name);
  c.lastUpdate = std::move(lastUpdate);
  return c;
}

namespace {

// These overloads must stay above value(): for types such as bool and QString, a template finds
// only the functions declared before it.
QString text(const QString& v) { return v; }
QString text(ProfileType v) { return QStringLiteral("ProfileType.") + profileTypeName(v); }
QString text(bool v) { return tf::boolean(v); }
QString text(const QDateTime& v) { return tf::dateTime(v); }
template <class T>
QString text(const std::optional<T>& v) {
  return tf::orNull(v);
}

template <class T>
QString value(const ColumnValue<T>& v) {
  // Keeps the two empty cases apart: a nullable column set to null prints inside Value(...), an
  // unset one prints as Value.absent().
  return v.present() ? QStringLiteral("Value(%1)").arg(text(v.value())) : QStringLiteral("Value.absent()");
}

}  // namespace

QString ProfileEntriesCompanion::toString() const {
  return QStringLiteral(
             "ProfileEntriesCompanion(id: %1, type: %2, active: %3, name: %4, url: %5, lastUpdate: %6, "
             "updateInterval: %7, upload: %8, download: %9, total: %10, expire: %11, webPageUrl: %12, "
             "supportUrl: %13)")
      .arg(value(id), value(type), value(active), value(name), value(url), value(lastUpdate), value(updateInterval),
           value(upload), value(download))
      .arg(value(total), value(expire), value(webPageUrl), value(supportUrl));
}

void ProfileEntriesCompanion::validate(bool isInsert) const {
  // Problems are gathered first and thrown together, so one error lists them all.
  QStringList problems;
  auto required = [&](bool present, const char* field) {
    // An update may leave any column out, so a missing one counts as a problem only for an insert.
    if (isInsert && !present)
      problems << QStringLiteral("%1: This value was required, but isn't present").arg(QLatin1String(field));
  };
  required(id.present(), "id");
  required(type.present(), "type");
  required(active.present(), "active");
  required(name.present(), "name");
  required(lastUpdate.present(), "lastUpdate");
  // Applies to updates as well: a name may be left out of one, but not set to an empty string.
  if (name.present() && name.value().isEmpty()) problems << QStringLiteral("name: Must at least be 1 characters long.");
  if (!problems.isEmpty()) throw InvalidDataError(QStringLiteral("ProfileEntriesCompanion"), problems);
}

std::vector<std::pair<QString, SqlValue>> ProfileEntriesCompanion::setColumns() const {
  std::vector<std::pair<QString, SqlValue>> out;
  auto add = [&out](const char* column, SqlValue v) {
    // The name is quoted here, ready for SQL text: last_update becomes "last_update" with its
    // double quotes included. The names must match those in ProfileEntry::selectColumns().
    out.emplace_back(QStringLiteral("\"%1\"").arg(QLatin1String(column)), std::move(v));
  };
  if (id.present()) add("id", id.value());
  if (type.present()) add("type", profileTypeName(type.value()));
  if (active.present()) add("active", codec::encodeBool(active.value()));
  if (name.present()) add("name", name.value());
  if (url.present()) add("url", codec::nullable(url.value()));
  if (lastUpdate.present()) add("last_update", codec::encodeDateTime(lastUpdate.value()));
  if (updateInterval.present()) {
    const auto& v = updateInterval.value();
    // A default SqlValue holds monostate, which is bound as NULL. An interval that is present but
    // empty therefore clears the column, while an absent one adds no pair and leaves it alone.
    add("update_interval", v ? SqlValue(codec::encodeDuration(*v)) : SqlValue());
  }
  if (upload.present()) add("upload", codec::nullable(upload.value()));
  if (download.present()) add("download", codec::nullable(download.value()));
  if (total.present()) add("total", codec::nullable(total.value()));
  if (expire.present()) {
    const auto& v = expire.value();
    add("expire", v ? SqlValue(codec::encodeDateTime(*v)) : SqlValue());
  }
  if (webPageUrl.present()) add("web_page_url", codec::nullable(webPageUrl.value()));
  if (supportUrl.present()) add("support_url", codec::nullable(supportUrl.value()));
  return out;
}

}  // namespace proxy_core
