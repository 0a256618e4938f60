/*
 * Pins the text forms, equality and hashing of the proxy entities and of ProxyFailure, by
 * comparing them with literal strings and with modified copies. Absent optional fields and empty
 * texts have to stay distinguishable in print.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "proxy_core/features/proxy/model/proxy_failure.h"
#include "proxy_core/features/proxy/model/proxy_group_entity.h"

using namespace proxy_core;

TEST(ProxyEntities, TextFormsPrintAbsentFieldsAsNull) {
  const ProxyItemEntity node{"proxy-0", ProxyType::shadowsocks, 42, std::nullopt};
  const ProxyItemEntity group{"auto", ProxyType::urltest, 0, QStringLiteral("proxy-0")};
  EXPECT_EQ(node.toString(),
            "ProxyItemEntity(tag: proxy-0, type: ProxyType.shadowsocks, urlTestDelay: 42, selectedTag: null)");
  // Items print in list order through their own text form, so a change to the item text changes
  // this one too.
  EXPECT_EQ(ProxyGroupEntity({"select", ProxyType::selector, "auto", {group, node}}).toString(),
            "ProxyGroupEntity(tag: select, type: ProxyType.selector, selected: auto, items: ["
            "ProxyItemEntity(tag: auto, type: ProxyType.urltest, urlTestDelay: 0, selectedTag: proxy-0), "
            "ProxyItemEntity(tag: proxy-0, type: ProxyType.shadowsocks, urlTestDelay: 42, selectedTag: null)])");
  // An empty selected tag prints as nothing at all, while an absent optional prints as null.
  EXPECT_EQ(ProxyGroupEntity({"empty", ProxyType::unknown, "", {}}).toString(),
            "ProxyGroupEntity(tag: empty, type: ProxyType.unknown, selected: , items: [])");

  EXPECT_EQ(ProxyFailure(ServiceNotRunning{}).toString(), "ProxyFailure.serviceNotRunning()");
  EXPECT_EQ(ProxyFailure::unexpected(QString("boom")).toString(),
            "ProxyFailure.unexpected(error: boom, stackTrace: null)");
  // Either half of an unexpected failure may be missing; the other is still printed.
  EXPECT_EQ(ProxyFailure::unexpected(std::nullopt, QString("#0 main")).toString(),
            "ProxyFailure.unexpected(error: null, stackTrace: #0 main)");
  // The text travels with the exception, so a state's error text is readable.
  EXPECT_EQ(rt::describeError(std::make_exception_ptr(ProxyFailureError(ServiceNotRunning{}))),
            "ProxyFailure.serviceNotRunning()");
}

TEST(ProxyEntities, ValueEqualityAndHashes) {
  const ProxyItemEntity a{"p", ProxyType::vless, 10, std::nullopt};
  ProxyItemEntity b = a;
  EXPECT_EQ(a, b);
  // Equal values must hash alike, or lookups in unordered containers would miss them. Inequality
  // of hashes is not asserted, since different values may collide.
  EXPECT_EQ(std::hash<ProxyItemEntity>{}(a), std::hash<ProxyItemEntity>{}(b));
  // Only the optional field changes here, which shows that it takes part in the comparison.
  b.selectedTag = QStringLiteral("x");
  EXPECT_NE(a, b);

  const ProxyGroupEntity g1{"select", ProxyType::selector, "p", {a}};
  ProxyGroupEntity g2 = g1;
  EXPECT_EQ(std::hash<ProxyGroupEntity>{}(g1), std::hash<ProxyGroupEntity>{}(g2));
  // The second item equals the first, so the two groups differ only in the length of their lists.
  g2.items.push_back(a);
  EXPECT_NE(g1, g2);

  // Four values go in and x appears twice, so three remain. The duplicate is dropped only if hash
  // and equality agree, and the failure's text has to count or x and y would merge as well.
  std::unordered_set<ProxyFailure> failures{ProxyFailure(ServiceNotRunning{}), ProxyFailure::unexpected(QString("x")),
                                            ProxyFailure::unexpected(QString("x")),
                                            ProxyFailure::unexpected(QString("y"))};
  EXPECT_EQ(failures.size(), 3u);
}
