#pragma once

#include <QString>

#include "embedding/plugin_registrar.h"

namespace embedding {

// Hands out one registrar per plug-in key; the registry owns it.
class PluginRegistry {
 public:
  virtual ~PluginRegistry() = default;
  virtual PluginRegistrar* registrarForPlugin(const QString& pluginKey) = 0;
};

}  // namespace embedding
