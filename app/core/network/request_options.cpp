/*
 * Stores headers as an ordered list searched linearly without regard to case, and joins a
 * request's base and path into its URL.
 */
#include "app/core/network/request_options.h"

namespace app {

// Replacing keeps the entry's position and its first spelling of the name, so set alone never
// creates duplicates.
void HeaderList::set(const QString& name, const QString& value) {
  for (auto& [n, v] : entries_) {
    if (n.compare(name, Qt::CaseInsensitive) == 0) {
      v = value;
      return;
    }
  }
  entries_.emplace_back(name, value);
}

QString HeaderList::value(const QString& name) const {
  for (const auto& [n, v] : entries_)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
  return {};
}

bool HeaderList::contains(const QString& name) const {
  for (const auto& entry : entries_)
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void HeaderList::remove(const QString& name) {
  std::erase_if(entries_, [&](const auto& e) { return e.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QString RequestOptions::url() const {
  if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"))) return path;
  if (baseUrl.isEmpty()) return path;
  // Exactly one slash joins the two: "a/" and "/b" give "a/b", as do "a" and "b". An empty path
  // adds none.
  if (baseUrl.endsWith(u'/') && path.startsWith(u'/')) return baseUrl + path.mid(1);
  if (!baseUrl.endsWith(u'/') && !path.isEmpty() && !path.startsWith(u'/')) return baseUrl + u'/' + path;
  return baseUrl + path;
}

}  // namespace app
