// One measured download through a SOCKS5 proxy port.
#pragma once

#include <cstdint>
#include <string>

namespace engine_bench {

// MB/s of a download of bytes from the bulk server through the SOCKS5
// proxy on proxy_port; 0 on failure.
double socks_download_mbps(std::uint16_t proxy_port, std::uint16_t web_port, std::size_t bytes);

}  // namespace engine_bench
