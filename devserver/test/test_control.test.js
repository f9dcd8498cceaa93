'use strict';

// The test switches under /__test/: refused without --test-control; each
// switch does what it says, changes nothing it should not, and clears.

const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { once } = require('node:events');
const { io: connectClient } = require('socket.io-client');
const { isLoopback } = require('../lib/test_control');
const { startServer, connect, nextEvent, request, postJson, withTimeout, stepTo, callApi } = require('./helpers');

const SERVER = path.join(__dirname, '..', 'server.js');

/** POST /__test/faults; returns { status, body }. */
async function control(base, body) {
  const r = await postJson(base, '/__test/faults', body);
  return { status: r.status, body: JSON.parse(r.text) };
}

async function switchesOf(base) {
  return (await (await request(`${base}/__test/faults`)).json()).switches;
}

async function recordOf(base, userId) {
  return (await request(`${base}/__test/record?user_id=${encodeURIComponent(userId)}`)).json();
}

/** Milliseconds an API call takes to be answered, and its answer. */
async function timed(base, method, p, body) {
  const t0 = Date.now();
  const r = await callApi(base, method, p, body);
  return { ms: Date.now() - t0, ...r };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** A Socket.IO client that reconnects quickly by itself, like the game clients. */
function reconnectingClient(base) {
  return connectClient(base, {
    transports: ['websocket'],
    forceNew: true,
    reconnectionDelay: 50,
    reconnectionDelayMax: 100,
    randomizationFactor: 0,
    timeout: 2000,
  });
}

/** Resolves true if the socket connects within `ms`, false on a refusal or silence. */
function connects(base, ms) {
  const socket = connectClient(base, { transports: ['websocket'], forceNew: true, reconnection: false, timeout: ms * 4 });
  return new Promise((resolve) => {
    const done = (ok) => {
      clearTimeout(timer);
      socket.close();
      resolve(ok);
    };
    const timer = setTimeout(() => done(false), ms);
    socket.once('connect', () => done(true));
    socket.once('connect_error', () => done(false));
  });
}

describe('without --test-control', () => {
  let srv;
  before(async () => {
    srv = await startServer();
  });
  after(() => srv.close());

  test('every test path is refused with 403 and no switch takes effect', async () => {
    const cases = [
      ['POST', '/__test/faults', { unresponsive: true }],
      ['POST', '/__test/faults', { refuse_bets: { reason: 'betting closed' } }],
      ['POST', '/__test/faults', { clear: true }],
      ['GET', '/__test/faults'],
      ['GET', '/__test/record?user_id=1'],
      ['GET', '/__test'],
      ['GET', '/__test/anything'],
    ];
    for (const [method, p, body] of cases) {
      const r = method === 'POST' ? await postJson(srv.base, p, body) : await request(srv.base + p).then(async (res) => ({ status: res.status, text: await res.text() }));
      assert.equal(r.status, 403, `${method} ${p}`);
      assert.deepEqual(JSON.parse(r.text), { success: false, message: 'Test switches are off: start the server with --test-control' });
    }
    assert.equal(srv.app.switches, null);
    // The server still answers at once.
    const { ms, body } = await timed(srv.base, 'GET', 'profile/1');
    assert.equal(body.success, true);
    assert.ok(ms < 1000);
  });
});

test('the command line switches the control interface on with --test-control only', async () => {
  const { parseCommandLine } = require('../server');
  assert.equal(parseCommandLine([], {}).testControl, false);
  assert.equal(parseCommandLine(['--test-control'], {}).testControl, true);

  const child = spawn(process.execPath, [SERVER, '--port', '0', '--tick-ms', '50', '--test-control'], { stdio: ['ignore', 'pipe', 'pipe'] });
  try {
    const line = await withTimeout(
      new Promise((resolve) => {
        let out = '';
        child.stdout.on('data', (d) => {
          out += d;
          if (/listening.*\n/.test(out)) resolve(out);
        });
      }),
      'listening line',
    );
    assert.match(line, /test switches on/);
    const base = /(http:\/\/127\.0\.0\.1:\d+)/.exec(line)[1];
    const r = await control(base, { delay: { ms: 0, count: 1 } });
    assert.equal(r.status, 200);
    assert.equal(r.body.switches.delay.length, 1);
  } finally {
    const exited = once(child, 'exit');
    child.kill('SIGTERM');
    await withTimeout(exited, 'exit');
  }
});

test('only loopback callers are served', () => {
  const cases = [
    ['127.0.0.1', true], ['127.1.2.3', true], ['::1', true], ['::ffff:127.0.0.1', true],
    ['10.0.0.5', false], ['192.168.1.2', false], ['::ffff:10.0.0.5', false], ['fe80::1', false], ['', false], [undefined, false],
  ];
  for (const [address, expected] of cases) assert.equal(isLoopback(address), expected, String(address));
});

describe('the control requests themselves', () => {
  let srv;
  before(async () => {
    srv = await startServer({ testControl: true });
  });
  after(() => srv.close());

  test('malformed switch requests are refused with 400 naming the problem, and set nothing', async () => {
    const cases = [
      [{}, 'name at least one switch'],
      [{ bogus: 1 }, 'unexpected member "bogus"'],
      [{ clear: false }, '"clear" must be true'],
      [{ refuse_bets: {} }, '"refuse_bets.reason" is missing'],
      [{ refuse_bets: { reason: 'no money' } }, '"refuse_bets.reason" must be one of "insufficient balance", "betting closed"'],
      [{ refuse_bets: { reason: 'betting closed', game: 'poker' } }, /"refuse_bets.game" must be one of/],
      [{ refuse_bets: { reason: 'betting closed', count: 0 } }, /"refuse_bets.count" must be an integer from 1/],
      [{ refuse_bets: { reason: 'betting closed', extra: 1 } }, 'unexpected member "refuse_bets.extra"'],
      [{ refuse_bets: 'betting closed' }, '"refuse_bets" must be an object or null'],
      [{ delay: { count: 1 } }, '"delay.ms" is missing'],
      [{ delay: { ms: -1 } }, /"delay.ms" must be an integer from 0/],
      [{ delay: { ms: '100' } }, /"delay.ms" must be an integer/],
      [{ delay: { ms: 100, prefix: 'api/' } }, /"delay.prefix" must be a path/],
      [{ delay: { ms: 100, prefix: '/__test/' } }, /"delay.prefix" must be a path/],
      [{ live_outage: {} }, '"live_outage" needs exactly one of "seconds" and "ticks"'],
      [{ live_outage: { seconds: 1, ticks: 2, game: 'divi36' } }, '"live_outage" needs exactly one of "seconds" and "ticks"'],
      [{ live_outage: { seconds: 0 } }, /"live_outage.seconds" must be a number above 0/],
      [{ live_outage: { ticks: 3 } }, /"live_outage.game" names the game/],
      [{ live_outage: { seconds: 1, at: { timerBetTime: 4, timerStatus: 1 } } }, /"live_outage.game" names the game/],
      [{ live_outage: { seconds: 1, game: 'roulette' } }, /"live_outage.game" must be one of/],
      [{ live_outage: { seconds: 1, game: 'divi36', at: { timerBetTime: 4 } } }, /"live_outage.at.timerStatus" must be an integer/],
      [{ unresponsive: 'yes' }, '"unresponsive" must be true or false'],
      [{ live_kick: false }, '"live_kick" must be true'],
      [{ tick_stall: { seconds: 0 } }, /"tick_stall.seconds" must be a number above 0/],
      [{ tick_stall: { seconds: 1, game: 'divi36' } }, 'unexpected member "tick_stall.game"'],
      // One bad member spoils the whole request: the good one is not applied.
      [{ delay: { ms: 100 }, unresponsive: 1 }, '"unresponsive" must be true or false'],
    ];
    for (const [body, message] of cases) {
      const r = await control(srv.base, body);
      assert.equal(r.status, 400, JSON.stringify(body));
      assert.equal(r.body.success, false);
      if (typeof message === 'string') assert.equal(r.body.message, message, JSON.stringify(body));
      else assert.match(r.body.message, message, JSON.stringify(body));
    }
    const wrongType = await postJson(srv.base, '/__test/faults', '{"clear":true}', { 'Content-Type': 'text/plain' });
    assert.equal(wrongType.status, 400);
    const s = await switchesOf(srv.base);
    assert.deepEqual([s.refuse_bets, s.delay, s.live_outage, s.unresponsive], [[], [], null, false]);
  });

  test('unknown test paths are 404, wrong methods 405, and the record needs a known user', async () => {
    assert.equal((await request(`${srv.base}/__test/nothing`)).status, 404);
    const del = await request(`${srv.base}/__test/faults`, { method: 'DELETE' });
    assert.equal(del.status, 405);
    assert.equal(del.headers.get('allow'), 'GET, POST');
    assert.equal((await request(`${srv.base}/__test/record`, { method: 'POST' })).status, 405);
    assert.equal((await request(`${srv.base}/__test/record`)).status, 400);
    assert.deepEqual(await recordOf(srv.base, '99'), { success: false, message: 'User not found' });
  });
});

// The bet endpoints of the four games, with a list each accepts, a list
// that is too dear for any demo wallet, and the tick from which the game's
// own betting window is closed.
const BET_GAMES = [
  { game: 'divi36', engine: 'divi36', p: 'divi_36_bet', gamesNo: true, ok: [{ game_id: 7, amount: 10 }], other: [{ game_id: 8, amount: 20 }], dear: [{ game_id: 40, amount: 90000 }], closedAt: [2, 1] },
  { game: 'zevar36', engine: 'zevar36', p: 'zevar_36_bet', gamesNo: true, ok: [{ game_id: 7, amount: 10 }], other: [{ game_id: 8, amount: 20 }], dear: [{ game_id: 40, amount: 90000 }], closedAt: [2, 1] },
  { game: 'roulette', engine: 'zevar36', p: 'funroulet36_bet', gamesNo: true, ok: [{ game_id: 7, amount: 10 }], other: [{ game_id: 8, amount: 20 }], dear: [0, 1, 2, 3].map((n) => ({ game_id: n, amount: 5000 })), closedAt: [2, 1] },
  { game: 'zozerozid', engine: 'zozerozid', p: 'zoz_erozid_bet', gamesNo: false, ok: [{ game_id: 7, amount: 10 }], other: [{ game_id: 8, amount: 20 }], dear: [{ game_id: 1, amount: 90000 }], closedAt: [3, 1] },
];

describe('refusing the next submission of bets', () => {
  let srv;
  const USER = '1';
  before(async () => {
    srv = await startServer({ testControl: true });
    srv.app.clock.stop(); // the tests step the engines themselves
  });
  after(() => srv.close());

  const betFor = (g) => (bets) =>
    callApi(srv.base, 'POST', g.p, { user_id: USER, ...(g.gamesNo ? { games_no: String(srv.app.engines[g.engine].roundNo) } : {}), bets });

  for (const g of BET_GAMES) {
    test(`${g.game}: a forced refusal is the server's own, word for word, and changes nothing`, async () => {
      const { app, base } = srv;
      const engine = app.engines[g.engine];
      const account = app.accounts.byId(USER);
      const wallet = () => app.accounts.walletCents(account);
      const bet = betFor(g);
      const roundRecord = async () => (await recordOf(base, USER)).games[g.game].find((r) => r.games_no === engine.roundNo);

      stepTo(engine, 30, 1);
      // The server's own answers for the two reasons.
      const ownShort = await bet(g.dear);
      assert.match(ownShort.body.message, /Insufficient balance/);
      const w0 = wallet();

      // A submission refused on its own grounds does not use the switch up.
      assert.equal((await control(base, { refuse_bets: { reason: 'insufficient balance', game: g.game } })).status, 200);
      const ownRefusal = await bet([{ game_id: 999, amount: 10 }]);
      assert.ok(ownRefusal.body.success === false || ownRefusal.body.status === 400, ownRefusal.text);
      assert.deepEqual((await switchesOf(base)).refuse_bets, [{ reason: 'insufficient balance', game: g.game, count: 1 }]);

      const forcedShort = await bet(g.ok);
      assert.deepEqual([forcedShort.http, forcedShort.text], [ownShort.http, ownShort.text]);
      assert.equal(wallet(), w0);
      assert.equal(await roundRecord(), undefined, 'no bet recorded');
      assert.deepEqual((await switchesOf(base)).refuse_bets, [], 'used up');

      // The next submission is taken again.
      const accepted = await bet(g.ok);
      assert.ok(accepted.body.success === true || accepted.body.status === 200, accepted.text);
      assert.equal(wallet(), w0 - 1000);

      // A forced "betting closed" on a replacing list leaves the list in force alone.
      await control(base, { refuse_bets: { reason: 'betting closed', game: g.game } });
      const forcedClosed = await bet(g.other);
      assert.equal(wallet(), w0 - 1000);
      const rec = await roundRecord();
      assert.deepEqual([rec.accepted, rec.stake, rec.bets], [1, 10, g.ok]);

      stepTo(engine, ...g.closedAt);
      const ownClosed = await bet(g.ok);
      assert.match(ownClosed.body.message, /Betting is closed/);
      assert.deepEqual([forcedClosed.http, forcedClosed.text], [ownClosed.http, ownClosed.text]);
    });
  }

  test('a switch aimed at one game leaves the others alone; "any" and a count refuse the next ones anywhere', async () => {
    const { app, base } = srv;
    for (const g of BET_GAMES) stepTo(app.engines[g.engine], 30, 1);
    const [divi, zevar, roulette, zoz] = BET_GAMES;
    const ok = (r) => r.body.success === true || r.body.status === 200;

    await control(base, { refuse_bets: { reason: 'betting closed', game: 'divi36' } });
    assert.ok(ok(await betFor(zoz)(zoz.ok)));
    assert.ok(ok(await betFor(zevar)(zevar.ok)));
    assert.ok(!ok(await betFor(divi)(divi.ok)));
    assert.ok(ok(await betFor(divi)(divi.ok)));

    await control(base, { refuse_bets: { reason: 'insufficient balance', count: 2 } });
    assert.deepEqual((await switchesOf(base)).refuse_bets, [{ reason: 'insufficient balance', game: 'any', count: 2 }]);
    const r1 = await betFor(roulette)(roulette.ok);
    const r2 = await betFor(zoz)(zoz.other);
    for (const r of [r1, r2]) assert.equal(r.body.message, 'Insufficient balance');
    assert.ok(ok(await betFor(zevar)(zevar.other)));

    // Rules queue up; {"refuse_bets": null} drops them all.
    await control(base, { refuse_bets: { reason: 'betting closed', game: 'zozerozid' } });
    await control(base, { refuse_bets: { reason: 'insufficient balance', game: 'roulette', count: 3 } });
    assert.equal((await switchesOf(base)).refuse_bets.length, 2);
    await control(base, { refuse_bets: null });
    assert.deepEqual((await switchesOf(base)).refuse_bets, []);
    assert.ok(ok(await betFor(roulette)(roulette.other)));
  });
});

describe('the record of a player', () => {
  test('accepted submissions, stakes, wins and payments per game and round reconcile with the wallet', async () => {
    const srv = await startServer({ testControl: true, drawNumber: () => 7, drawRoulette: () => 7, drawZozNumber: () => 7 });
    const { app, base } = srv;
    app.clock.stop();
    try {
      const USER = '2';
      const before = await recordOf(base, USER);
      assert.deepEqual(
        { ...before, games: undefined },
        { success: true, user_id: '2', username: 'DEMO2', start_wallet: 3000, wallet: 3000, totals: { stake: 0, paid: 0 }, games: undefined },
      );
      assert.deepEqual(before.games, { divi36: [], zevar36: [], roulette: [], zozerozid: [] });

      const [divi, , roulette, zoz] = BET_GAMES;
      for (const e of ['divi36', 'zevar36', 'zozerozid']) stepTo(app.engines[e], 30, 1);
      const bet = (g, bets) => callApi(base, 'POST', g.p, { user_id: USER, ...(g.gamesNo ? { games_no: String(app.engines[g.engine].roundNo) } : {}), bets });
      const diviRound = app.engines.divi36.roundNo;
      const zozRound = app.engines.zozerozid.roundNo;
      // Divi 36: two accepted lists (the second replaces the first), one refused.
      await bet(divi, [{ game_id: 7, amount: 10 }]);
      await bet(divi, [{ game_id: 7, amount: 20 }, { game_id: 45, amount: 10 }]);
      await bet(divi, [{ game_id: 999, amount: 10 }]);
      await bet(roulette, [{ game_id: 8, amount: 15 }]);
      await bet(zoz, [{ game_id: 7, amount: 5 }]);

      let rec = await recordOf(base, USER);
      assert.deepEqual(rec.games.divi36, [
        { games_no: diviRound, accepted: 2, stake: 30, bets: [{ game_id: 7, amount: 20 }, { game_id: 45, amount: 10 }], number: null, win: null, paid: 0, refunded: false },
      ]);
      assert.deepEqual(rec.games.zevar36, []);
      assert.equal(rec.games.roulette[0].accepted, 1);
      assert.deepEqual(rec.totals, { stake: 50, paid: 0 });
      assert.equal(rec.wallet, 2950);

      // Settle all three: 7 wins the Divi 36 straight (20 → 700) and red (10 → 58.30),
      // loses the roulette's 8, and wins Zoz Erozid 5 × 9 = 45, which waits to be taken.
      stepTo(app.engines.divi36, 8, 2);
      stepTo(app.engines.zevar36, 10, 2);
      stepTo(app.engines.zozerozid, 10, 2);
      rec = await recordOf(base, USER);
      assert.deepEqual([rec.games.divi36[0].number, rec.games.divi36[0].win, rec.games.divi36[0].paid], [7, 758.3, 758.3]);
      assert.deepEqual([rec.games.roulette[0].number, rec.games.roulette[0].win, rec.games.roulette[0].paid], ['7', 0, 0]);
      assert.deepEqual(rec.games.zozerozid, [{ games_no: zozRound, accepted: 1, stake: 5, bets: [{ game_id: 7, amount: 5 }], number: 7, win: 45, paid: 0, refunded: false }]);
      assert.equal(rec.start_wallet - rec.totals.stake + rec.totals.paid, rec.wallet);

      // Taking part of the Zoz Erozid win pays it in, and the record follows.
      await callApi(base, 'POST', 'takeamount', { user_id: USER, amount: 40 });
      rec = await recordOf(base, USER);
      assert.equal(rec.games.zozerozid[0].paid, 40);
      assert.deepEqual(rec.totals, { stake: 50, paid: 798.3 });
      assert.equal(rec.start_wallet - rec.totals.stake + rec.totals.paid, rec.wallet);
      // The history endpoints agree with the record.
      const history = await callApi(base, 'GET', `divi_36_bet_history?limit=5&user_id=${USER}`);
      assert.deepEqual(history.body.data.map((e) => e.win_amount), [700, 58.3]);

      // Another player has nothing on record.
      const other = await recordOf(base, '1');
      assert.deepEqual(Object.values(other.games).flat(), []);
    } finally {
      await srv.close();
    }
  });
});

describe('slow answers', () => {
  let srv;
  before(async () => {
    srv = await startServer({ testControl: true });
    srv.app.clock.stop(); // the tests step the engines themselves
  });
  after(() => srv.close());
  const DELAY = 800;
  const FAST = 600;

  test('the next K calls are answered late, later ones and the control requests at once', async () => {
    const { base } = srv;
    await control(base, { delay: { ms: DELAY, count: 2 } });
    const t0 = Date.now();
    assert.equal((await switchesOf(base)).delay[0].count, 2);
    assert.ok(Date.now() - t0 < FAST, 'control requests are not delayed');
    const first = await timed(base, 'GET', 'profile/1');
    const second = await timed(base, 'GET', 'nowhere'); // a 404 is an answer too
    const third = await timed(base, 'GET', 'profile/1');
    assert.ok(first.ms >= DELAY - 20, `first ${first.ms}`);
    assert.ok(second.ms >= DELAY - 20, `second ${second.ms}`);
    assert.equal(second.http, 404);
    assert.ok(third.ms < FAST, `third ${third.ms}`);
    assert.equal(first.body.data.username, 'DEMO1');
    assert.deepEqual((await switchesOf(base)).delay, []);
  });

  test('a prefix delays its calls until cleared; the request is handled at once and only its answer waits', async () => {
    const { app, base } = srv;
    await control(base, { delay: { ms: 60_000, prefix: '/api/zoz_erozid' } });
    assert.ok((await timed(base, 'GET', 'profile/1')).ms < FAST, 'other paths are not delayed');

    stepTo(app.engines.zozerozid, 30, 1);
    const account = app.accounts.byId(1);
    const w0 = app.accounts.walletCents(account);
    const pending = timed(base, 'POST', 'zoz_erozid_bet', { user_id: '1', bets: [{ game_id: 2, amount: 10 }] });
    await withTimeout(
      (async () => {
        while (app.accounts.walletCents(account) === w0) await sleep(10);
      })(),
      'the bet taken while its answer waits',
    );
    const s = await switchesOf(base);
    assert.equal(s.held.delayed_answers, 1);
    assert.deepEqual(s.delay, [{ ms: 60_000, count: null, prefix: '/api/zoz_erozid' }]);

    // Clearing lets the waiting answer go at once.
    await control(base, { delay: null });
    const answered = await pending;
    assert.ok(answered.ms < 5000);
    assert.equal(answered.body.status, 200);
    assert.equal(answered.body.wallet, (w0 - 1000) / 100);
    assert.ok((await timed(base, 'GET', 'fun_last_result?user_id=1')).ms < FAST);
  });
});

describe('dropping the live channel', () => {
  test('starting now for some seconds: every socket is dropped, new ones refused, then all come back while ticks ran on', async () => {
    const srv = await startServer({ testControl: true, tickMs: 20 });
    const { app, base } = srv;
    const clients = [reconnectingClient(base), reconnectingClient(base)];
    try {
      await withTimeout(Promise.all(clients.map((c) => (c.connected ? null : once(c, 'connect')))), 'connections');
      let ticks = 0;
      app.engines.divi36.on('tick', () => (ticks += 1));
      const dropped = clients.map((c) => once(c, 'disconnect'));
      const t0 = Date.now();
      const r = await control(base, { live_outage: { seconds: 0.8 } });
      assert.equal(r.body.switches.live_outage.state, 'active');
      const reasons = (await withTimeout(Promise.all(dropped), 'the drop')).map(([reason]) => reason);
      // A lost connection, not a server disconnect: the clients reconnect by themselves.
      assert.deepEqual(reasons, ['transport close', 'transport close']);
      assert.equal(await connects(base, 300), false, 'new connections are refused');

      const back = await withTimeout(Promise.all(clients.map((c) => once(c, 'connect'))), 'reconnection', 5000);
      assert.equal(back.length, 2);
      const down = Date.now() - t0;
      assert.ok(down >= 750, `down for ${down} ms`);
      // The rounds went on meanwhile, at the usual pace.
      assert.ok(ticks >= 25, `${ticks} ticks during the outage`);
      await nextEvent(clients[0], 'zor_divi36');
      assert.equal((await switchesOf(base)).live_outage, null);
    } finally {
      for (const c of clients) c.close();
      await srv.close();
    }
  });

  test('starting at a given tick for a number of ticks: the clients miss that tick and the next ones', async () => {
    const srv = await startServer({ testControl: true });
    const { app, base } = srv;
    app.clock.stop(); // ticks go out as the test steps the engine
    const engine = app.engines.divi36;
    const socket = await connect(base);
    try {
      const seen = [];
      socket.on('zor_divi36', (text) => {
        const t = JSON.parse(text);
        seen.push(`${t.timerBetTime}/${t.timerStatus}`);
      });
      stepTo(engine, 25, 1);
      await control(base, { live_outage: { game: 'divi36', at: { timerBetTime: 20, timerStatus: 1 }, ticks: 3 } });
      assert.equal((await switchesOf(base)).live_outage.state, 'scheduled');
      assert.equal(await connects(base, 2000), true, 'still up before the tick');
      stepTo(engine, 21, 1);
      await nextEvent(socket, 'zor_divi36', 3000, (text) => JSON.parse(text).timerBetTime === 21);

      const dropped = once(socket, 'disconnect');
      engine.step(); // 20/1: down
      const [reason] = await withTimeout(dropped, 'the drop');
      assert.equal(reason, 'transport close');
      engine.step(); // 19/1
      engine.step(); // 18/1
      assert.equal((await switchesOf(base)).live_outage.state, 'active');
      assert.equal(await connects(base, 300), false, 'refused while down');
      engine.step(); // 17/1: three ticks missed, accepting again
      assert.equal((await switchesOf(base)).live_outage, null);
      const again = await connect(base);
      const next = nextEvent(again, 'zor_divi36');
      engine.step();
      assert.deepEqual(JSON.parse(await next), { timerBetTime: 16, timerStatus: 1 });
      again.close();
      assert.ok(!seen.includes('20/1'), `seen ${seen}`);
      assert.equal(seen.at(-1), '21/1');
    } finally {
      socket.close();
      await srv.close();
    }
  });

  test('an outage is cut short by {"live_outage": null}', async () => {
    const srv = await startServer({ testControl: true, tickMs: 50 });
    try {
      await control(srv.base, { live_outage: { seconds: 600 } });
      assert.equal(await connects(srv.base, 300), false);
      await control(srv.base, { live_outage: null });
      assert.equal(await connects(srv.base, 2000), true);
    } finally {
      await srv.close();
    }
  });
});

describe('a stalled or disconnecting live server', () => {
  test('a stall keeps every socket connected and sends no ticks until it ends; null ends it early', async () => {
    const srv = await startServer({ testControl: true, tickMs: 20 });
    const { base } = srv;
    const socket = reconnectingClient(base);
    try {
      await withTimeout(socket.connected ? Promise.resolve() : once(socket, 'connect'), 'connection');
      await nextEvent(socket, 'zor_divi36');
      let ticks = 0;
      let dropped = false;
      socket.on('zor_divi36', () => (ticks += 1));
      socket.on('disconnect', () => (dropped = true));
      const r = await control(base, { tick_stall: { seconds: 0.5 } });
      assert.ok(r.body.switches.tick_stall.seconds_left > 0.3);
      ticks = 0;
      await sleep(350);
      assert.equal(ticks, 0, 'no tick during the stall');
      await nextEvent(socket, 'zor_divi36', 3000);
      assert.equal((await switchesOf(base)).tick_stall, null);
      await control(base, { tick_stall: { seconds: 600 } });
      ticks = 0;
      await sleep(200);
      assert.equal(ticks, 0);
      await control(base, { tick_stall: null });
      await nextEvent(socket, 'zor_divi36', 3000);
      assert.equal(dropped, false, 'the connection stayed up throughout');
    } finally {
      socket.close();
      await srv.close();
    }
  });

  test('a kick ends every socket with a server disconnect, which the reference client does not retry; new ones connect at once', async () => {
    const srv = await startServer({ testControl: true, tickMs: 50 });
    const { base } = srv;
    const clients = [reconnectingClient(base), reconnectingClient(base)];
    try {
      await withTimeout(Promise.all(clients.map((c) => (c.connected ? null : once(c, 'connect')))), 'connections');
      const dropped = clients.map((c) => once(c, 'disconnect'));
      await control(base, { live_kick: true });
      const reasons = (await withTimeout(Promise.all(dropped), 'the kick')).map(([reason]) => reason);
      assert.deepEqual(reasons, ['io server disconnect', 'io server disconnect']);
      await sleep(300);
      assert.deepEqual(clients.map((c) => c.connected), [false, false], 'nothing reconnected by itself');
      assert.equal(await connects(base, 2000), true);
    } finally {
      for (const c of clients) c.close();
      await srv.close();
    }
  });
});

describe('playing dead', () => {
  test('REST calls hang and live sockets drop until cleared; the control requests still answer', async () => {
    const srv = await startServer({ testControl: true, tickMs: 50 });
    const { base } = srv;
    const client = reconnectingClient(base);
    try {
      await withTimeout(once(client, 'connect'), 'connection');
      const dropped = once(client, 'disconnect');
      await control(base, { unresponsive: true });
      assert.equal((await withTimeout(dropped, 'the drop'))[0], 'transport close');

      // A REST call gets no answer at all.
      await assert.rejects(request(`${base}/api/profile/1`, {}, 500), { name: 'TimeoutError' });
      const hanging = request(`${base}/api/profile/2`, {}, 10_000);
      // A new live connection is neither accepted nor refused.
      const silent = connectClient(base, { transports: ['websocket'], forceNew: true, reconnection: false, timeout: 10_000 });
      const silentOutcome = new Promise((resolve) => {
        silent.once('connect', () => resolve('connect'));
        silent.once('connect_error', () => resolve('connect_error'));
      });
      const outcomeSoon = await Promise.race([silentOutcome, sleep(400).then(() => 'nothing')]);
      assert.equal(outcomeSoon, 'nothing');
      const s = await switchesOf(base);
      assert.equal(s.unresponsive, true);
      assert.equal(s.live_down, true);
      assert.ok(s.held.requests >= 1);
      assert.ok(s.held.live_handshakes >= 1);

      await control(base, { unresponsive: false });
      // What was held is cut off without an answer; new calls are answered.
      await assert.rejects(hanging);
      assert.equal(await withTimeout(silentOutcome, 'the held handshake let go'), 'connect_error');
      silent.close();
      const { body } = await timed(base, 'GET', 'profile/1');
      assert.equal(body.success, true);
      await withTimeout(once(client, 'connect'), 'reconnection', 5000);
      await nextEvent(client, 'zor_zozerozid');
    } finally {
      client.close();
      await srv.close();
    }
  });
});

describe('clearing everything', () => {
  test('{"clear": true} ends every switch at once; a switch in the same request is set afresh', async () => {
    const srv = await startServer({ testControl: true, tickMs: 50 });
    const { base } = srv;
    try {
      const set = await control(base, {
        refuse_bets: { reason: 'betting closed' },
        delay: { ms: 60_000 },
        live_outage: { seconds: 600 },
        tick_stall: { seconds: 600 },
        unresponsive: true,
      });
      assert.equal(set.status, 200);
      assert.deepEqual(
        [set.body.switches.refuse_bets.length, set.body.switches.delay.length, set.body.switches.live_outage.state, set.body.switches.unresponsive],
        [1, 1, 'active', true],
      );
      const cleared = await control(base, { clear: true });
      assert.deepEqual(cleared.body.switches, {
        refuse_bets: [],
        delay: [],
        live_outage: null,
        live_down: false,
        tick_stall: null,
        unresponsive: false,
        held: { requests: 0, live_handshakes: 0, delayed_answers: 0 },
      });
      assert.ok((await timed(base, 'GET', 'profile/1')).ms < 1000);
      assert.equal(await connects(base, 2000), true);

      const again = await control(base, { clear: true, delay: { ms: 5, count: 1 } });
      assert.deepEqual(again.body.switches.delay, [{ ms: 5, count: 1, prefix: '/api/' }]);
    } finally {
      await srv.close();
    }
  });
});
