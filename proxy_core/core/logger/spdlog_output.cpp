/*
 * Builds an spdlog logger over one sink; the bare "%v" pattern adds no time, level or name.
 */
#include "proxy_core/core/logger/spdlog_output.h"

namespace proxy_core {

std::shared_ptr<spdlog::logger> makeRawOutput(const std::string& name, spdlog::sink_ptr sink) {
  auto out = std::make_shared<spdlog::logger>(name, std::move(sink));
  out->set_pattern("%v");
  out->set_level(spdlog::level::trace);
  out->flush_on(spdlog::level::trace);
  return out;
}

}  // namespace proxy_core
