'use strict';

const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const path = require('node:path');
const { sectorFor, NUMBERS, SECTORS } = require('../lib/zozerozid');
const { startServer, connect, nextEvent, request, postJson, withTimeout, stepTo, callApi } = require('./helpers');

const post = (base, p, body) => callApi(base, 'POST', p, body);
const get = (base, p) => callApi(base, 'GET', p);

describe('sectors', () => {
  test('a number shows on one of its two sectors, both of them drawn', () => {
    for (let n = 0; n < NUMBERS; n++) {
      const seen = new Set();
      for (const pick of [0, 1]) {
        const k = sectorFor(n, () => pick);
        assert.ok(k >= 0 && k < SECTORS);
        assert.equal(k % 10, n);
        seen.add(k);
      }
      assert.equal(seen.size, 2);
    }
  });
});

describe('rounds, bets, takes', () => {
  let srv;
  const WIN = 3;
  const USER = '1';
  before(async () => {
    srv = await startServer({ drawZozNumber: () => WIN });
    srv.app.clock.stop(); // the tests step the engine themselves
  });
  after(() => srv.close());

  test('a resent list replaces the earlier one and is settled once; a win waits to be taken, once', async () => {
    const { app, base } = srv;
    const engine = app.engines.zozerozid;
    const account = app.accounts.byId(USER);
    const wallet = () => app.accounts.walletCents(account);
    const start = wallet();

    stepTo(engine, 30, 1);
    let r = await post(base, 'zoz_erozid_bet', { user_id: USER, bets: [{ game_id: 3, amount: 10 }] });
    assert.deepEqual([r.http, r.body.status, r.body.message], [200, 200, 'Bet placed successfully']);
    assert.equal(wallet(), start - 1000);
    r = await post(base, 'zoz_erozid_bet', { user_id: USER, bets: [{ game_id: 3, amount: 20 }, { game_id: 5, amount: 5 }] });
    assert.equal(r.body.message, 'Bet replaced successfully');
    assert.equal(wallet(), start - 2500);

    // Refusals change nothing.
    for (const [bets, message] of [
      [[], 'No bets to place'],
      [[{ game_id: 10, amount: 5 }], 'Unknown number 10'],
      [[{ game_id: -1, amount: 5 }], 'Unknown number -1'],
      [[{ game_id: 1, amount: 0 }], 'Bet amount must be a whole number of points greater than 0'],
      [[{ game_id: 1, amount: 99999999 }], 'Bet exceeds max limit of 100000 on number 1'],
    ]) {
      r = await post(base, 'zoz_erozid_bet', { user_id: USER, bets });
      assert.deepEqual([r.http, r.body.status, r.body.message], [200, 400, message]);
    }
    r = await post(base, 'zoz_erozid_bet', { user_id: '999', bets: [{ game_id: 1, amount: 1 }] });
    assert.deepEqual([r.body.status, r.body.message], [404, 'User not found']);
    assert.equal(wallet(), start - 2500);

    // The client's automatic submission at 5/1 still counts; from 3/1 on betting is closed.
    stepTo(engine, 4, 1);
    r = await post(base, 'zoz_erozid_bet', { user_id: USER, bets: [{ game_id: 3, amount: 20 }, { game_id: 5, amount: 5 }] });
    assert.equal(r.body.status, 200);
    stepTo(engine, 3, 1);
    r = await post(base, 'zoz_erozid_bet', { user_id: USER, bets: [{ game_id: 3, amount: 1 }] });
    assert.deepEqual([r.body.status, r.body.message], [400, 'Betting is closed, wait for the next game']);

    // Nothing to take before the result.
    r = await post(base, 'takeamount', { user_id: USER, amount: 180 });
    assert.deepEqual([r.body.status, r.body.message], [400, 'No win to take']);

    stepTo(engine, 10, 2); // settled as the result phase begins
    assert.equal(wallet(), start - 2500); // the win waits
    r = await get(base, `fun_last_result?user_id=${USER}`);
    assert.equal(r.body.status, 200);
    assert.equal(r.body.last_win_amount, 180);
    assert.equal(r.body.win_number, WIN);
    const first = r.body.data[0];
    assert.equal(first.number, WIN);
    assert.equal(first.index % 10, WIN);
    assert.equal(first.games_no, r.body.last_game_no);
    assert.deepEqual(Object.keys(first), ['id', 'game_id', 'games_no', 'number', 'status', 'time', 'index']);
    assert.ok(r.body.data.length > 1 && r.body.data[1].games_no === first.games_no - 1, 'newest first');

    for (const [amount, message] of [[0, 'Nothing to take'], [181, 'Amount is more than the win']]) {
      r = await post(base, 'takeamount', { user_id: USER, amount });
      assert.deepEqual([r.body.status, r.body.message], [400, message]);
    }
    assert.equal(wallet(), start - 2500);
    // A double tap: two takes at once, one credited.
    const [a, b] = await Promise.all([
      post(base, 'takeamount', { user_id: USER, amount: 180 }),
      post(base, 'takeamount', { user_id: USER, amount: 180 }),
    ]);
    assert.deepEqual([a.body.status, b.body.status].sort(), [200, 400]);
    assert.equal(wallet(), start - 2500 + 18000);
    r = await get(base, `fun_last_result?user_id=${USER}`);
    assert.equal(r.body.last_win_amount, 0);

    r = await get(base, `fun_bet_history?user_id=${USER}&limit=10`);
    assert.equal(r.body.status, 200);
    assert.equal(r.body.result_count, 1);
    assert.deepEqual(r.body.data[0], { games_no: first.games_no, win_number: WIN, amount: 25, win_amount: '180.00' });
  });

  test('a win left untaken is paid in when the next round settles', async () => {
    const { app, base } = srv;
    const engine = app.engines.zozerozid;
    const account = app.accounts.byId(USER);
    const wallet = () => app.accounts.walletCents(account);
    stepTo(engine, 30, 1);
    const before = wallet();
    await post(base, 'zoz_erozid_bet', { user_id: USER, bets: [{ game_id: WIN, amount: 1 }] });
    stepTo(engine, 10, 2);
    assert.equal(app.zozerozid.pendingPoints(), 9);
    engine.step();
    stepTo(engine, 10, 2); // the next round
    assert.equal(app.zozerozid.pendingPoints(), 0);
    assert.equal(wallet(), before - 100 + 900);
  });

  test('requests typed otherwise are refused with 400 and change nothing', async () => {
    const { base, app } = srv;
    const account = app.accounts.byId(USER);
    const start = app.accounts.walletCents(account);
    for (const [p, body, text] of [
      ['zoz_erozid_bet', { user_id: 1, bets: [] }, '"user_id" must be text'],
      ['zoz_erozid_bet', { user_id: USER, bets: [{ game_id: 1.5, amount: 1 }] }, '"bets[0].game_id" must be an integer'],
      ['zoz_erozid_bet', { user_id: USER, bets: [{ game_id: 1, amount: '5' }] }, '"bets[0].amount" must be an integer'],
      ['zoz_erozid_bet', { user_id: USER, bets: [], games_no: '1' }, 'unexpected member "games_no"'],
      ['takeamount', { user_id: USER, amount: 1.5 }, '"amount" must be an integer'],
      ['takeamount', { user_id: USER }, '"amount" is missing'],
    ]) {
      const r = await postJson(base, `/api/${p}`, body);
      assert.equal(r.status, 400, `${p} ${JSON.stringify(body)}`);
      assert.equal(JSON.parse(r.text).message, text);
    }
    for (const p of ['fun_bet_history?user_id=1', 'fun_last_result?user_id=1&limit=10', 'fun_bet_history?user_id=1&limit=ten']) {
      const res = await request(`${base}/api/${p}`);
      assert.equal(res.status, 400, p);
    }
    assert.equal(app.accounts.walletCents(account), start);
  });
});

