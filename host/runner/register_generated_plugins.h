#pragma once

#include <span>

#include "embedding/plugin_registrar.h"
#include "embedding/plugin_registry.h"

// How an entry of the plug-in table meets its registrar.
enum class PluginHookup {
  Register,        // the plug-in registers itself with the registrar
  CreateInstance,  // an instance is made with the registrar
  RegistrarOnly,   // the registrar is fetched and nothing is registered
};

struct GeneratedPlugin {
  const char* key;
  PluginHookup hookup;
  // Native code to run with the registrar; null where Qt inside the app
  // serves the capability and the entry registers nothing of its own.
  void (*attach)(embedding::PluginRegistrar* registrar);
};

// The plug-ins in the order they are registered.
std::span<const GeneratedPlugin> generatedPlugins();

// Asks `registry` for each plug-in's registrar, in table order, and attaches
// the plug-in. Runs before the app code.
void RegisterGeneratedPlugins(embedding::PluginRegistry* registry);
