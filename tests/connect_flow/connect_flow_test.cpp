// The connect flow against the stand-in API server and its test hooks, over
// the proxy core with the fake engine library.
#include "flow_fixture.h"
#include "support/message_capture.h"

using app::VpnMode;
using app::VpnStatus;
using flow_test::ConnectFlowTest;
using nlohmann::json;
using Choice = app::ConnectPrompts::WarningChoice;

// The first request fetches the list and each later one registers a node, so the proxy tags must
// number one less than the requests: four requests would mean three tags.
TEST_F(ConnectFlowTest, AutomaticRegionAsksTheAutoListAndConnects) {
  selectAuto();
  run(flow()->toggle());
  ASSERT_TRUE(waitConnected()) << prompts->events.join("; ").toStdString();
  const auto reqs = requests();
  ASSERT_GE(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].method + " " + reqs[0].path, "GET /api/auto_node_list");
  EXPECT_EQ(reqs[0].body, json::object());
  for (std::size_t i = 1; i < reqs.size(); ++i) EXPECT_EQ(reqs[i].path, "/api/start_connect");

  const auto config = activeConfig();
  ASSERT_TRUE(config.is_object());
  const auto tags = proxyTags(config);
  EXPECT_EQ(tags.size(), reqs.size() - 1);
  EXPECT_EQ(tags.front(), "proxy-0");
  // JSON arrays compare in order, so the first outbound must offer the same tags in the same
  // sequence as the proxies themselves.
  EXPECT_EQ(config["outbounds"][0]["outbounds"], json(tags));
  EXPECT_EQ(engineCalls("start(").size(), 1);
  EXPECT_TRUE(prompts->events.isEmpty()) << prompts->events.join("; ").toStdString();
  EXPECT_FALSE(c->read(app::vpnConnectionBusyProvider));

  // Fast mode is the option region cn; the ports and DNS options follow.
  EXPECT_EQ(pref("region"), "cn");
  EXPECT_EQ(pref("mixed-port"), "12334");
  EXPECT_EQ(pref("tproxy-port"), "13435");
  EXPECT_EQ(pref("local-dns-port"), "17650");
  EXPECT_EQ(pref("direct-dns-address"), "127.0.0.1");
  EXPECT_EQ(pref("remote-dns-address"), "udp://127.0.0.1");
  EXPECT_EQ(pref("bypass-lan"), "true");
  // The rules are kept as JSON text inside a single preference, so they are parsed before their
  // fields can be compared.
  const auto rules = json::parse(pref("sing-box-rules")->toStdString());
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0]["domains"], "full:127.0.0.1");
  EXPECT_EQ(rules[0]["outbound"], "bypass");
  EXPECT_EQ(rules[1]["domains"], "keyword:127");
}