describe('on the live clock', () => {
  test('ticks of zor_zozerozid run 60/1 down to 1/1, then 10/2 down to 1/2', async () => {
    const srv = await startServer({ tickMs: 5 });
    const socket = await connect(srv.base);
    try {
      const seen = [];
      await withTimeout(
        new Promise((resolve) => {
          socket.on('zor_zozerozid', (text) => {
            const t = JSON.parse(text);
            seen.push(`${t.timerBetTime}/${t.timerStatus}`);
            if (seen.includes('60/1') && t.timerBetTime === 1 && t.timerStatus === 2 && seen.indexOf('60/1') < seen.length - 70) resolve();
          });
        }),
        'a whole round',
        10000,
      );
      const from = seen.indexOf('60/1');
      const round = seen.slice(from, from + 70);
      const expected = [];
      for (let s = 60; s >= 1; s--) expected.push(`${s}/1`);
      for (let s = 10; s >= 1; s--) expected.push(`${s}/2`);
      assert.deepEqual(round, expected);
    } finally {
      socket.close();
      await srv.close();
    }
  });

  test('the --zoz-number switch forces the draw; out of range is a usage error', async () => {
    const server = path.join(__dirname, '..', 'server.js');
    const bad = spawn(process.execPath, [server, '--port', '0', '--zoz-number', '10']);
    const code = await withTimeout(new Promise((resolve) => bad.on('exit', resolve)), 'exit');
    assert.equal(code, 2);
    const good = spawn(process.execPath, [server, '--port', '0', '--tick-ms', '2', '--zoz-number', '7']);
    try {
      const line = await withTimeout(
        new Promise((resolve) => good.stdout.on('data', (d) => /listening/.test(String(d)) && resolve(String(d)))),
        'listening line',
      );
      assert.match(line, /Zoz Erozid draws 7/);
      const port = /:(\d+) /.exec(line)[1];
      // A whole round goes by in well under a second; the newest result is a 7.
      const results = await withTimeout(
        (async () => {
          for (;;) {
            const res = await request(`http://127.0.0.1:${port}/api/fun_last_result?user_id=1`);
            const body = await res.json();
            if (body.data.some((d) => d.games_no > 12)) return body;
            await new Promise((r) => setTimeout(r, 50));
          }
        })(),
        'a settled round',
      );
      assert.equal(results.data[0].number, 7);
    } finally {
      good.kill('SIGTERM');
    }
  });
});
