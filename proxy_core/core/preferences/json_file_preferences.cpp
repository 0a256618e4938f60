/*
 * Keeps typed preferences in a map and mirrors them to one JSON file. Getters read only the map.
 * Setters wrap the value in a QVariant and go through put(), while remove() and clear() prepare
 * the next map themselves; all of them end in commit(), which saves the new map before it replaces
 * the current one. The typed getters check the kind inside each QVariant, so encodeValue() and
 * decodeValue() must agree on how a kind survives the trip through JSON.
 */
#include "proxy_core/core/preferences/json_file_preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "runtime/json_reader.h"

namespace proxy_core {

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

std::optional<QVariant> decodeValue(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::string:
      return QVariant(QString::fromStdString(v.get<std::string>()));
    case nlohmann::json::value_t::boolean:
      return QVariant(v.get<bool>());
    case nlohmann::json::value_t::number_integer:
      return QVariant(static_cast<qint64>(v.get<std::int64_t>()));
    // The parser gives non-negative integers this type, so 1500 arrives here and -1 in the case
    // above. Both become qint64, and a number above 9223372036854775807 is refused because it
    // would not fit.
    case nlohmann::json::value_t::number_unsigned: {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
      return QVariant(static_cast<qint64>(u));
    }
    case nlohmann::json::value_t::number_float:
      return QVariant(v.get<double>());
    case nlohmann::json::value_t::array: {
      QStringList list;
      for (const auto& e : v) {
        // One element of another type refuses the whole list, as in ["a", 1]. An empty array is
        // accepted as an empty list.
        if (!e.is_string()) return std::nullopt;
        list << QString::fromStdString(e.get<std::string>());
      }
      return QVariant(list);
    }
    // Null and nested objects have no matching kind and end here.
    default:
      return std::nullopt;
  }
}

nlohmann::json encodeValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QString:
      return v.toString().toStdString();
    case QMetaType::Bool:
      return v.toBool();
    case QMetaType::LongLong:
      return static_cast<std::int64_t>(v.toLongLong());
    case QMetaType::Double:
      // nlohmann writes a whole double with its fraction, so 3.0 is saved as 3.0 and comes back as
      // a double, not as an integer.
      return v.toDouble();
    case QMetaType::QStringList: {
      auto arr = nlohmann::json::array();
      for (const auto& s : v.toStringList()) arr.push_back(s.toStdString());
      return arr;
    }
    default:
      return nullptr;  // never stored: put() only takes the five kinds
  }
}

}  // namespace

JsonFilePreferences::JsonFilePreferences(QString filePath, Values values, std::optional<QString> setAside)
    : filePath_(std::move(filePath)), values_(std::move(values)), setAside_(std::move(setAside)) {}

std::optional<JsonFilePreferences::Values> JsonFilePreferences::decode(const QByteArray& content, QString* error) {
  const auto text = rt::json_reader::view(content);
  // Depth is checked on the raw text, before the parser builds a document from it.
  if (rt::json_reader::nestsDeeperThan(text)) {
    if (error) *error = QStringLiteral("nested too deeply");
    return std::nullopt;
  }
  auto parsed = rt::json_reader::tryParse(text);
  if (!parsed) {
    if (error) *error = QStringLiteral("not valid JSON");
    return std::nullopt;
  }
  const auto& doc = *parsed;
  if (!doc.is_object()) {
    if (error) *error = QStringLiteral("not a JSON object");
    return std::nullopt;
  }
  Values values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    auto value = decodeValue(it.value());
    // One unsupported entry rejects the whole content instead of being skipped. With a partial
    // map, the next write would erase that entry from the file, since persist() always writes the
    // full map.
    if (!value) {
      if (error) *error = QStringLiteral("unsupported value under [%1]").arg(QString::fromStdString(it.key()));
      return std::nullopt;
    }
    values.emplace(QString::fromStdString(it.key()), std::move(*value));
  }
  return values;
}

QByteArray JsonFilePreferences::encode(const Values& values) {
  auto doc = nlohmann::json::object();
  for (const auto& [key, value] : values) doc[key.toStdString()] = encodeValue(value);
  // An empty map still gives a valid object, "{}" and a newline, which decode() reads back as no
  // values.
  return QByteArray::fromStdString(doc.dump(2)) + '\n';
}

