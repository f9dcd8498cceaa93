'use strict';

// Requests of the wrong shape are refused as a real operator would: HTTP 400,
// a JSON message that names the offending member, one log line, and nothing
// changes. Each case is a request that is valid except for one thing; the
// valid requests themselves are sent at the end and must succeed, so every
// refusal is owed to that one thing alone.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { startServer, request, postJson, getJson, withTimeout } = require('./helpers');
const { encodeJson } = require('../lib/http');

const JSON_TYPE = 'application/json; charset=UTF-8';

let srv;
const logged = [];
let gamesNo;

before(async () => {
  srv = await startServer({ log: (line) => logged.push(line) });
  // Bets are open for the whole test: the clock is stopped at 40/1.
  srv.app.clock.stop();
  const engine = srv.app.engines.divi36;
  while (!(engine.lastTick && engine.lastTick.timerStatus === 1 && engine.lastTick.timerBetTime === 40)) engine.step();
  gamesNo = String(engine.roundNo);
});
after(() => srv.close());

// The valid request of each endpoint.
const valid = () => ({
  login: { username: 'DEMO1', password: 'demo123', device_id: 'other-machine' },
  transferAmount: { user_id: '2', receiver_username: 'DEMO1', amount: '25.5', password: '1234' },
  recieve_reject_amount: { user_id: '1', transfer_ids: ['1', '2'], action: 1 },
  cancelTransferBySender: { user_id: '1', transfer_ids: ['3'] },
  divi_36_bet: { user_id: '1', games_no: gamesNo, bets: [{ game_id: 7, amount: 5 }, { game_id: 40, amount: 10 }] },
});

/** Everything a request could change: wallets, bindings, transfers, stakes. */
function state(app) {
  return JSON.stringify({
    accounts: app.accounts.all().map((a) => [a.id, a.wallet, a.device_id]),
    transfers: [...Array(10).keys()].map((i) => app.transfers.get(i + 1) || null),
    stakes: Object.values(app.timer36).map((g) => g.openStakeCents()),
  });
}

// [endpoint, change to its valid body (undefined deletes the member), member the message names]
const BODY_CASES = [
  ['login', { username: 1 }, 'username'],
  ['login', { device_id: undefined }, 'device_id'],
  ['login', { remember: true }, 'remember'],
  ['transferAmount', { user_id: 2 }, 'user_id'],
  ['transferAmount', { amount: 25.5 }, 'amount'],
  ['transferAmount', { password: 1234 }, 'password'],
  ['recieve_reject_amount', { action: '1' }, 'action'],
  ['recieve_reject_amount', { action: 2 }, 'action'],
  ['recieve_reject_amount', { transfer_ids: [1, 2] }, 'transfer_ids[0]'],
  ['recieve_reject_amount', { transfer_ids: '1' }, 'transfer_ids'],
  ['cancelTransferBySender', { user_id: 1 }, 'user_id'],
  ['cancelTransferBySender', { transfer_ids: undefined }, 'transfer_ids'],
  ['divi_36_bet', { games_no: 13 }, 'games_no'],
  ['divi_36_bet', { games_no: ' 13' }, 'games_no'],
  ['divi_36_bet', { bets: [{ game_id: '7', amount: 5 }] }, 'bets[0].game_id'],
  ['divi_36_bet', { bets: [{ game_id: 7, amount: 5 }, { game_id: 40, amount: 10.5 }] }, 'bets[1].amount'],
  ['divi_36_bet', { bets: [{ game_id: 7, amount: 5, kind: 'x' }] }, 'bets[0].kind'],
  ['divi_36_bet', { bets: undefined }, 'bets'],
];

// Content-Type headers that are all refused, naming the header.
const BAD_CONTENT_TYPES = [
  '',
  'application/json',
  'text/plain; charset=UTF-8',
  'application/json; charset=ISO-8859-1',
  'application/json; charset=UTF-8; boundary=x',
  'application/x-www-form-urlencoded',
];

// GET requests of the wrong shape: [path, parameter the message names].
const QUERY_CASES = [
  ['recieverTransferAmountList', 'user_id'],
  ['senderTransferList?user_id=1&user_id=2', 'user_id'],
  ['divi_36_bet_history?user_id=1', 'limit'],
  ['zevar_36_bet_history?limit=five&user_id=1', 'limit'],
  ['zevar_36_last_result?user_id=1&page=2', 'page'],
  ['profile/1?user_id=1', 'user_id'],
];

function postWithoutType(base, path, text) {
  return withTimeout(
    new Promise((resolve, reject) => {
      const req = http.request(base + path, { method: 'POST', headers: { 'Content-Length': Buffer.byteLength(text) } }, (res) => {
        let body = '';
        res.setEncoding('utf8');
        res.on('data', (d) => (body += d));
        res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], text: body }));
      });
      req.on('error', reject);
      req.end(text);
    }),
    `answer to POST ${path}`,
  );
}

