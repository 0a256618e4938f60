#include "outbound/outbound_factory.h"

#include <stdexcept>

#include "outbound/block_outbound.h"
#include "outbound/direct_outbound.h"
#include "outbound/http_outbound.h"
#include "outbound/shadowsocks_outbound.h"
#include "outbound/socks_outbound.h"
#include "outbound/trojan_outbound.h"

namespace engine {

std::shared_ptr<outbound> outbound_factory::make(const outbound_config& c) {
  if (c.type == "direct") return std::make_shared<direct_outbound>(c.tag);
  if (c.type == "block" || c.type == "dns") return std::make_shared<block_outbound>(c.tag, c.type);
  if (c.type == "shadowsocks") return std::make_shared<shadowsocks_outbound>(c);
  if (c.type == "trojan") return std::make_shared<trojan_outbound>(c);
  if (c.type == "socks") return std::make_shared<socks_outbound>(c);
  if (c.type == "http") return std::make_shared<http_outbound>(c);
  throw std::runtime_error("outbound[" + c.tag + "]: unsupported type \"" + c.type + "\"");
}

}  // namespace engine
