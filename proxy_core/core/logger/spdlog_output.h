#pragma once

#include <QString>
#include <memory>

#include <spdlog/logger.h>

namespace proxy_core {

// An unregistered spdlog logger that writes our preformatted text as is and
// flushes every line, so nothing is lost when the process dies.
std::shared_ptr<spdlog::logger> makeRawOutput(const std::string& name, spdlog::sink_ptr sink);

inline void writeRaw(spdlog::logger& out, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  out.log(spdlog::level::info, spdlog::string_view_t(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace proxy_core