function withChange(body, change) {
  const out = { ...body };
  for (const [k, v] of Object.entries(change)) {
    if (v === undefined) delete out[k];
    else out[k] = v;
  }
  return out;
}

function assertRefused(r, name, what) {
  assert.equal(r.status, 400, `${what}: ${r.text}`);
  assert.match(r.type, /^application\/json/, what);
  const body = JSON.parse(r.text);
  assert.equal(body.success, false, what);
  assert.ok(body.message.includes(`"${name}"`), `${what}: message ${JSON.stringify(body.message)} does not name ${name}`);
}

test('requests of the wrong shape get 400 naming the member, one log line each, and change nothing', async () => {
  const { app, base } = srv;
  const before = state(app);
  const logStart = logged.length;
  let sent = 0;

  for (const [ep, change, name] of BODY_CASES) {
    const body = withChange(valid()[ep], change);
    assertRefused(await postJson(base, `/api/${ep}`, body), name, `${ep} ${JSON.stringify(change)}`);
    sent += 1;
  }
  for (const ep of ['login', 'transferAmount', 'divi_36_bet']) {
    for (const type of BAD_CONTENT_TYPES) {
      const r = await postJson(base, `/api/${ep}`, valid()[ep], { 'Content-Type': type });
      assertRefused(r, 'Content-Type', `${ep} with ${type}`);
      sent += 1;
    }
    // No Content-Type at all (fetch would add one of its own).
    assertRefused(await postWithoutType(base, `/api/${ep}`, JSON.stringify(valid()[ep])), 'Content-Type', `${ep} without type`);
    sent += 1;
  }
  for (const [path, name] of QUERY_CASES) {
    assertRefused(await getJson(base, `/api/${path}`), name, path);
    sent += 1;
  }

  assert.equal(state(app), before);
  const refusals = logged.slice(logStart);
  assert.equal(refusals.length, sent, refusals.join('\n'));
  assert.ok(refusals.every((l) => /^refused (GET|POST) \/api\/\S+: 400 /.test(l)), refusals.join('\n'));
  // The log never carries request bodies: no password or PIN in it.
  assert.ok(!refusals.some((l) => l.includes('demo123') || l.includes('1234')));

  // The same requests, well formed, are accepted: each refusal above was owed
  // to its one wrong member. The charset value is matched without regard to
  // case, quoted or not.
  const types = [JSON_TYPE, 'application/json;charset=utf-8', 'Application/JSON; Charset="UTF-8"'];
  for (const [i, [ep, body]] of Object.entries(valid()).entries()) {
    const r = await postJson(base, `/api/${ep}`, body, { 'Content-Type': types[i % types.length] });
    assert.equal(r.status, 200, `${ep}: ${r.text}`);
    const answer = JSON.parse(r.text);
    assert.equal(answer.success ?? answer.status, true, `${ep}: ${r.text}`);
  }
  for (const path of ['recieverTransferAmountList?user_id=1', 'divi_36_bet_history?limit=5&user_id=1', 'zevar_36_last_result?user_id=1']) {
    assert.equal((await getJson(base, `/api/${path}`)).status, 200, path);
  }
  assert.notEqual(state(app), before);
});

test('without a charset the answers are ISO-8859-1, as HTTP reads such a body', async () => {
  const plain = await startServer({ noCharset: true });
  try {
    const res = await request(`${plain.base}/api/profile/4`);
    assert.equal(res.headers.get('content-type'), 'application/json');
    const bytes = Buffer.from(await res.arrayBuffer());
    assert.ok(bytes.includes(Buffer.from([0x4a, 0xd6, 0x52, 0x47])), 'JÖRG as one byte per letter');
    assert.equal(JSON.parse(bytes.toString('latin1')).data.username, 'JÖRG');
    // Refusals too.
    const refused = await postJson(plain.base, '/api/login', '{}', { 'Content-Type': 'text/plain' });
    assert.equal(refused.status, 400);
    assert.equal(refused.type, 'application/json');
  } finally {
    await plain.close();
  }
  // Characters beyond ISO-8859-1 travel as JSON escapes and read back unchanged.
  const { type, bytes } = encodeJson({ name: 'Jörg € 😀' }, true);
  assert.equal(type, 'application/json');
  assert.ok(bytes.every((b) => b <= 0xff));
  assert.deepEqual(JSON.parse(bytes.toString('latin1')), { name: 'Jörg € 😀' });

  // By default: UTF-8, declared.
  const utf8 = await getJson(srv.base, '/api/profile/4');
  assert.equal(utf8.type, 'application/json; charset=utf-8');
  assert.equal(JSON.parse(utf8.text).data.username, 'JÖRG');
});
