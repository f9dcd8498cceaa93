'use strict';

const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { POSITIONS, WHEEL, entryReturnCents, DOUBLE_ZERO } = require('../lib/roulette');
const { startServer, request, postJson, withTimeout, stepTo, callApi } = require('./helpers');

const sorted = (list) => [...list].sort((a, b) => a - b);

async function call(base, method, p, body) {
  const r = await callApi(base, method, p, body);
  assert.equal(r.http, 200, `${p}: ${r.text}`);
  return r.body;
}

describe('roulette positions', () => {
  test('codes cover the numbers the board shows, "00" as its own pocket', () => {
    const cases = [
      [0, [0]], [55, [DOUBLE_ZERO]], [17, [17]],
      [37, [3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36]], [39, [1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34]],
      [41, [13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24]],
      [181, [3, 6]], [171, [33, 36]], [141, [17, 20]], [170, [2, 3]], [169, [2, 3, 5, 6]],
      [135, [1, 2]], [134, [1, 2, 4, 5]], [205, [1, 2, 3]], [204, [1, 2, 3, 4, 5, 6]], [183, [34, 35, 36]],
    ];
    for (const [code, numbers] of cases) assert.deepEqual(POSITIONS.get(code).numbers, sorted(numbers), `code ${code}`);
    for (const code of [49, 54, 56, 100, 112, 147, 182, 206]) assert.equal(POSITIONS.has(code), false, `code ${code}`);
    const inside = [...POSITIONS.keys()].filter((c) => c >= 101);
    // Every code of 101..205 but 112, 147 and 182.
    assert.equal(inside.length, 102);
    assert.equal(WHEEL.length, 38);
    assert.equal(new Set(WHEEL).size, 38);
  });

  test('settlement on every code: 0 and 00 lose every outside position', () => {
    for (const [code, pos] of POSITIONS) {
      for (const number of [0, DOUBLE_ZERO, 17]) {
        const won = entryReturnCents(code, 10, number);
        if (!pos.numbers.includes(number)) assert.equal(won, 0, `code ${code} on ${number}`);
        else assert.ok(won > 1000, `code ${code} on ${number}`);
      }
      if (code >= 37 && code <= 48) {
        assert.equal(entryReturnCents(code, 10, 0), 0);
        assert.equal(entryReturnCents(code, 10, DOUBLE_ZERO), 0);
      }
    }
    assert.equal(entryReturnCents(55, 10, DOUBLE_ZERO), 36000);
    assert.equal(entryReturnCents(141, 10, 17), 18000);
    assert.equal(entryReturnCents(46, 10, 17), 2000);
  });
});

