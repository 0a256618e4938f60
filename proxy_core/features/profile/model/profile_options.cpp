/*
 * Gives ProfileOptions its text form and its hash, both taken from the update interval that
 * equality compares, so equal options hash alike.
 */
#include <QHash>
#include <QStringList>

#include "proxy_core/core/database/codecs/text_forms.h"
#include "proxy_core/features/profile/model/profile_options.h"

namespace proxy_core {

namespace tf = text_forms;

QString ProfileOptions::toString() const {
  return QStringLiteral("ProfileOptions(updateInterval: %1)").arg(tf::duration(updateInterval));
}

std::size_t qHash(const ProfileOptions& o, std::size_t seed) { return qHashMulti(seed, o.updateInterval.count()); }

}  // namespace proxy_core