// The server may tell a success with 200 as well as 0: a node list or a
// registration answered so still connects, with every node.
TEST_F(ConnectFlowTest, SuccessCode200CountsAsSuccess) {
  // The first case changes the code of the list answer only. The second repeats its order 50
  // times, so that it covers the registration of each node and not just the first.
  const struct {
    const char* name;
    json order;
  } cases[] = {
      {"node list", {{"path", "/api/auto_node_list"}, {"success_code", 200}}},
      {"every registration", {{"path", "/api/start_connect"}, {"success_code", 200}, {"times", 50}}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Drops whatever the case before left unused, and must come before force(), or it would remove
    // the new order too.
    server().hook("POST", QStringLiteral("unforce"));
    force(k.order);
    const auto before = requests().size();
    selectAuto();
    run(flow()->toggle());
    ASSERT_TRUE(waitConnected()) << prompts->events.join("; ").toStdString();
    const auto reqs = requests();
    // Requests pile up over the cases, so the earlier ones and this round's list request are taken
    // off: with 4 before and 8 now, 3 are registrations.
    const auto registrations = reqs.size() - before - 1;
    ASSERT_GE(registrations, 1u);
    EXPECT_EQ(proxyTags(activeConfig()).size(), registrations);
    EXPECT_TRUE(prompts->events.isEmpty()) << prompts->events.join("; ").toStdString();
    // A tap while connected disconnects. Without it, the next case's tap would stop this
    // connection instead of starting one.
    run(flow()->toggle());
    ASSERT_TRUE(testing_support::processUntil([&] { return vpnState().status == VpnStatus::disconnected; }));
  }
}

TEST_F(ConnectFlowTest, RegionKindsPickTheirList) {
  struct Case {
    const char* uid;
    const char* iso;
    const char* expected;
  };
  // The uid all_1 appears twice to show that the ISO code matters too: with HK it asks the paid
  // list, while a code of two blanks counts as no region and falls back to the automatic list.
  const std::vector<Case> cases = {
      {"free_1", "HK", "POST /api/node_list_free"},
      {"all_1", "HK", "POST /api/node_list"},
      {"all_1", "  ", "GET /api/auto_node_list"},
  };
  for (const auto& k : cases) {
    const auto before = requests().size();
    select(k.uid, k.iso);
    run(flow()->toggle());
    const auto reqs = requests();
    ASSERT_GT(reqs.size(), before) << k.uid;
    // The old count is also the index of the first request this tap made.
    const auto& first = reqs[before];
    EXPECT_EQ(first.method + " " + first.path, k.expected) << k.uid;
    if (first.method == "POST") EXPECT_EQ(first.body, (json{{"iso_code", k.iso}})) << k.uid;
    // Leave it disconnected for the next case.
    if (coreConnected()) run(flow()->toggle());
    // The tap above depends on the core being connected: where the server refused the line, the
    // flow is already disconnected, and another tap would start a new attempt.
    ASSERT_TRUE(testing_support::processUntil([&] { return vpnState().status == VpnStatus::disconnected; }));
  }
}

TEST_F(ConnectFlowTest, MembershipCodesOpenTheRechargeDialog) {
  select("all_1", "HK");
  struct Case {
    int code;
    const char* msg;
    const char* expected;
  };
  // Not every code of this range opens the recharge dialog: 40040 and 40046 give only a snack. An
  // empty message is replaced by the default text in both kinds of prompt.
  const std::vector<Case> cases = {
      {40040, "m40", "snack: m40 (4000 ms)"},
      {40041, "m41", "vip: m41"},
      {40043, "m43", "vip: m43"},
      {40045, "", "vip: 请稍后重试"},
      {40046, "", "snack: 请稍后重试 (4000 ms)"},
  };
  for (const auto& k : cases) {
    prompts->events.clear();
    force({{"path", "/api/node_list"}, {"code", k.code}, {"msg", k.msg}});
    run(flow()->toggle());
    // Comparing the whole list also proves that one prompt was shown and no second one followed
    // it.
    EXPECT_EQ(prompts->events, QStringList{QString::fromUtf8(k.expected)}) << k.code;
    EXPECT_EQ(vpnState().status, VpnStatus::disconnected) << k.code;
  }
  // A guest on a paid line: the server's own refusal.
  prompts->events.clear();
  // The forced answers are used up, one by each tap, so this request gets the server's own reply.
  run(flow()->toggle());
  ASSERT_EQ(prompts->events.size(), 1);
  EXPECT_TRUE(prompts->events[0].startsWith("vip: ")) << prompts->events[0].toStdString();
}

TEST_F(ConnectFlowTest, WarningChoices) {
  // The US line carries an alert.
  select("free_6", "US");
  // The prompts answer with this value as soon as the warning is raised, so it has to be set
  // before the tap.
  prompts->warningAnswer = Choice::dismissed;
  run(flow()->toggle());
  ASSERT_EQ(prompts->events.size(), 1);
  EXPECT_TRUE(prompts->events[0].startsWith("warning: 美国线路"));
  EXPECT_EQ(vpnState().status, VpnStatus::disconnected);
  // The warning comes between the list and the registrations: dismissing it leaves the list
  // request as the only one sent.
  EXPECT_EQ(paths(), QStringList{"POST /api/node_list_free"});

  prompts->warningAnswer = Choice::continueConnecting;
  run(flow()->toggle());
  ASSERT_TRUE(waitConnected());
  EXPECT_EQ(requests().back().path, "/api/start_connect");
  run(flow()->toggle());
  ASSERT_TRUE(testing_support::processUntil([&] { return vpnState().status == VpnStatus::disconnected; }));

  // "切换到专线": the automatic region, its list, and no second abort.
  const auto before = requests().size();
  // The earlier rounds have already stopped the engine, so only the difference from this count
  // says something about the switch.
  const auto stopsBefore = engineCalls("stop(").size();
  prompts->warningAnswer = Choice::switchToAuto;
  run(flow()->toggle());
  ASSERT_TRUE(waitConnected());
  const auto reqs = requests();
  EXPECT_EQ(reqs[before].path, "/api/node_list_free");
  EXPECT_EQ(reqs[before + 1].method + " " + reqs[before + 1].path, "GET /api/auto_node_list");
  // Changing to the automatic region goes on inside the same flow, without an engine stop in
  // between.
  EXPECT_EQ(engineCalls("stop(").size(), stopsBefore);
  // The switch changes the selected region itself, not just the list used for this one connection.
  EXPECT_TRUE(c->read(app::selectedRegionProvider)->isAutoSelected);
}

TEST_F(ConnectFlowTest, SecondOfThreeRegistrationsFailing) {
  selectAuto();
  // Three fixed nodes make the number of registrations known in advance, whatever data the server
  // holds.
  force({{"path", "/api/auto_node_list"},
         {"code", 0},
         {"data", json::parse(R"([{"id": 9001, "conn_host": "h1", "conn_port": 1001, "cipher": "aes-128-gcm"},
                                  {"id": 9003, "conn_host": "h3", "conn_port": 1003, "cipher": "aes-128-gcm"},
                                  {"id": 9006, "conn_host": "h6", "conn_port": 1006, "cipher": "aes-128-gcm"}])")}});
  // Orders for the same path are served in turn: the first registration gets the server's normal
  // encrypted answer, the second fails with code 50000.
  force({{"path", "/api/start_connect"}, {"form", "encrypted"}});
  force({{"path", "/api/start_connect"}, {"code", 50000}, {"msg", "busy"}});
  run(flow()->toggle());
  EXPECT_EQ(prompts->events, QStringList{"error: 暂无可用节点，请稍后重试"});
  EXPECT_EQ(vpnState().status, VpnStatus::disconnected);
  // Only two registrations are sent, so the third node is not tried after the failure. The success
  // of the first is given up as well: no profile is written and the engine is not started.
  EXPECT_EQ(paths(), (QStringList{"GET /api/auto_node_list", "POST /api/start_connect", "POST /api/start_connect"}));
  EXPECT_TRUE(configFiles().isEmpty());
  EXPECT_TRUE(engineCalls("start(").isEmpty());
}

TEST_F(ConnectFlowTest, TextAnswerIsSkippedAndTagsCountRegistrations) {
  selectAuto();
  // The first registration is answered normally, so the unusable one comes second and has usable
  // ones on both sides.
  force({{"path", "/api/start_connect"}, {"form", "encrypted"}});
  force({{"path", "/api/start_connect"}, {"code", 0}, {"data", "not a record"}});
  run(flow()->toggle());
  ASSERT_TRUE(waitConnected()) << prompts->events.join("; ").toStdString();
  const auto registrations = requests().size() - 1;
  // At least three are needed for a second tag to exist after one answer was skipped.
  ASSERT_GE(registrations, 3u);
  EXPECT_EQ(proxyTags(activeConfig()).size(), registrations - 1);
  // The second tag belongs to the third registration. Numbers go to the accepted answers, not to
  // positions in the node list, so the skipped one leaves no gap between proxy-0 and proxy-1.
  EXPECT_EQ(proxyTags(activeConfig())[1], "proxy-1");
}

TEST_F(ConnectFlowTest, EmptySniAndCipherAndSecureMode) {
  selectAuto();
  // The mode is set before the tap, because the options checked at the end are those of the
  // connection made in it.
  c->notifier(app::vpnStateProvider)->switchMode(VpnMode::secure);
  force({{"path", "/api/auto_node_list"},
         {"code", 0},
         {"data", json::parse(R"([{"id": 9001, "conn_host": "h1", "conn_port": 1001, "node_type_client": "shadowsocks"},
                                  {"id": 9003, "conn_host": "h3", "conn_port": 1003}])")}});
  force({{"path", "/api/start_connect"},
         {"code", 0},
         {"data",
          {{"conn_host", "ss.example"},
           {"conn_port", 8388},
           {"connect_id", 1},
           {"wg_key", "k1"},
           {"node_type_client", "shadowsocks"}}}});
  // The port 443.7 checks the conversion of a fractional number: the fraction is cut off, giving
  // 443 and not 444.
  force({{"path", "/api/start_connect"},
         {"code", 0},
         {"data",
          {{"conn_host", "tj.example"},
           {"conn_port", 443.7},
           {"connect_id", 2},
           {"wg_key", "k2"},
           {"node_type_client", "trojan"}}}});
  run(flow()->toggle());
  ASSERT_TRUE(waitConnected()) << prompts->events.join("; ").toStdString();
  const auto config = activeConfig();
  // The proxies follow six other outbounds, at indices 0 to 5, so the two nodes sit at 6 and 7. A
  // change to the fixed outbounds shifts these numbers.
  const auto& ss = config["outbounds"][6];
  const auto& tj = config["outbounds"][7];
  // A cipher or server name missing from the data ends up as an empty string in the profile, and
  // neither stops the connection. The wg_key value becomes the password.
  EXPECT_EQ(ss["method"], "");
  EXPECT_EQ(ss["password"], "k1");
  EXPECT_EQ(tj["tls"]["server_name"], "");
  EXPECT_EQ(tj["server_port"], 443);
  // Both node hosts belong to the first DNS rule, in the order of their registration.
  EXPECT_EQ(config["dns"]["rules"][0]["domain"], json::array({"ss.example", "tj.example"}));
  EXPECT_EQ(pref("region"), "other");
}

TEST_F(ConnectFlowTest, FailuresOfTheNodeData) {
  struct Case {
    const char* name;
    json order;
    const char* expected;
  };
  // In the second case the data is a list, but neither the bare number nor the record with only an
  // id is usable, so it ends like an empty list. The third registration lacks the key and type
  // that the accepted records in the test above carry. With the null expectation, one prompt is
  // required and its text is left open.
  const std::vector<Case> cases = {
      {"data not a list",
       {{"path", "/api/auto_node_list"}, {"code", 0}, {"data", {{"a", 1}}}},
       "error: 节点数据格式错误"},
      {"nothing parses",
       {{"path", "/api/auto_node_list"}, {"code", 0}, {"data", json::array({1, json{{"id", 1}}})}},
       "error: 暂无可用节点，请稍后重试"},
      {"malformed registration",
       {{"path", "/api/start_connect"},
        {"code", 0},
        {"data", {{"conn_host", "h"}, {"conn_port", 1}, {"connect_id", 1}}}},
       "snack: 网络错误 (4000 ms)"},
      {"server unreachable", {{"path", "/api/auto_node_list"}, {"status", 502}}, nullptr},
  };
  selectAuto();
  for (const auto& k : cases) {
    prompts->events.clear();
    force(k.order);
    run(flow()->toggle());
    if (k.expected)
      EXPECT_EQ(prompts->events, QStringList{QString::fromUtf8(k.expected)}) << k.name;
    else
      EXPECT_EQ(prompts->events.size(), 1) << k.name;
    EXPECT_EQ(vpnState().status, VpnStatus::disconnected) << k.name;
    // The calls are counted over the whole test, so an empty list here also covers the cases
    // before.
    EXPECT_TRUE(engineCalls("start(").isEmpty()) << k.name;
  }
}

// Without a region the tap ends in a hint before anything is sent to the server.
TEST_F(ConnectFlowTest, NoRegionSelected) {
  run(flow()->toggle());
  EXPECT_EQ(prompts->events, QStringList{"snack: 请先选择节点 (4000 ms)"});
  EXPECT_EQ(vpnState().status, VpnStatus::disconnected);
  EXPECT_TRUE(requests().empty());
}

TEST_F(ConnectFlowTest, RefusedProfileShowsTheDialogAndDoesNotConnect) {
  QTemporaryDir scratch;
  const QString textFile = scratch.filePath("libcore.so");
  {
    QFile f(textFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library\n");
  }
  // The first case reaches the engine, which rejects the profile. The other two fail earlier, when
  // the library is opened, and a missing file and a file of plain text must look the same to the
  // user.
  const struct {
    const char* name;
    std::optional<QString> library;  // another engine file, or the fake engine
    const char* shown;
    const char* logged;
  } cases[] = {
      {"the engine refuses the profile", std::nullopt, "error: 协议无效或节点无效", nullptr},
      {"no engine library", scratch.filePath("missing/libcore.so"), "error: 加速组件缺失或已损坏，请重新安装青隼",
       "the engine library cannot be opened: "},
      {"a text file in its place", textFile, "error: 加速组件缺失或已损坏，请重新安装青隼",
       "the engine library cannot be opened: "},
  };
  selectAuto();
  fake_set_result("parse", "outbound[6]: unknown type");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    prompts->events.clear();
    // A case without a path of its own gets the fake engine, whatever library the round before had
    // set.
    proxy_core::SingboxLibraryLoader::setPathForTesting(k.library.value_or(QString::fromUtf8(FAKE_CORE_PATH)));
    // Created anew in each round, so a line logged in one case cannot satisfy the check of the
    // next.
    testing_support::MessageCapture lines;
    run(flow()->toggle());
    EXPECT_EQ(prompts->events, QStringList{QString::fromUtf8(k.shown)});
    // The dialog shows a general text, while the reason for the failed opening goes to the log.
    if (k.logged) EXPECT_TRUE(lines.all().contains(QString::fromUtf8(k.logged))) << lines.all().toStdString();
    EXPECT_EQ(vpnState().status, VpnStatus::disconnected);
    EXPECT_TRUE(engineCalls("start(").isEmpty());
  }
  // The path is set through a static call and would outlast this test, leaving later ones with the
  // text file as their engine.
  proxy_core::SingboxLibraryLoader::setPathForTesting(QString::fromUtf8(FAKE_CORE_PATH));
}

TEST_F(ConnectFlowTest, ModeSwitches) {
  selectAuto();
  // To the mode already chosen: nothing.
  run(flow()->switchModeAndReconnect(VpnMode::fast));
  // A fresh fixture is in fast mode, so asking for it again must neither send a request nor show a
  // notice.
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(prompts->events.isEmpty());

  // To the other mode while disconnected: a connection.
  run(flow()->switchModeAndReconnect(VpnMode::secure));
  ASSERT_TRUE(waitConnected());
  EXPECT_EQ(prompts->events, QStringList{"snack: 正在切换模式… (1200 ms)"});
  EXPECT_EQ(pref("region"), "other");

  // While connected: stop, wait, connect again in the new mode.
  const auto profileBefore = activeConfig();
  // Measures real time: the switch has to leave at least a second between the stop and the new
  // connection.
  QElapsedTimer t;
  t.start();
  run(flow()->switchModeAndReconnect(VpnMode::fast));
  EXPECT_GE(t.elapsed(), 1000);
  ASSERT_TRUE(waitConnected());
  EXPECT_EQ(pref("region"), "cn");
  // One start came from the switch to secure and one from the switch back; a third would mean that
  // the reconnection ran twice.
  EXPECT_EQ(engineCalls("start(").size(), 2);
  // The replaced generated profile is gone, row and file.
  EXPECT_EQ(configFiles().size(), 1) << configFiles().join(", ").toStdString();
}

TEST_F(ConnectFlowTest, TapWhileConnectingStopsAndStartsAFreshFlow) {
  select("free_6", "US");
  // Held warnings keep a flow suspended at a known point, after its list request and before its
  // first registration.
  prompts->holdWarnings = true;
  auto first = flow()->toggle();
  ASSERT_TRUE(testing_support::processUntil([&] { return prompts->heldWarnings() == 1; }));
  EXPECT_EQ(vpnState().status, VpnStatus::connecting);
  EXPECT_TRUE(c->read(app::vpnConnectionBusyProvider));

  auto second = flow()->toggle();
  // The second warning shows up only after the stop and its delay, hence the longer limit. Both
  // flows now wait at the same point.
  ASSERT_TRUE(testing_support::processUntil([&] { return prompts->heldWarnings() == 2; }, 5000));
  // Both held warnings get the same answer, so only the check for an outdated flow can keep the
  // first from registering its nodes.
  prompts->release(Choice::continueConnecting);
  run(std::move(second));
  run(std::move(first));
  ASSERT_TRUE(waitConnected());
  // One registration round only: the first flow stopped at its warning.
  EXPECT_EQ(paths().filter("node_list_free").size(), 2);
  // Two starts or two profiles would mean that the first flow had gone on beside the second.
  EXPECT_EQ(engineCalls("start(").size(), 1);
  EXPECT_EQ(configFiles().size(), 1);
}

// The stop outdates the running flow when it begins, not when its delay is
// over: a warning closed during the delay goes no further.
TEST_F(ConnectFlowTest, AWarningClosedDuringTheStopsDelayGoesNoFurther) {
  select("free_6", "US");
  prompts->holdWarnings = true;
  auto first = flow()->toggle();
  ASSERT_TRUE(testing_support::processUntil([&] { return prompts->heldWarnings() == 1; }));
  auto second = flow()->toggle();  // the stop's delay begins
  prompts->release(Choice::continueConnecting);
  // The first flow is run to its end before the second raises its warning, so the empty request
  // and engine lists below can only be its doing.
  run(std::move(first));
  EXPECT_TRUE(paths().filter("start_connect").isEmpty()) << "the outdated flow registered nothing";
  EXPECT_TRUE(engineCalls("start(").isEmpty());

  // Releasing brought the count back to zero, so a single held warning is now that of the second
  // flow.
  ASSERT_TRUE(testing_support::processUntil([&] { return prompts->heldWarnings() == 1; }, 5000));
  prompts->release(Choice::continueConnecting);
  run(std::move(second));
  ASSERT_TRUE(waitConnected());
  EXPECT_EQ(paths().filter("node_list_free").size(), 2);
  EXPECT_EQ(engineCalls("start(").size(), 1);
  EXPECT_EQ(configFiles().size(), 1);
}

// A flow outdated while its recharge dialog is open leaves the state of the
// flow after it alone when the dialog closes.
TEST_F(ConnectFlowTest, ARechargeDialogClosedAfterANewerFlowChangesNothing) {
  select("free_6", "US");
  // The order serves one request only: the first flow is refused, while the second gets the
  // server's own list and can connect.
  force({{"path", "/api/node_list_free"}, {"code", 40041}, {"msg", "会员已过期"}});
  prompts->holdRecharge = true;
  auto first = flow()->toggle();
  ASSERT_TRUE(testing_support::processUntil([&] { return prompts->heldRecharges() == 1; }));
  auto second = flow()->toggle();
  run(std::move(second));
  ASSERT_TRUE(waitConnected()) << prompts->events.join("; ").toStdString();

  // The dialog is closed only after the newer flow has connected, the moment when a late reset to
  // disconnected would do harm.
  prompts->closeRecharge();
  run(std::move(first));
  // Gives changes still queued by the old flow their turn before the state is checked.
  testing_support::drainEvents();
  EXPECT_TRUE(coreConnected());
  EXPECT_EQ(vpnState().status, VpnStatus::connected);
}

TEST_F(ConnectFlowTest, PickDuringARunningFlowEndsOnTheNewRegion) {
  select("free_6", "US");
  prompts->holdWarnings = true;
  auto first = flow()->toggle();
  ASSERT_TRUE(testing_support::processUntil([&] { return prompts->heldWarnings() == 1; }));

  // Only later warnings are affected: the first flow stays suspended while the picked one can pass
  // without a stop.
  prompts->holdWarnings = false;
  select("free_1", "HK");
  auto pick = flow()->connectAfterNodeSelected();
  // The three requests are the list for US, the list for HK and the start of a registration, so
  // the pick is well under way when the old warning is answered.
  ASSERT_TRUE(testing_support::processUntil([&] { return requests().size() >= 3; }, 5000));
  // The old flow's warning is answered only now; it must not undo the pick.
  prompts->release(Choice::continueConnecting);
  run(std::move(pick));
  run(std::move(first));
  ASSERT_TRUE(waitConnected());
  const auto reqs = requests();
  // The index is 1 because the first flow's list request came before it. The pick must send the
  // new region's code.
  EXPECT_EQ(reqs[1].body, (json{{"iso_code", "HK"}}));
  EXPECT_EQ(reqs.back().path, "/api/start_connect");
  EXPECT_EQ(proxyTags(activeConfig()).size(), 1u);
  EXPECT_EQ(engineCalls("start(").size(), 1);
  EXPECT_EQ(vpnState().status, VpnStatus::connected);
}

// Connects once while recording both log outputs, then takes the real secrets out of the generated
// profile and searches the recorded text for them.
TEST_F(ConnectFlowTest, NoCredentialReachesAnyLog) {
  testing_support::LogCapture logs;
  // Declared outside the inner block, so the lines are still there after the message capture has
  // ended.
  QStringList lines;
  {
    testing_support::MessageCapture debug;
    selectAuto();
    run(flow()->toggle());
    ASSERT_TRUE(waitConnected());
    lines = debug.lines();
  }

  const auto config = activeConfig();
  QStringList secrets{QString::fromStdString(config["experimental"]["clash_api"]["secret"].get<std::string>())};
  for (const auto& o : config["outbounds"])
    if (o.contains("password")) secrets << QString::fromStdString(o["password"].get<std::string>());
  // At least the control API's secret and one node password must have been found, or the search
  // below would prove little.
  ASSERT_GE(secrets.size(), 2);
  const QString everything = logs.text() + "\n" + lines.join("\n");
  EXPECT_FALSE(lines.isEmpty());  // the capture did see the client's lines
  for (const auto& s : secrets) EXPECT_FALSE(everything.contains(s)) << "logged: " << s.toStdString();
  // The key's name would give away a whole profile written to the log, even with its passwords
  // masked.
  EXPECT_FALSE(everything.contains("\"outbounds\""));
}
