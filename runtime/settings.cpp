/*
 * Reads settings from one JSON file and lets environment variables override them. load() fills
 * values_ and leaves a description in problem_ when something is wrong; the typed getters all go
 * through lookup(), which asks the environment first, and return the caller's fallback when a key
 * has no usable value.
 */
#include "runtime/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>

namespace rt {

Settings& Settings::instance() {
  static Settings s;
  return s;
}

Settings::Settings() {
  QString file = qEnvironmentVariable("QINGSUN_SETTINGS");
  if (file.isEmpty()) {
    const auto base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    file = QDir(base).filePath(QStringLiteral("qingsun/settings.json"));
  }
  load(file);
}

void Settings::load(const QString& path) {
  // Cleared up front, so a failed load leaves no values or path from an earlier file.
  values_.clear();
  path_.clear();
  problem_.clear();
  if (path.isEmpty()) {
    problem_ = QStringLiteral("no settings file named");
    return;
  }
  const QFileInfo info(path);
  if (!info.exists()) {
    problem_ = QStringLiteral("settings file %1 is missing").arg(path);
    return;
  }
  if (info.isDir()) {
    problem_ = QStringLiteral("settings file %1 is a folder").arg(path);
    return;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    problem_ = QStringLiteral("settings file %1 cannot be read: %2").arg(path, f.errorString());
    return;
  }
  QJsonParseError error;
  const auto doc = QJsonDocument::fromJson(f.readAll(), &error);
  if (error.error != QJsonParseError::NoError) {
    problem_ =
        QStringLiteral("settings file %1 is not JSON: %2 at byte %3").arg(path, error.errorString()).arg(error.offset);
    return;
  }
  if (!doc.isObject()) {
    problem_ = QStringLiteral("settings file %1 is not a JSON object").arg(path);
    return;
  }
  // Set only once the file has parsed as an object. Members of a wrong type are then skipped and
  // named in problem_, while the others stay usable.
  path_ = path;
  const auto obj = doc.object();
  QStringList wrong;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    // Settings are texts, numbers, flags or lists of texts; anything else
    // would read as an empty text.
    const bool listOfTexts =
        it.value().isArray() && std::ranges::all_of(it.value().toArray(), [](const auto& v) { return v.isString(); });
    if (it.value().isObject() || it.value().isNull() || (it.value().isArray() && !listOfTexts)) {
      wrong << it.key();
      continue;
    }
    values_[it.key()] = it.value().toVariant();
  }
  if (!wrong.isEmpty())
    problem_ = QStringLiteral("settings file %1 has members of the wrong type: %2").arg(path, wrong.join(u", "));
}

QVariant Settings::lookup(const QString& key) const {
  // The key port is looked up as PORT after the prefix, so keys that differ only in case share one
  // variable.
  const auto env = QStringLiteral("QINGSUN_") + key.toUpper();
  if (qEnvironmentVariableIsSet(env.toUtf8().constData())) return qEnvironmentVariable(env.toUtf8().constData());
  auto it = values_.find(key);
  return it == values_.end() ? QVariant() : it->second;
}

bool Settings::has(const QString& key) const { return lookup(key).isValid(); }

QString Settings::text(const QString& key, const QString& fallback) const {
  const auto v = lookup(key);
  return v.isValid() && !v.isNull() ? v.toString() : fallback;
}

qint64 Settings::integer(const QString& key, qint64 fallback) const {
  bool ok = false;
  // Text converts as well, so 42 from the environment gives 42; a missing key or text such as abc
  // clears ok and yields the fallback.
  const auto n = lookup(key).toLongLong(&ok);
  return ok ? n : fallback;
}

QStringList Settings::list(const QString& key, const QStringList& fallback) const {
  const auto v = lookup(key);
  if (!v.isValid()) return fallback;
  // A plain text, as the environment gives, is split at commas. Empty parts vanish but spaces
  // stay: "a,,b" gives a and b, while "a, b" keeps the space before b.
  if (v.typeId() == QMetaType::QString) return v.toString().split(u',', Qt::SkipEmptyParts);
  return v.toStringList();
}

}  // namespace rt