describe('roulette rounds', () => {
  let srv;
  let draw = 17;
  before(async () => {
    srv = await startServer({ drawRoulette: () => draw });
    srv.app.clock.stop();
  });
  after(() => srv.close());

  test('refusals leave the wallet alone; bets settle on the result; last 13 and history', async () => {
    const { app, base } = srv;
    const engine = app.engines.zevar36;
    const userId = '1';
    const account = app.accounts.byId(userId);
    const wallet = () => app.accounts.walletCents(account);
    const bet = (body) => call(base, 'POST', 'funroulet36_bet', { user_id: userId, ...body });

    stepTo(engine, 52, 1);
    const start = await call(base, 'GET', `funroulette_last13_result?user_id=${userId}`);
    assert.equal(start.success, true);
    assert.equal(start.data.length, 12);
    const gamesNo = start.data.at(-1).games_no + 1;
    assert.equal(gamesNo, engine.roundNo);
    const games = String(gamesNo);
    const w0 = wallet();

    const refusals = [
      [{ games_no: games, bets: [{ game_id: 49, amount: 10 }] }, /Unknown bet position 49/],
      [{ games_no: games, bets: [{ game_id: 112, amount: 10 }] }, /Unknown bet position 112/],
      [{ games_no: games, bets: [{ game_id: 55, amount: 5 }] }, /Minimum bet on position 55 is 10/],
      [{ games_no: games, bets: [{ game_id: 44, amount: 5 }] }, /Minimum bet on position 44 is 10/],
      [{ games_no: games, bets: [{ game_id: 7, amount: 4000 }, { game_id: 7, amount: 1001 }] }, /max limit of 5000/],
      [{ games_no: games, bets: [{ game_id: 7, amount: 0 }] }, /greater than 0/],
      [{ games_no: games, bets: [] }, /No bets/],
      [{ games_no: String(gamesNo + 1), bets: [{ game_id: 7, amount: 10 }] }, /Wrong game number/],
      [{ user_id: '99', games_no: games, bets: [{ game_id: 7, amount: 10 }] }, /User not found/],
    ];
    for (const [body, message] of refusals) {
      const answer = await bet(body);
      assert.equal(answer.success, false, JSON.stringify(body));
      assert.match(answer.message, message, JSON.stringify(body));
    }
    assert.equal(wallet(), w0);

    // Strict request types: a number where text belongs is refused before the game sees it.
    const typed = await postJson(base, '/api/funroulet36_bet', { user_id: userId, games_no: gamesNo, bets: [{ game_id: 7, amount: 10 }] });
    assert.equal(typed.status, 400);
    assert.equal(wallet(), w0);

    stepTo(engine, 7, 1);
    const placed = [
      { game_id: 17, amount: 10 }, // straight: 360
      { game_id: 141, amount: 10 }, // split 17/20: 180
      { game_id: 46, amount: 20 }, // black: 40
      { game_id: 0, amount: 5 }, // 0: nothing
      { game_id: 55, amount: 10 }, // 00: nothing
    ];
    const answer = await bet({ games_no: games, bets: placed });
    assert.equal(answer.success, true, answer.message);
    assert.equal(wallet(), w0 - 5500);
    stepTo(engine, 2, 1);
    assert.match((await bet({ games_no: games, bets: [{ game_id: 7, amount: 10 }] })).message, /closed/);

    stepTo(engine, 10, 2); // settled as the result phase starts
    assert.equal(wallet(), w0 - 5500 + 58000);
    const result = await call(base, 'GET', `funroulette_last13_result?user_id=${userId}`);
    assert.equal(result.last_win_amount, 580);
    assert.equal(result.data.length, 13);
    const last = result.data.at(-1);
    assert.deepEqual(Object.keys(last), ['id', 'games_no', 'number', 'index', 'status', 'time']);
    assert.deepEqual({ games_no: last.games_no, number: last.number, index: last.index }, { games_no: gamesNo, number: '17', index: 9 });

    const history = await call(base, 'GET', `funroulet_bet_history?limit=5&user_id=${userId}`);
    assert.equal(history.result_count, 5);
    assert.deepEqual(history.data.map((r) => [r.games_no, r.win_number, r.game_id, r.amount, r.win_amount]),
      placed.map((e, i) => [gamesNo, '17', e.game_id, e.amount, [360, 180, 40, 0, 0][i]]));

    // A round on "00": it lies at position 19 and only 00 (and nothing outside) wins.
    draw = DOUBLE_ZERO;
    stepTo(engine, 52, 1);
    stepTo(engine, 7, 1);
    const w1 = wallet();
    await bet({ games_no: String(gamesNo + 1), bets: [{ game_id: 55, amount: 10 }, { game_id: 45, amount: 10 }, { game_id: 46, amount: 10 }] });
    stepTo(engine, 10, 2);
    assert.equal(wallet(), w1 - 3000 + 36000);
    const zero = (await call(base, 'GET', `funroulette_last13_result?user_id=${userId}`)).data.at(-1);
    assert.deepEqual({ number: zero.number, index: zero.index, status: zero.status }, { number: '00', index: 19, status: 2 });
  });
});

test('the --roulette-number switch forces the draw ("00" too); out of range is a usage error', async () => {
  const server = path.join(__dirname, '..', 'server.js');
  const bad = spawn(process.execPath, [server, '--port', '0', '--roulette-number', '37']);
  const code = await withTimeout(new Promise((resolve) => bad.on('exit', resolve)), 'exit');
  assert.equal(code, 2);
  const good = spawn(process.execPath, [server, '--port', '0', '--tick-ms', '2', '--roulette-number', '00']);
  try {
    const line = await withTimeout(
      new Promise((resolve) => good.stdout.on('data', (d) => /listening/.test(String(d)) && resolve(String(d)))),
      'listening line',
    );
    assert.match(line, /roulette draws 00/);
    const port = /:(\d+) /.exec(line)[1];
    // A whole round goes by in well under a second; the newest result is "00" at position 19.
    const latest = await withTimeout(
      (async () => {
        for (;;) {
          const res = await request(`http://127.0.0.1:${port}/api/funroulette_last13_result?user_id=1`);
          const last = (await res.json()).data.at(-1);
          if (last.games_no > 12) return last;
          await new Promise((r) => setTimeout(r, 50));
        }
      })(),
      'a settled round',
    );
    assert.deepEqual({ number: latest.number, index: latest.index }, { number: '00', index: 19 });
  } finally {
    good.kill('SIGTERM');
  }
});