// An invalid QVariant means the key is absent. Callers such as the migration use this to tell a
// missing value from one of the wrong kind.
QVariant JsonFilePreferences::get(const QString& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? QVariant() : it->second;
}

template <class T>
std::optional<T> JsonFilePreferences::typed(const QString& key, QMetaType::Type type) const {
  auto it = values_.find(key);
  // The kind must match exactly and nothing is converted: for a key holding the integer 1,
  // getBool() and getDouble() both answer nullopt, just as for a missing key.
  if (it == values_.end() || it->second.typeId() != type) return std::nullopt;
  return it->second.value<T>();
}

std::optional<QString> JsonFilePreferences::getString(const QString& key) const {
  return typed<QString>(key, QMetaType::QString);
}
std::optional<bool> JsonFilePreferences::getBool(const QString& key) const { return typed<bool>(key, QMetaType::Bool); }
std::optional<qint64> JsonFilePreferences::getInt(const QString& key) const {
  return typed<qint64>(key, QMetaType::LongLong);
}
std::optional<double> JsonFilePreferences::getDouble(const QString& key) const {
  return typed<double>(key, QMetaType::Double);
}
std::optional<QStringList> JsonFilePreferences::getStringList(const QString& key) const {
  return typed<QStringList>(key, QMetaType::QStringList);
}

bool JsonFilePreferences::containsKey(const QString& key) const { return values_.contains(key); }

QStringList JsonFilePreferences::keys() const {
  QStringList out;
  for (const auto& [key, _] : values_) out << key;
  return out;
}

bool JsonFilePreferences::setString(const QString& key, const QString& value) { return put(key, QVariant(value)); }
bool JsonFilePreferences::setBool(const QString& key, bool value) { return put(key, QVariant(value)); }
bool JsonFilePreferences::setInt(const QString& key, qint64 value) { return put(key, QVariant(value)); }
bool JsonFilePreferences::setDouble(const QString& key, double value) {
  // JSON has no NaN or infinity. nlohmann would write null, and decode() would then refuse the
  // whole file on the next load.
  if (!std::isfinite(value)) return false;
  return put(key, QVariant(value));
}
bool JsonFilePreferences::setStringList(const QString& key, const QStringList& value) {
  return put(key, QVariant(value));
}

bool JsonFilePreferences::remove(const QString& key) {
  // Removing an absent key succeeds without a write, so callers can drop old keys without checking
  // for them first.
  if (!values_.contains(key)) return true;
  Values next = values_;
  next.erase(key);
  return commit(std::move(next));
}

bool JsonFilePreferences::clear() { return commit({}); }

bool JsonFilePreferences::put(const QString& key, QVariant value) {
  auto it = values_.find(key);
  // QVariant treats the integer 1 and the double 1.0 as equal, so the kind is compared too;
  // otherwise a change of kind would be lost. A truly unchanged value succeeds without touching
  // the disk.
  if (it != values_.end() && it->second.typeId() == value.typeId() && it->second == value) return true;
  Values next = values_;
  next[key] = std::move(value);
  return commit(std::move(next));
}

bool JsonFilePreferences::commit(Values next) {
  // Disk first, memory second: when the write fails, values_ keeps its previous content and the
  // caller gets false. This is why callers change a copy of the map.
  if (!persist(next)) return false;
  values_ = std::move(next);
  return true;
}

bool JsonFilePreferences::persist(const Values& values) const {
  if (filePath_.isEmpty()) return true;
  const QFileInfo info(filePath_);
  // mkpath() also succeeds when the directory already exists, so only one that cannot be created
  // stops the write.
  if (!QDir().mkpath(info.absolutePath())) return false;
  QSaveFile file(filePath_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The temporary file is restricted before anything is written to it.
  file.setPermissions(kOwnerOnly);
  const QByteArray content = encode(values);
  if (file.write(content) != content.size()) {
    // A short write, for example on a full disk, discards the temporary file and leaves the
    // previous preferences file in place.
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
  // Qt also reports the "User" bits (the current user's view); ignore them.
  constexpr auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
  if ((QFile::permissions(filePath_) & ~userBits) != kOwnerOnly) QFile::setPermissions(filePath_, kOwnerOnly);
  return true;
}

}  // namespace proxy_core
